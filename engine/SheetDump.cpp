/*
 * Builds a readable description of a sheet by observing a real load. DumpSheet attaches a
 * SheetDescriber to the list, switches the thread to describing mode and loads the bytes from a
 * memory stream. During the load, the list calls the describer's Identification, ApplicationBlock,
 * ComponentBlock and StrayData in the order it meets them, and each call appends lines to text_.
 * After a load that goes through, Ending adds the closing lines read from the list's last load
 * report; a refused load throws SheetError instead.
 */
#include "engine/SheetDump.h"

#include "engine/ClassInfo.h"
#include "engine/SheetDescribing.h"
#include "engine/TzmWStream.h"
#include "engine/TzmWStreamList.h"
#include "support/PrintableText.h"
#include "support/ScopeExit.h"

#include <memory>
#include <stdexcept>

namespace nd {
namespace {

    // An instance of the block's class, named as in the sheet; null when the class is
    // not registered or cannot be created.
    std::unique_ptr<TzmWStream> CreateScratch(
        const ClassInfo* info, Component& owner, const std::string& name)
    {
        if (!info || !info->create)
            return nullptr;
        try {
            // The unique_ptr owns the new component until the cast succeeds, so an instance of a
            // class that is not a TzmWStream is deleted when this function returns null.
            std::unique_ptr<Component> c(info->create(&owner));
            auto* stream = dynamic_cast<TzmWStream*>(c.get());
            if (!stream)
                return nullptr;
            // Ownership moves from the Component pointer to the TzmWStream pointer without a
            // second delete.
            c.release();
            std::unique_ptr<TzmWStream> scratch(stream);
            scratch->SetName(name);
            return scratch;
        } catch (const std::exception&) {
            // A factory that throws is treated like an unknown class.
            return nullptr;
        }
    }

    std::string ValueLines(const Component& c)
    {
        std::string lines;
        // Properties without a getter are left out, and every value passes through PrintableText,
        // so control bytes from the file appear escaped.
        for (const PropertyInfo* p : c.GetClassInfo().AllProperties())
            if (p->get)
                lines += "  " + p->name + " = " + PrintableText(PropertyValueText(*p, p->get(c)))
                    + '\n';
        return lines;
    }

} // namespace

void SheetDescriber::Attach(TzmWStreamList& list) { list.SetLoadObserver(this); }

std::string SheetDescriber::Ending(const TzmWStreamList& list)
{
    const SheetLoadReport& report = list.LastLoadReport();
    std::string lines;
    // A strayAt below 0 means the load met no stray data; otherwise the end line is omitted
    // because the load stopped before the end.
    if (report.strayAt < 0)
        lines = report.endToken ? "end\n" : "end token missing\n";
    return lines
        + "skipped blocks: " + std::to_string(list.zmUnKnownObjects() + report.unreadBlocks) + '\n';
}

void SheetDescriber::Identification(const std::string& identify)
{
    text_ += "identification: " + PrintableText(identify) + '\n';
}

void SheetDescriber::ApplicationBlock(bool before, const SheetEventHeader& header, bool read)
{
    text_ += std::string("application block ") + (before ? "before" : "after") + " the components: "
        + PrintableText(header.identify) + ", " + std::to_string(header.size) + " bytes\n";
    if (!read)
        text_ += "  (no reader, skipped)\n";
}

void SheetDescriber::ComponentBlock(
    const SheetComponentHeader& header, int format, TzmWStream* readInto, Stream& data)
{
    text_ += "component " + PrintableText(header.name) + ": " + PrintableText(header.className)
        + ", version " + std::to_string(header.version) + ", " + std::to_string(header.size)
        + " bytes" + (format == 1 ? " (older block format)" : "") + '\n';
    // A block the load read already has its values in readInto, so no second read is made.
    if (readInto) {
        text_ += ValueLines(*readInto);
        return;
    }
    // Passed over by the load: a scratch instance shows what the block holds.
    Component owner(nullptr);
    const std::unique_ptr<TzmWStream> scratch
        = CreateScratch(ClassRegistry::Find(header.className), owner, header.name);
    if (!scratch) {
        text_ += "  (class unknown, skipped)\n";
        return;
    }
    try {
        // Describing mode is set here as well, so a scratch load opens no file even when the
        // describer was attached without DumpSheet.
        const ScopedSheetDescribing describing;
        scratch->LoadFromStream(data, header.version);
        text_ += ValueLines(*scratch);
    } catch (const std::exception& e) {
        text_ += "  (values unreadable: " + PrintableText(e.what()) + ")\n";
    }
    // This line is added whether or not the values could be read, since the block is skipped by
    // the real load either way.
    text_ += "  (not loaded: skipped)\n";
}

void SheetDescriber::StrayData(std::int64_t at, int unreadBlocks)
{
    text_ += "stray data at byte " + std::to_string(at) + ": " + std::to_string(unreadBlocks)
        + " blocks after it are not read\n";
}

std::string DumpSheet(TzmWStreamList& list, const std::vector<std::uint8_t>& bytes)
{
    SheetDescriber describer;
    describer.Attach(list);
    const ScopedSheetDescribing describing;
    // Declared after describer, so it is destroyed first: the list is detached before the
    // describer goes away, including when the load throws.
    const ScopeExit detach([&list] { list.SetLoadObserver(nullptr); });
    MemoryStream s(bytes);
    if (!list.LoadFromStream(s))
        throw SheetError(list.LastLoadReport().refusal);
    return describer.Text() + SheetDescriber::Ending(list);
}

} // namespace nd
