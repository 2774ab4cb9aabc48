/*
 * Writes the MIDI mapping to a byte block and reads it back. Writer appends little-endian 32-bit
 * integers, single bytes and length-prefixed texts. Reader walks a span with one cursor and throws
 * MidiBlockError, naming the wanted item and the byte position, when a read would pass the end or
 * a value fails a check. WriteCommon and ReadCommon share the entry layout, and MidiBlockSize sums
 * that same layout without writing it. Reading fills a local container that is returned only once
 * every check has passed.
 */
#include "app/MidiControlBlock.h"

#include "app/ActionTable.h"

#include <cstring>
#include <string>
#include <string_view>
#include <type_traits>

namespace nd {
namespace MidiControlBlock {

    // Per entry besides its class name and points: the name's length, send, receive, channel,
    // action, point count, the reserved bytes.
    constexpr int kEntryFixedBytes = 4 + 1 + 1 + 4 + 1 + 4 + kMidiReservedBytes;
    constexpr int kControllerBytes = 4 + 1; // control number, type
    constexpr int kKeyBytes = 1 + 4 + 4; // type, from, to
    constexpr int kPointBytes = 8;

    class Writer {
    public:
        void Byte(std::uint8_t v) { bytes.push_back(v); }
        // Least significant byte first: 0x01020304 goes out as 04 03 02 01.
        void Int(std::int32_t v)
        {
            const auto u = static_cast<std::uint32_t>(v);
            for (int shift = 0; shift < 32; shift += 8)
                bytes.push_back(static_cast<std::uint8_t>(u >> shift));
        }
        void Text(std::string_view text)
        {
            // The length goes first as a 32-bit byte count, and no terminator follows.
            Int(static_cast<std::int32_t>(text.size()));
            bytes.insert(bytes.end(), text.begin(), text.end());
        }
        std::vector<std::uint8_t> bytes;
    };

    // Reads the block front to back; every read names what it wanted when the block ends.
    class Reader {
    public:
        explicit Reader(std::span<const std::uint8_t> block)
            : block_(block)
        {
        }
        std::size_t Remaining() const { return block_.size() - at_; }
        std::size_t At() const { return at_; }
        void Need(std::size_t count, std::string_view what) const
        {
            // Called before each read, so the cursor never passes the end of the block.
            if (count > Remaining())
                Fail(std::string(what) + " needs " + std::to_string(count) + " bytes, "
                    + std::to_string(Remaining()) + " are left");
        }
        std::uint8_t Byte(std::string_view what)
        {
            Need(1, what);
            return block_[at_++];
        }
        std::int32_t Int(std::string_view what)
        {
            Need(4, what);
            std::uint32_t u = 0;
            // Rebuilds the value from the same little-endian order Writer::Int uses.
            for (int i = 0; i < 4; ++i)
                u |= static_cast<std::uint32_t>(block_[at_ + i]) << (8 * i);
            at_ += 4;
            return static_cast<std::int32_t>(u);
        }
        bool Bool(std::string_view what) { return Byte(what) != 0; }
        std::string_view Text(std::string_view what)
        {
            const std::int32_t length = Int(what);
            // A negative length would turn into a huge unsigned count, so it is refused before
            // Need.
            if (length < 0)
                Fail(std::string(what) + " has a negative length");
            Need(static_cast<std::size_t>(length), what);
            // The view points into the block itself, so it stays valid only as long as the block's
            // bytes do.
            const std::string_view text(reinterpret_cast<const char*>(block_.data() + at_),
                static_cast<std::size_t>(length));
            at_ += static_cast<std::size_t>(length);
            return text;
        }
        void Bytes(std::uint8_t* into, std::size_t count, std::string_view what)
        {
            Need(count, what);
            std::memcpy(into, block_.data() + at_, count);
            at_ += count;
        }
        [[noreturn]] void Fail(const std::string& why) const
        {
            throw MidiBlockError("MIDI mappings: " + why + " (at byte " + std::to_string(at_)
                + " of " + std::to_string(block_.size()) + ")");
        }

