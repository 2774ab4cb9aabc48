// The MIDI mappings inside sheets: the written layout round trips with the size the format
// gives, and every way a block can be damaged is refused with a message naming it.
#include "app/MidiControlBlock.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>

namespace nd::test {
namespace {

    // Two controllers and two keys with fields away from their defaults, including one reserved
    // byte, so a round trip that dropped or reordered a field would fail the equality check. The
    // volume curve has three points, and the offsets below are worked out from this layout.
    TnblMidiContainer TwoOfEach()
    {
        TnblMidiContainer m;
        TnblMidiController volume;
        volume.Action = 31;
        volume.Channel = 16;
        volume.ControlNumber = 7;
        volume.Send = false;
        volume.Map = { { 0, 0 }, { 64, 100 }, { 127, 0 } };
        volume.Reserved[83] = 0x5A;
        TnblMidiController bend;
        bend.Action = 40;
        bend.Type = TnblControllerType::PitchBend;
        bend.Map = InvertedMidiMap();
        m.Controllers = { volume, bend };
        TnblMidiKey windows;
        windows.Action = 75;
        windows.From = 36;
        windows.To = 48;
        windows.Receive = false;
        TnblMidiKey start;
        start.Action = 11;
        start.Type = TnblKeyType::Velocity;
        start.Channel = 10;
        m.Keys = { windows, start };
        return m;
    }

    TEST(MidiControlBlock, AMappingRoundTripsInTheSizeTheFormatGives)
    {
        const TnblMidiContainer m = TwoOfEach();
        const std::vector<std::uint8_t> bytes = WriteMidiBlock(m);
        // Per list 4, per entry 4 + name + 95 + 8 n, plus 5 (controller) or 9 (key group).
        const int expected
            = 4 + (4 + 18 + 95 + 24 + 5) + (4 + 18 + 95 + 16 + 5) + 4 + 2 * (4 + 11 + 95 + 16 + 9);
        EXPECT_EQ(MidiBlockSize(m), expected);
        // ASSERT stops here, so the read-back isn't attempted on a block of the wrong length.
        ASSERT_EQ(static_cast<int>(bytes.size()), expected);
        EXPECT_EQ(ReadMidiBlock(bytes), m);
    }

    TEST(MidiControlBlock, EmptyListsAndAnEmptyBlockAreAnEmptyMapping)
    {
        const std::vector<std::uint8_t> lists = WriteMidiBlock({});
        // An empty mapping writes just the two zero list counts, 8 bytes in all; an input with no
        // bytes at all also reads as an empty mapping.
        EXPECT_EQ(lists, std::vector<std::uint8_t>(8, 0));
        EXPECT_EQ(ReadMidiBlock(lists), TnblMidiContainer {});
        EXPECT_EQ(ReadMidiBlock({}), TnblMidiContainer {});
    }

    // Byte offsets inside the block of TwoOfEach: the first controller's fields.
    constexpr std::size_t kFirstName = 4;
    // Worked out: the fields begin at 26 (block count, name length, 18-character name), the
    // channel is at 28, the action at 32, the point count at 33 and the points at 37.
    constexpr std::size_t kFirstFields = kFirstName + 4 + 18;
    constexpr std::size_t kFirstChannel = kFirstFields + 2;
    constexpr std::size_t kFirstAction = kFirstChannel + 4;
    constexpr std::size_t kFirstPointCount = kFirstAction + 1;
    constexpr std::size_t kFirstPoints = kFirstPointCount + 4;
    // The type byte is at 37 + 24 + 84 + 4 = 149, the last byte of the first controller; the
    // second controller's 138 bytes follow, putting the key list count at 288.
    constexpr std::size_t kFirstType = kFirstPoints + 24 + 84 + 4;
    constexpr std::size_t kKeyListCount = kFirstType + 1 + (4 + 18 + 95 + 16 + 5);

    void PutInt(std::vector<std::uint8_t>& b, std::size_t at, std::int32_t v)
    {
        // Overwrites four bytes in the host's byte order.
        std::memcpy(b.data() + at, &v, 4);
    }

    struct DamageCase {
        const char* what;
        std::function<void(std::vector<std::uint8_t>&)> damage;
        const char* message;
    };

    TEST(MidiControlBlock, EveryDamageIsRefusedWithAMessageThatNamesIt)
    {
        // The name edit changes the name's ninth character, turning "Controller" into
        // "Xontroller". Byte 8 of the points is the second point's x, which becomes 0 and falls
        // below the first point's x, and byte 12 is its y, which becomes 101. Shortening the block
        // by one byte leaves the last key short of its final four bytes.
        const DamageCase cases[] = {
            { "a huge controller count", [](auto& b) { PutInt(b, 0, 0x7FFFFFFF); },
                "the controller list claims 2147483647 entries" },
            { "a negative controller count", [](auto& b) { PutInt(b, 0, -1); },
                "claims -1 entries" },
            { "a key count beyond the block", [](auto& b) { PutInt(b, kKeyListCount, 3); },
                "the key group list claims 3 entries" },
            { "a class name of another kind", [](auto& b) { b[kFirstName + 4 + 8] = 'X'; },
                "\"TnblMidiXontroller\" in the controller list is not a TnblMidiController" },
            { "a class name longer than the block", [](auto& b) { PutInt(b, kFirstName, 1000); },
                "a class name needs 1000 bytes" },
            { "a curve without points", [](auto& b) { PutInt(b, kFirstPointCount, 0); },
                "a mapping curve has 0 points" },
            { "more points than bytes", [](auto& b) { PutInt(b, kFirstPointCount, 1 << 28); },
                "the curve points need" },
            { "points out of order", [](auto& b) { PutInt(b, kFirstPoints + 8, 0); },
                "not in rising order" },
            { "a point above 100 %", [](auto& b) { PutInt(b, kFirstPoints + 12, 101); },
                "curve point (64, 101) lies outside" },
            { "action 107", [](auto& b) { b[kFirstAction] = 107; },
                "action 107 is not in the action table" },
            { "action 255", [](auto& b) { b[kFirstAction] = 255; }, "action 255" },
            { "channel 17", [](auto& b) { PutInt(b, kFirstChannel, 17); },
                "channel 17 is not 0 (all) to 16" },
            { "an unknown controller type", [](auto& b) { b[kFirstType] = 4; },
                "controller type 4 is unknown" },
            { "a cut block", [](auto& b) { b.resize(b.size() - 1); }, "the last key needs 4" },
            { "bytes after the lists", [](auto& b) { b.push_back(0); },
                "1 bytes follow the key group list" },
        };
        const std::vector<std::uint8_t> good = WriteMidiBlock(TwoOfEach());
        // Each case damages its own copy of the good block. The read must throw MidiBlockError,
        // and the message must name the damage and begin with "MIDI mappings: ".
        for (const DamageCase& c : cases) {
            std::vector<std::uint8_t> bytes = good;
            c.damage(bytes);
            try {
                ReadMidiBlock(bytes);
                ADD_FAILURE() << c.what << ": accepted";
            } catch (const MidiBlockError& e) {
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                    << c.what << ": " << e.what();
                EXPECT_EQ(std::string(e.what()).rfind("MIDI mappings: ", 0), 0u) << e.what();
            }
        }
    }

} // namespace
} // namespace nd::test
