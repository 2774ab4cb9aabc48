// What a sheet load met: the report a list keeps of its last load, and the observer a
// description of the sheet (the dump) follows the real load with, block by block.
// Thread: GUI (the loading thread); may allocate.
#pragma once

#include "engine/SheetScanner.h"

#include <cstdint>
#include <string>

namespace nd {

class TzmWStream;

struct SheetLoadReport {
    // Why the data was refused (it is no sheet, or its identification is not accepted); empty
    // when it was accepted.
    std::string refusal;
    bool endToken = false; // the load stopped at the end token
    // Where the load stopped at bytes that make no token (-1: it did not), and how many block
    // tokens follow there unread.
    std::int64_t strayAt = -1;
    int unreadBlocks = 0;
};

class SheetLoadObserver {
public:
    virtual ~SheetLoadObserver() = default;
    virtual void Identification(const std::string& identify) = 0;
    // read: the list's reader took the block; else it was passed over.
    virtual void ApplicationBlock(bool before, const SheetEventHeader& header, bool read) = 0;
    // readInto: the member that read the block (after it did); null when the load passes the
    // block over, and then data holds the block's data from its start (the load goes on from
    // there whatever the observer reads).
    virtual void ComponentBlock(
        const SheetComponentHeader& header, int format, TzmWStream* readInto, Stream& data)
        = 0;
    virtual void StrayData(std::int64_t at, int unreadBlocks) = 0;
};

} // namespace nd