    private:
        std::span<const std::uint8_t> block_;
        std::size_t at_ = 0;
    };

    // The fields both entry kinds share, in the order ReadCommon reads them: flags, channel,
    // action, the curve as a count and X,Y pairs, then the reserved bytes.
    void WriteCommon(Writer& w, const TnblMidiObject& e)
    {
        w.Byte(e.Send);
        w.Byte(e.Receive);
        w.Int(e.Channel);
        w.Byte(e.Action);
        w.Int(static_cast<std::int32_t>(e.Map.size()));
        for (const TnblMidiMapPoint& p : e.Map) {
            w.Int(p.X);
            w.Int(p.Y);
        }
        w.bytes.insert(w.bytes.end(), e.Reserved.begin(), e.Reserved.end());
    }

    void ReadCommon(Reader& r, TnblMidiObject& e)
    {
        e.Send = r.Bool("the send flag");
        e.Receive = r.Bool("the receive flag");
        e.Channel = r.Int("the channel");
        // Channel 0 stands for all channels, so the valid range is 0 to kMidiChannels inclusive.
        if (e.Channel < 0 || e.Channel > kMidiChannels)
            r.Fail("channel " + std::to_string(e.Channel) + " is not 0 (all) to 16");
        const int action = r.Byte("the action");
        if (!IsActionNumber(action))
            r.Fail("action " + std::to_string(action) + " is not in the action table (0 to "
                + std::to_string(ActionCount - 1) + ")");
        e.Action = static_cast<std::uint8_t>(action);
        const std::int32_t points = r.Int("the point count");
        // A curve needs at least one point, so zero or negative counts stop here.
        if (points < 1)
            r.Fail("a mapping curve has " + std::to_string(points) + " points");
        // Checked against the block before anything is reserved for them.
        r.Need(static_cast<std::size_t>(points) * kPointBytes, "the curve points");
        e.Map.assign(static_cast<std::size_t>(points), {});
        for (std::size_t i = 0; i < e.Map.size(); ++i) {
            TnblMidiMapPoint& p = e.Map[i];
            p.X = r.Int("a point");
            p.Y = r.Int("a point");
            if (p.X < 0 || p.X > kMidiMapXMax || p.Y < 0 || p.Y > kMidiMapYMax)
                r.Fail("curve point (" + std::to_string(p.X) + ", " + std::to_string(p.Y)
                    + ") lies outside 0 to 127 by 0 to 100");
            // X must rise strictly, so two points with the same X are refused as well.
            if (i > 0 && p.X <= e.Map[i - 1].X)
                r.Fail("curve points are not in rising order of X");
        }
        r.Bytes(e.Reserved.data(), e.Reserved.size(), "the reserved bytes");
    }

    template <class Entry>
    void ReadList(Reader& r, std::vector<Entry>& list, std::string_view className,
        std::string_view listName, int smallestEntry)
    {
        const std::int32_t count = r.Int(listName);
        // Each entry takes at least smallestEntry bytes, so a count above the bytes left divided
        // by it cannot fit. With 100 bytes left and a smallest entry of 50, at most 2 pass. This
        // also bounds the reserve below.
        if (count < 0 || static_cast<std::size_t>(count) > r.Remaining() / smallestEntry)
            r.Fail(std::string(listName) + " claims " + std::to_string(count) + " entries");
        list.reserve(static_cast<std::size_t>(count));
        for (std::int32_t i = 0; i < count; ++i) {
            // Each entry starts with its class name, which must match the list's class exactly.
            const std::string_view name = r.Text("a class name");
            if (name != className)
                r.Fail("\"" + std::string(name) + "\" in " + std::string(listName) + " is not a "
                    + std::string(className));
            // The entry is added before it is read; if a check fails, the exception leaves
            // ReadMidiBlock and its local container is discarded with it.
            ReadCommon(r, list.emplace_back());
            // The tail depends on the kind: a controller adds its control number and type byte, a
            // key group its type byte and first and last key.
            if constexpr (std::is_same_v<Entry, TnblMidiController>) {
                Entry& c = list.back();
                c.ControlNumber = r.Int("the control number");
                const int type = r.Byte("the controller type");
                // The type is read as an unsigned byte, so only the upper bound needs a check.
                if (type >= kControllerTypeCount)
                    r.Fail("controller type " + std::to_string(type) + " is unknown");
                c.Type = static_cast<TnblControllerType>(type);
            } else {
                Entry& k = list.back();
                const int type = r.Byte("the key group type");
                if (type >= kKeyTypeCount)
                    r.Fail("key group type " + std::to_string(type) + " is unknown");
                k.Type = static_cast<TnblKeyType>(type);
                k.From = r.Int("the first key");
                k.To = r.Int("the last key");
            }
        }
    }

