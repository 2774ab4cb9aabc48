// Describes a sheet for "--dump" while the real load reads it, so the description and the load
// can never disagree about the sheet: the identification, each application block, each
// component block (name, class, version, size, then "  property = value" lines), stray data, the
// end and the number of blocks skipped. Everything that came from the file is shown with its
// control bytes escaped.
// Thread: GUI; may allocate.
#pragma once

#include "engine/SheetLoadObserver.h"

#include <cstdint>
#include <string>
#include <vector>

namespace nd {

class TzmWStreamList;

class SheetDescriber final : public SheetLoadObserver {
public:
    // Follows the loads of list from now on; run them in a ScopedSheetDescribing, so no sound
    // file is opened. The describer must outlive the loads: detach with
    // list.SetLoadObserver(nullptr) when the list stays in use.
    void Attach(TzmWStreamList& list);

    // What the load met so far, one item per line.
    const std::string& Text() const { return text_; }
    // The closing lines after a load that went through: "end" (or "end token missing") unless it
    // stopped at stray data, then "skipped blocks: N" (blocks of unknown classes or names, and
    // those left unread after stray data).
    static std::string Ending(const TzmWStreamList& list);

    void Identification(const std::string& identify) override;
    void ApplicationBlock(bool before, const SheetEventHeader& header, bool read) override;
    void ComponentBlock(const SheetComponentHeader& header, int format, TzmWStream* readInto,
        Stream& data) override;
    void StrayData(std::int64_t at, int unreadBlocks) override;

private:
    std::string text_;
};

// Loads bytes into list while a describer follows, and returns the whole description. Throws
// SheetError as the load does, and with the reason when the list refuses the data.
std::string DumpSheet(TzmWStreamList& list, const std::vector<std::uint8_t>& bytes);

} // namespace nd
