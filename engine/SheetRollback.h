// What a sheet load may change, kept before the load so a failed load can put every member (and
// the application blocks that can be written back) as it was: no half-applied sheet.
// Thread: GUI; may allocate.
#pragma once

#include <cstdint>
#include <vector>

namespace nd {

class TzmWStream;
class TzmWStreamList;

class SheetRollback {
public:
    // Takes each member's data and, where the list can both write and read an application
    // block, that block's data.
    explicit SheetRollback(TzmWStreamList& list);

    // The load has handed an application block to the list's reader.
    void EventBlockRead(bool before);
    // Puts back everything kept. A member that left the list meanwhile is left alone; a reader
    // that fails on its own data cannot stop the others from being restored.
    void Restore() noexcept;

private:
    struct MemberData {
        TzmWStream* member;
        std::vector<std::uint8_t> bytes;
    };
    struct EventData {
        bool kept = false;
        bool read = false;
        std::vector<std::uint8_t> bytes;
    };

    TzmWStreamList& list_;
    std::vector<MemberData> members_;
    EventData before_, after_;
};

} // namespace nd
