/*
 * Writes and reads a sheet: a banner, an identification string, optional application blocks before
 * and after, and one sized block per member, then an end token. Saving writes the members in
 * order, each block headed by its class, name, size and version, and checks the bytes written
 * against that size. Loading scans the tokens and matches each component block to a member by name
 * and class. It counts blocks that no member or handler takes. Any failure restores the state
 * captured by SheetRollback before the error leaves.
 */
#include "engine/TzmWStreamList.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/SheetRollback.h"
#include "engine/SheetScanner.h"
#include "engine/SheetTokens.h"
#include "engine/StreamPrimitives.h"
#include "engine/TzmWStream.h"
#include "support/PrintableText.h"

#include <algorithm>
#include <stdexcept>

namespace nd {

const ClassInfo& TzmWStreamList::StaticClassInfo()
{
    static const ClassInfo info
        = ClassInfoBuilder<TzmWStreamList>("TzmWStreamList", &Component::StaticClassInfo())
              .String("zmStreamIdentify", &TzmWStreamList::zmStreamIdentify,
                  &TzmWStreamList::SetzmStreamIdentify)
              .String("zmEventIdentify", &TzmWStreamList::zmEventIdentify,
                  &TzmWStreamList::SetzmEventIdentify)
              .String(
                  "zmStreamName", &TzmWStreamList::zmStreamName, &TzmWStreamList::SetzmStreamName)
              .Integer("zmUnKnownObjects", &TzmWStreamList::zmUnKnownObjects,
                  &TzmWStreamList::SetzmUnKnownObjects)
              .Build();
    return info;
}

TzmWStreamList::TzmWStreamList(Component* owner)
    : Component(owner)
{
}

TzmWStreamList::~TzmWStreamList() = default;

void TzmWStreamList::ComponentChanging(TzmWStream*) { }

void TzmWStreamList::AddMember(TzmWStream* component)
{
    // Null and duplicate components are ignored. RemoveMember erases every copy it finds.
    if (component && std::find(members_.begin(), members_.end(), component) == members_.end())
        members_.push_back(component);
}

void TzmWStreamList::RemoveMember(TzmWStream* component)
{
    members_.erase(std::remove(members_.begin(), members_.end(), component), members_.end());
}

void TzmWStreamList::ResetChangeMarks()
{
    // The mark is cleared first; each member then resets its own state.
    for (TzmWStream* member : members_) {
        member->SetChanged(false);
        member->ChangeReset();
    }
}

TzmWStream* TzmWStreamList::FindMember(const std::string& name, const std::string& className) const
{
    // Both the name and the class must match, so same-named components of different classes stay
    // apart.
    for (TzmWStream* member : members_)
        if (member && member->Name() == name && member->ClassName() == className)
            return member;
    return nullptr;
}

void TzmWStreamList::SaveToStream(Stream& s)
{
    WriteToken(s, kSheetBanner);
    WriteToken(s, kSheetIdentifyTag);
    WriteString(s, streamIdentify_);
    // The block is written only when both handlers are set; either one alone writes nothing.
    if (zmOnAddSizeBevoreComponents && zmOnSaveBevoreComponents)
        WriteEventBlock(
            s, kSheetEventBeforeToken, zmOnAddSizeBevoreComponents, zmOnSaveBevoreComponents);
    // A member's writer cannot change the order the blocks go out in.
    const std::vector<TzmWStream*> members = members_;
    for (TzmWStream* member : members) {
        // A null member stops the save after the earlier blocks are written, leaving a partial
        // sheet in the stream.
        if (!member)
            throw SheetError(kNilSourceClass);
        WriteComponentBlock(s, *member);
    }
    if (zmOnAddSizeAfterComponents && zmOnSaveAfterComponents)
        WriteEventBlock(
            s, kSheetEventAfterToken, zmOnAddSizeAfterComponents, zmOnSaveAfterComponents);
    WriteToken(s, kSheetEndToken);
}

void TzmWStreamList::WriteComponentBlock(Stream& s, TzmWStream& member)
{
    WriteToken(s, kSheetComponent2Token);
    WriteString(s, member.ClassName());
    WriteString(s, member.Name());
    int size = 0;
    // The size is computed before anything is written, because it goes in the header ahead of the
    // data. If it says 12 and SaveToStream writes 14, the error reports 14 bytes written against a
    // size of 12.
    member.AddStreamSize(size);
    WriteInt(s, size);
    WriteInt(s, member.StreamVersion());
    const std::int64_t start = s.Position();
    member.SaveToStream(s);
    if (s.Position() - start != size)
        throw SheetError("Saving zmWStream: Class Size is not correct! (" + member.Name() + " ("
            + member.ClassName() + "): " + std::to_string(s.Position() - start)
            + " bytes written, the size says " + std::to_string(size) + ")");
}

void TzmWStreamList::WriteEventBlock(
    Stream& s, std::string_view token, const SizeEvent& sizeOf, const SaveEvent& save)
{
    WriteToken(s, token);
    WriteString(s, eventIdentify_);
    int size = 0;
    // The same size check covers application blocks. Every event block carries eventIdentify_.
    sizeOf(size);
    WriteInt(s, size);
    const std::int64_t start = s.Position();
    save(s);
    if (s.Position() - start != size)
        throw SheetError("Saving zmWStream: Applications event Size is not correct! ("
            + std::to_string(s.Position() - start) + " bytes written, the size says "
            + std::to_string(size) + ")");
}

bool TzmWStreamList::LoadFromStream(Stream& s)
{
    // Saved because ReadSheet resets the count to 0; undo puts it back.
    const int unknownBefore = unknownObjects_;
    // Built before reading starts and passed to ReadSheet, so every way out of the try below can
    // restore it.
    SheetRollback rollback(*this);
    const auto undo = [&] {
        rollback.Restore();
        unknownObjects_ = unknownBefore;
    };
    try {
        return ReadSheet(s, rollback);
    } catch (const SheetError&) {
        undo();
        // Every failure restores first. A SheetError is rethrown as it is, and StreamError and
        // logic_error become SheetErrors with a prefix. Anything else is rethrown unchanged.
        throw;
    } catch (const StreamError& e) {
        undo();
        throw SheetError(std::string("Loading zmWStream: ") + e.what());
    } catch (const std::logic_error& e) {
        // A setter refusing a stored value (a name already taken, a value out of range).
        undo();
        throw SheetError(std::string("Loading zmWStream: ") + e.what());
    } catch (...) {
        undo();
        throw;
    }
}

bool TzmWStreamList::ReadSheet(Stream& s, SheetRollback& rollback)
{
    // Both the count and the report start fresh on each load.
    unknownObjects_ = 0;
    report_ = {};
    bool accepted = false;
    std::string lastEvent;
    SheetScanner scanner(s);
    SheetPhase phase = SheetPhase::BeforeBanner;
    for (bool stop = false; !stop;) {
        switch (scanner.Next(phase)) {
        case SheetToken::Banner:
            phase = SheetPhase::BeforeIdentify;
            break;
        case SheetToken::Identify: {
            std::string identify;
            ReadBlockNamed("identification", [&] { identify = ReadString(s); });
            if (observer_)
                observer_->Identification(identify);
            bool proceed = false;
            // With no handler, every identification is accepted; a handler starts from false and
            // must opt in.
            if (zmOnLoadIdentify)
                zmOnLoadIdentify(proceed, identify);
            else
                proceed = true;
            accepted = proceed;
            if (!accepted)
                report_.refusal = "the identification \"" + PrintableText(identify)
                    + "\" is not one this program reads";
            // A refusal stops the scan, but the phase still becomes Accepted, so the checks after
            // the loop do not overwrite report_.refusal.
            stop = !accepted;
            phase = SheetPhase::Accepted;
            break;
        }
        case SheetToken::EventBefore:
            ReadEventBlock(s, true, lastEvent, rollback);
            break;
        case SheetToken::EventAfter:
            ReadEventBlock(s, false, lastEvent, rollback);
            break;
        case SheetToken::Component1:
            ReadComponentBlock(s, 1);
            break;
        case SheetToken::Component2:
            ReadComponentBlock(s, 2);
            break;
        case SheetToken::Stray:
            // Stray data is recorded only after an identification. Before that, the stream is
            // simply moved to its end.
            if (phase == SheetPhase::Accepted)
                NoteStrayData(s, scanner.StrayAt());
            // Nothing after a stray byte can be read; the stream ends up at its end as if it had
            // been scanned through.
            s.Seek(s.Size());
            stop = true;
            break;
        case SheetToken::End:
            report_.endToken = true;
            stop = true;
            break;
        case SheetToken::DataEnd:
            stop = true;
            break;
        }
    }
    // A scan that stops before the banner or before the identification sets a "not a sheet"
    // reason.
    if (phase == SheetPhase::BeforeBanner)
        report_.refusal = NotASheetReason(s);
    else if (phase == SheetPhase::BeforeIdentify)
        report_.refusal = "Not a sheet: the identification is missing";
    // This runs after every finished scan, accepted or refused, with the last event identify seen,
    // or empty if there was none. It does not run when reading throws.
    if (zmOnLoadEnd)
        zmOnLoadEnd(s, lastEvent);
    return accepted;
}

void TzmWStreamList::ReadComponentBlock(Stream& s, int format)
{
    const SheetComponentHeader header = ReadComponentHeader(s, format);
    // The member reads through block, which is built over s with the header's size.
    BoundedStream block(s, header.size);
    TzmWStream* member = FindMember(header.name, header.className);
    if (member) {
        // A skipped member keeps its state and the stream moves to the block's end; the block does
        // not count as unknown.
        if (member->zmStreamLink().zmSkipLoading()) {
            PassOverComponentBlock(s, header, format);
            s.Seek(header.End());
            return;
        }
        ReadBlockNamed(header.Describe(), [&] { member->LoadFromStream(block, header.version); });
        CheckComponentConsumed(s, header);
        if (observer_)
            observer_->ComponentBlock(header, format, member, block);
        return;
    }
    // The observer sees the block first. The stream is then put back at the block's start for the
    // handler.
    PassOverComponentBlock(s, header, format);
    bool seekForward = true;
    // seekForward starts true, so with no handler the stream jumps to the block's end. The block
    // counts as unknown even when a handler read it.
    if (zmOnClassNotFound)
        ReadBlockNamed(header.Describe(), [&] {
            zmOnClassNotFound(block, header.className, header.name, header.version, seekForward);
        });
    // A handler that took the data itself must have taken all of it; one that leaves the skip
    // to the reader may have looked at part of it.
    if (seekForward)
        s.Seek(header.End());
    else
        CheckComponentConsumed(s, header);
    ++unknownObjects_;
}

void TzmWStreamList::PassOverComponentBlock(
    Stream& s, const SheetComponentHeader& header, int format)
{
    if (!observer_)
        return;
    BoundedStream data(s, header.size);
    observer_->ComponentBlock(header, format, nullptr, data);
    // Moves back so the reader that follows sees the data from its first byte.
    s.Seek(header.start);
}

void TzmWStreamList::NoteStrayData(Stream& s, std::int64_t at)
{
    s.Seek(at);
    // Everything after the stray byte is read into memory to count the block tokens in it.
    std::string rest(static_cast<std::size_t>(s.Remaining()), '\0');
    s.ReadExact(rest.data(), rest.size());
    report_.strayAt = at;
    report_.unreadBlocks = CountBlockTokens(rest);
    if (observer_)
        observer_->StrayData(at, report_.unreadBlocks);
}

void TzmWStreamList::ReadEventBlock(
    Stream& s, bool before, std::string& lastEvent, SheetRollback& rollback)
{
    const SheetEventHeader header = ReadEventHeader(s);
    lastEvent = header.identify;
    // A block with no handler is skipped by its size and counted as unknown, and the observer is
    // told it was not read.
    const LoadEvent& read = before ? zmOnLoadBevoreComponents : zmOnLoadAfterComponents;
    if (!read) {
        s.Seek(header.End());
        ++unknownObjects_;
        if (observer_)
            observer_->ApplicationBlock(before, header, false);
        return;
    }
    BoundedStream block(s, header.size);
    // The rollback is told before the handler runs, so a handler that throws partway is still
    // undone.
    rollback.EventBlockRead(before);
    ReadBlockNamed("application block " + PrintableText(header.identify),
        [&] { read(block, header.identify); });
    CheckEventConsumed(s, header);
    if (observer_)
        observer_->ApplicationBlock(before, header, true);
}

void TzmWStreamList::Notification(Component* component, Operation operation)
{
    Component::Notification(component, operation);
    // A destroyed member is erased by comparing it as a Component pointer, the same way it was
    // registered for free-notification.
    if (operation == Operation::Remove)
        members_.erase(
            std::remove_if(members_.begin(), members_.end(),
                [component](TzmWStream* m) { return static_cast<Component*>(m) == component; }),
            members_.end());
}

} // namespace nd
