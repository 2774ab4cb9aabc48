/*
 * Snapshots what a sheet load may change and replays it if the load fails. The constructor writes
 * each member and each application block that has both a writer and a reader into its own byte
 * vector, so it must run before the load starts. During the load, EventBlockRead marks which
 * application blocks the load gave to the list. Restore then reads every kept member back, along
 * with only the marked blocks.
 */
#include "engine/SheetRollback.h"

#include "engine/TzmWStream.h"
#include "engine/TzmWStreamList.h"

#include <algorithm>

namespace nd {
namespace {

    // Runs a writer into a fresh MemoryStream and returns its bytes, so each snapshot is a copy of
    // the state at this moment.
    std::vector<std::uint8_t> Written(const std::function<void(Stream&)>& write)
    {
        MemoryStream m;
        write(m);
        return m.Bytes();
    }

} // namespace

SheetRollback::SheetRollback(TzmWStreamList& list)
    : list_(list)
{
    for (TzmWStream* member : list.Members())
        if (member)
            members_.push_back(
                { member, Written([member](Stream& s) { member->SaveToStream(s); }) });
    // A block is kept only when it can also be read back, since bytes with no loader could never
    // be restored.
    if (list.zmOnSaveBevoreComponents && list.zmOnLoadBevoreComponents) {
        before_.kept = true;
        before_.bytes = Written(list.zmOnSaveBevoreComponents);
    }
    if (list.zmOnSaveAfterComponents && list.zmOnLoadAfterComponents) {
        after_.kept = true;
        after_.bytes = Written(list.zmOnSaveAfterComponents);
    }
}

void SheetRollback::EventBlockRead(bool before) { (before ? before_ : after_).read = true; }

void SheetRollback::Restore() noexcept
{
    const auto& current = list_.Members();
    for (MemberData& data : members_) {
        // Pointers are only compared here, never dereferenced, so a member deleted during the load
        // is skipped safely.
        if (std::find(current.begin(), current.end(), data.member) == current.end())
            continue;
        try {
            // The bytes are moved out, so each snapshot is handed to its reader once.
            MemoryStream m(std::move(data.bytes));
            data.member->LoadFromStream(m, data.member->StreamVersion());
        } catch (...) {
        }
    }
    const auto restoreEvent = [this](EventData& data, const TzmWStreamList::LoadEvent& load) {
        // A block the load never handed to the reader keeps its current state and is not replayed.
        if (!data.kept || !data.read || !load)
            return;
        try {
            MemoryStream m(std::move(data.bytes));
            load(m, list_.zmEventIdentify());
        } catch (...) {
        }
    };
    restoreEvent(before_, list_.zmOnLoadBevoreComponents);
    restoreEvent(after_, list_.zmOnLoadAfterComponents);
}

} // namespace nd
