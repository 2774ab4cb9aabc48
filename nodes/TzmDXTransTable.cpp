/*
 * Keeps a table node's two table slots and replaces the active table with a freshly built one
 * without the audio path allocating. Setters, Db0LevelChanged and loading call RequestRebuild. It
 * builds a table from the named wave file, or calls BuildTable on a zero-filled slot, and offers
 * it through handover_. GetOutput applies pending changes. That runs SwitchToOfferedTable, which
 * stores the offered table in the inactive slot and flips activeSlot_. FinishSwitches then calls
 * Reclaim on the handover and sends the refresh message; Timer1 calls it, and so does
 * RequestRebuild when the engine is not running.
 */
#include "nodes/TzmDXTransTable.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/EngineLimits.h"
#include "engine/SheetDescribing.h"
#include "engine/StreamPrimitives.h"
#include "nodes/WaveTableFile.h"
#include "soundfiles/FileErrorReport.h"
#include "soundfiles/FindFileInPaths.h"
#include "soundfiles/WaveFile.h"
#include "support/Dialogs.h"
#include "support/LanguageTables.h"

#include <algorithm>

namespace nd {
namespace {

    void ShowEngineError(std::string_view key)
    {
        CurrentDialogs().ShowError(
            LangText(key), LangText("CDX_ErrorCaption"), EngineLanguageIndex());
    }