    // The fewest bytes an entry takes (one curve point), so a count can be checked at once.
    constexpr int kSmallestController = kEntryFixedBytes + kPointBytes + kControllerBytes
        + static_cast<int>(std::string_view(kMidiControllerClass).size());
    constexpr int kSmallestKey = kEntryFixedBytes + kPointBytes + kKeyBytes
        + static_cast<int>(std::string_view(kMidiKeyClass).size());

} // namespace MidiControlBlock

using namespace MidiControlBlock;

std::vector<std::uint8_t> WriteMidiBlock(const TnblMidiContainer& mapping)
{
    Writer w;
    // Layout: the controller count and each controller, then the key count and each key, the order
    // ReadMidiBlock reads.
    w.Int(static_cast<std::int32_t>(mapping.Controllers.size()));
    for (const TnblMidiController& c : mapping.Controllers) {
        w.Text(kMidiControllerClass);
        WriteCommon(w, c);
        w.Int(c.ControlNumber);
        w.Byte(static_cast<std::uint8_t>(c.Type));
    }
    w.Int(static_cast<std::int32_t>(mapping.Keys.size()));
    for (const TnblMidiKey& k : mapping.Keys) {
        w.Text(kMidiKeyClass);
        WriteCommon(w, k);
        w.Byte(static_cast<std::uint8_t>(k.Type));
        w.Int(k.From);
        w.Int(k.To);
    }
    return std::move(w.bytes);
}

int MidiBlockSize(const TnblMidiContainer& mapping)
{
    int size = 0;
    const auto entries = [&size](const auto& list, std::string_view name, int extra) {
        // Each list costs 4 bytes for its count; each entry costs the fixed bytes, its class name,
        // 8 per point and its kind's tail. One controller with 2 points adds kEntryFixedBytes + 18
        // + 16 + 5.
        size += 4;
        for (const TnblMidiObject& e : list)
            size += kEntryFixedBytes + static_cast<int>(name.size())
                + kPointBytes * static_cast<int>(e.Map.size()) + extra;
    };
    entries(mapping.Controllers, kMidiControllerClass, kControllerBytes);
    entries(mapping.Keys, kMidiKeyClass, kKeyBytes);
    return size;
}

TnblMidiContainer ReadMidiBlock(std::span<const std::uint8_t> block)
{
    TnblMidiContainer mapping;
    // An empty block means an empty mapping, not a missing count.
    if (block.empty())
        return mapping;
    Reader r(block);
    ReadList(
        r, mapping.Controllers, kMidiControllerClass, "the controller list", kSmallestController);
    ReadList(r, mapping.Keys, kMidiKeyClass, "the key group list", kSmallestKey);
    // Bytes after the key list mean the block does not follow this layout, so it is refused.
    if (r.Remaining() != 0)
        r.Fail(std::to_string(r.Remaining()) + " bytes follow the key group list");
    return mapping;
}

} // namespace nd
