#include "engine/SheetDump.h"

#include "engine/ClassInfo.h"
#include "engine/SheetScanner.h"
#include "engine/StreamPrimitives.h"
#include "engine/TzmWStream.h"

#include <memory>
#include <sstream>
#include <stdexcept>

namespace nd {
namespace {

    // A scratch instance of the block's class, named as in the sheet; null when the class is
    // not registered or cannot be created.
    std::unique_ptr<Component> CreateScratch(
        const ClassInfo* info, Component& owner, const std::string& name)
    {
        if (!info || !info->create)
            return nullptr;
        try {
            std::unique_ptr<Component> c(info->create(&owner));
            if (!dynamic_cast<TzmWStream*>(c.get()))
                return nullptr;
            c->SetName(name);
            return c;
        } catch (const std::exception&) {
            return nullptr;
        }
    }

    // Loads the block into a scratch instance and lists its published values; false when the
    // class is unknown, and then the block is skipped.
    bool DescribeValues(Stream& s, const SheetComponentHeader& header, std::ostream& out)
    {
        const ClassInfo* info = ClassRegistry::Find(header.className);
        Component owner(nullptr);
        std::unique_ptr<Component> scratch = CreateScratch(info, owner, header.name);
        if (!scratch)
            return false;
        BoundedStream block(s, header.size);
        ReadBlockNamed(header.Describe(), [&] {
            try {
                static_cast<TzmWStream&>(*scratch).LoadFromStream(block, header.version);
            } catch (const std::logic_error& e) {
                throw StreamError(e.what());
            }
        });
        CheckComponentConsumed(s, header);
        for (const PropertyInfo* p : info->AllProperties())
            if (p->get)
                out << "  " << p->name << " = " << PropertyValueText(*p, p->get(*scratch)) << '\n';
        return true;
    }

    void DescribeComponent(Stream& s, int format, std::ostream& out, int& skipped)
    {
        const SheetComponentHeader h = ReadComponentHeader(s, format);
        out << "component " << h.name << ": " << h.className << ", version " << h.version << ", "
            << h.size << " bytes" << (format == 1 ? " (older block format)" : "") << '\n';
        if (!DescribeValues(s, h, out)) {
            out << "  (class unknown, skipped)\n";
            ++skipped;
        }
        s.Seek(h.End());
    }

    void DescribeEvent(Stream& s, bool before, std::ostream& out)
    {
        const SheetEventHeader h = ReadEventHeader(s);
        out << "application block " << (before ? "before" : "after")
            << " the components: " << h.identify << ", " << h.size << " bytes\n";
        s.Seek(h.End());
    }

} // namespace

std::string DumpSheet(const std::vector<std::uint8_t>& bytes)
{
    MemoryStream s(bytes);
    SheetScanner scanner(s);
    std::ostringstream out;
    SheetPhase phase = SheetPhase::BeforeBanner;
    int skipped = 0;
    bool ended = false;
    bool strayed = false;
    for (bool stop = false; !stop;) {
        switch (scanner.Next(phase)) {
        case SheetToken::Banner:
            phase = SheetPhase::BeforeIdentify;
            break;
        case SheetToken::Identify: {
            std::string identify;
            ReadBlockNamed("identification", [&] { identify = ReadString(s); });
            out << "identification: " << identify << '\n';
            phase = SheetPhase::Accepted;
            break;
        }
        case SheetToken::EventBefore:
            DescribeEvent(s, true, out);
            break;
        case SheetToken::EventAfter:
            DescribeEvent(s, false, out);
            break;
        case SheetToken::Component1:
            DescribeComponent(s, 1, out, skipped);
            break;
        case SheetToken::Component2:
            DescribeComponent(s, 2, out, skipped);
            break;
        case SheetToken::Stray: {
            const auto at = static_cast<std::size_t>(scanner.StrayAt());
            const std::string_view rest(
                reinterpret_cast<const char*>(bytes.data()) + at, bytes.size() - at);
            if (phase == SheetPhase::Accepted) {
                const int unread = CountBlockTokens(rest);
                out << "stray data at byte " << at << ": " << unread
                    << " blocks after it are not read\n";
                skipped += unread;
            }
            strayed = true;
            stop = true;
            break;
        }
        case SheetToken::End:
            ended = true;
            stop = true;
            break;
        case SheetToken::DataEnd:
            stop = true;
            break;
        }
    }
    if (phase == SheetPhase::BeforeBanner)
        throw SheetError("Not a sheet: the banner is missing");
    if (phase == SheetPhase::BeforeIdentify)
        throw SheetError("Not a sheet: the identification is missing");
    if (!strayed)
        out << (ended ? "end\n" : "end token missing\n");
    out << "skipped blocks: " << skipped << '\n';
    return out.str();
}

} // namespace nd