    // make_unique value-initialises the array, so every entry is zero. Unlike AllocateSlot, a
    // failed allocation throws instead of returning null.
    std::unique_ptr<TableSlot> ZeroSlot(TDXSampleCount length)
    {
        auto slot = std::make_unique<TableSlot>();
        slot->data = std::make_unique<std::int32_t[]>(static_cast<std::size_t>(length));
        slot->length = length;
        return slot;
    }

} // namespace

const ClassInfo& TzmDXTransTable::StaticClassInfo()
{
    static const ClassInfo info = ClassInfoBuilder<TzmDXTransTable>(
        "TzmDXTransTable", &TzmDXTransMultiChannel::StaticClassInfo())
                                      .Build();
    return info;
}

TzmDXTransTable::TzmDXTransTable(Component* owner)
    : TzmDXTransMultiChannel(owner)
{
    // Both slots get a valid minimum-length table before any rebuild, so the active slot is never
    // null when read.
    for (auto& slot : slots_)
        slot.store(ZeroSlot(kMinSampleCount).release(), std::memory_order_release);
}

TzmDXTransTable::~TzmDXTransTable()
{
    // The slots own their tables; exchange empties each slot before its table is deleted.
    for (auto& slot : slots_)
        delete slot.exchange(nullptr);
}

void TzmDXTransTable::SetzmDXSampleCountTable(TDXSampleCount count)
{
    // The value is clamped before it is compared, so a request that clamps to the current length
    // triggers no rebuild.
    if (ChangeValue(tableLength_, ClampTableSamples(count)))
        RequestRebuild();
}

// While a sheet is being described, the name is stored as given, without touching the file.
// Otherwise the old name is cleared first, so a missing or wrongly formatted file leaves the node
// without a file. Only an Ok check stores the resolved path. It closes the file again, because
// OpenWaveTable leaves it open only on Ok. A rebuild is requested only when a file ends up set.
void TzmDXTransTable::SetzmDXFilename(const std::string& name)
{
    if (name == fileName_)
        return;
    if (DescribingSheet()) {
        ChangeValue(fileName_, name);
        return;
    }
    BeforeChange();
    fileName_.clear();
    if (!name.empty()) {
        const std::string resolved = FindFileInPaths(alternativePath_, name);
        TWaveFileInfo info;
        switch (OpenWaveTable(resolved, info)) {
        case WaveTableCheck::CannotOpen:
            ReportError(info.ErrorCode, resolved);
            break;
        case WaveTableCheck::WrongFormat:
            ShowEngineError("CDX_ErrorWrongTableFilename");
            break;
        case WaveTableCheck::Ok:
            fileName_ = resolved;
            WaveClose(info);
            break;
        }
    }
    AfterChange();
    if (!fileName_.empty())
        RequestRebuild();
}

// The base shape is silence: the slot from AllocateSlot is already all zeros.
void TzmDXTransTable::BuildTable(TableSlot&) { }

void TzmDXTransTable::ReportError(std::uint32_t code, const std::string& fileName)
{
    ReportWaveError(OnzmDXError, code, fileName);
}

// Returns null when AllocateSamples gives no memory, leaving callers to report it. The zero fill
// makes unwritten entries silent.
std::unique_ptr<TableSlot> TzmDXTransTable::AllocateSlot(TDXSampleCount count)
{
    auto slot = std::make_unique<TableSlot>();
    slot->data = AllocateSamples(count);
    if (!slot->data)
        return nullptr;
    slot->length = count;
    std::fill_n(slot->data.get(), count, 0);
    return slot;
}

// Reopens fileName_ on each rebuild, since SetzmDXFilename closed it after checking. Every failure
// is reported and yields null. The file is closed on each path that opened it.
std::unique_ptr<TableSlot> TzmDXTransTable::LoadFileTable()
{
    TWaveFileInfo info;
    switch (OpenWaveTable(fileName_, info)) {
    case WaveTableCheck::CannotOpen:
        ReportError(info.ErrorCode, fileName_);
        return nullptr;
    case WaveTableCheck::WrongFormat:
        ShowEngineError("CDX_ErrorWrongTableFilename");
        return nullptr;
    case WaveTableCheck::Ok:
        break;
    }
    // A table has at least 16 entries: a shorter file is padded with silence; a longer one than
    // kMaxTableSamples is cut.
    std::unique_ptr<TableSlot> slot = AllocateSlot(ClampTableSamples(info.FrameCount));
    if (!slot) {
        ReportOutOfMemory();
    } else {
        slot->FromFile = 1;
        slot->sampleRate = ClampSampleRate(info.Format.SampleRate);
        // A read error mid-file drops the whole slot rather than offering a partly filled table.
        try {
            slot->Bipolar = ReadWaveTable(info, slot->Samples(), zmDXdb0Level()) ? 1 : 0;
        } catch (const StreamError&) {
            ReportError(kWaveErrorCorrupt, fileName_);
            slot.reset();
        }
    }
    WaveClose(info);
    return slot;
}

// builtLength starts as plannedLength_, the length of the table in use. The lambda, which captures
// it by reference, overwrites it only when it yields a table. For example, if a setter sets
// tableLength_ to 200 and allocation fails while the table in use has 100 entries, both lengths go
// back to 100.
void TzmDXTransTable::RequestRebuild()
{
    TDXSampleCount builtLength = plannedLength_;
    const bool offered = handover_.OfferBuilt([this, &builtLength] {
        std::unique_ptr<TableSlot> next;
        if (!fileName_.empty()) {
            next = LoadFileTable();
        } else if ((next = AllocateSlot(tableLength_))) {
            BuildTable(*next);
        } else {
            ReportOutOfMemory();
        }
        if (next)
            builtLength = next->length;
        return next;
    });
    // Without a new table the one in use stays, and the length says how long it is.
    tableLength_ = plannedLength_ = builtLength;
    // No table was offered, so there is nothing to switch.
    if (!offered)
        return;
    RequestChanges(kTableSwitchFlag);
    if (!Running())
        FinishSwitches();
}

// Pending changes are applied before the base produces output, so a table switch takes effect only
// at a block boundary.
const std::int32_t* TzmDXTransTable::GetOutput(int count, bool toggle)
{
    ApplyPendingChanges();
    return TzmDXTransMultiChannel::GetOutput(count, toggle);
}

void TzmDXTransTable::ApplyChanges(TDXPending pending)
{
    TzmDXTransMultiChannel::ApplyChanges(pending);
    // The switch runs only when its flag bit is among the pending changes.
    if (pending & ChangeBit(kTableSwitchFlag))
        SwitchToOfferedTable();
}

// current is read before the swap so the old and new tables can be compared.
void TzmDXTransTable::SwitchToOfferedTable() noexcept
{
    const int active = activeSlot_.load(std::memory_order_relaxed);
    const TableSlot* current = slots_[active].load(std::memory_order_relaxed);
    const TableSlot* next = nullptr;
    // The new table goes into the other slot; the one it replaces is two tables old, so no
    // reader of the previous cycle still holds it.
    const HandoverTurn turn = SwapInOffered(handover_, kTableSwitchFlag, [&](TableSlot* offered) {
        next = offered;
        TableSlot* replaced = slots_[1 - active].load(std::memory_order_relaxed);
        slots_[1 - active].store(offered, std::memory_order_release);
        activeSlot_.store(1 - active, std::memory_order_release);
        return replaced;
    });
    // No offered table was swapped in, so there is nothing to announce.
    if (turn != HandoverTurn::Swapped)
        return;
    // TableResized runs only when the length or the rate differs. A rebuild that keeps 100 entries
    // at the same rate only reaches TableRebuilt.
    if (current->length != next->length || current->sampleRate != next->sampleRate)
        TableResized();
    // The refresh message is sent later by FinishSwitches, not from here.
    refreshDue_.store(true, std::memory_order_release);
    TableRebuilt();
}

void TzmDXTransTable::FinishSwitches()
{
    handover_.Reclaim();
    // exchange clears the flag, so several switches before one call send a single refresh message.
    if (refreshDue_.exchange(false, std::memory_order_acquire))
        zmDXMessagerLink().SendName(messageTableRefresh_);
}

// File tables are scaled by the 0 dB level and built tables receive it, so a new level needs a new
// table.
void TzmDXTransTable::Db0LevelChanged()
{
    TzmDXTransMultiChannel::Db0LevelChanged();
    RequestRebuild();
}

void TzmDXTransTable::Timer1()
{
    TzmDXTransMultiChannel::Timer1();
    FinishSwitches();
}

// The length is written before the name; AddStreamSize counts the same two fields.
void TzmDXTransTable::SaveToStream(Stream& s)
{
    TzmDXTransMultiChannel::SaveToStream(s);
    WriteInt(s, tableLength_);
    WriteString(s, fileName_);
}

// hadFile is taken before the name is cleared. Clearing also keeps SetzmDXFilename from returning
// early when the stream holds the same name. Streams of version 2 or lower carry no name, so the
// node ends without a file.
void TzmDXTransTable::LoadFromStream(Stream& s, int version)
{
    TzmDXTransMultiChannel::LoadFromStream(s, version);
    const bool hadFile = !fileName_.empty();
    fileName_.clear();
    SetzmDXSampleCountTable(ReadInt(s));
    if (version > 2)
        SetzmDXFilename(ReadString(s));
    // A table that came from a file the sheet no longer names must not sound on.
    if (hadFile && fileName_.empty())
        RequestRebuild();
}

void TzmDXTransTable::AddStreamSize(int& size)
{
    TzmDXTransMultiChannel::AddStreamSize(size);
    // Four bytes for the length written as an int.
    size += 4;
    StringSize(fileName_, size);
}

} // namespace nd
