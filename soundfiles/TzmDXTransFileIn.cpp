/*
 * Runs the file player node: the GUI side manages its readers, and the audio side mixes them. Each
 * opened file gets its own TzmDXTransFileInReader, and readers_ holds them oldest first. The
 * newest reader that is not retiring is the current one, and the published properties read and
 * write it. Older readers fade out until PruneReaders deletes them. Every change to readers_ is
 * followed by PublishReaders, and readers are shut down and freed only after that, so Process
 * never walks a freed reader. Missing files, failed opens and disk-thread failures (polled in
 * Timer1) all go through ReportError.
 */
#include "soundfiles/TzmDXTransFileIn.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/EngineLimits.h"
#include "engine/LevelFunctions.h"
#include "engine/MessagerLinkProperties.h"
#include "engine/SheetDescribing.h"
#include "engine/StreamPrimitives.h"
#include "soundfiles/FindFileInPaths.h"
#include "support/Dialogs.h"
#include "support/LanguageTables.h"

#include <algorithm>
#include <cmath>

namespace nd {
namespace {

    // Before the decoder's (FFmpeg's) or the disk's own words, so the user knows who speaks.
    const std::string kDecoderErrorPrefix = "Decoder: ";

} // namespace

const ClassInfo& TzmDXTransFileIn::StaticClassInfo()
{
    using F = TzmDXTransFileIn;
    // Built once on first use; the morph properties bind to TzmDXTrans members, and
    // AddMessagerLinkProperties appends its own after the player's list.
    static const ClassInfo info = [] {
        ClassInfoBuilder<F> b("TzmDXTransFileIn", &TzmDXNullCustom::StaticClassInfo());
        b.String("zmDXFilename", &F::zmDXFilename, &F::SetzmDXFilename)
            .Boolean("zmDXPlay", &F::zmDXPlay, &F::SetzmDXPlay)
            .Boolean("zmDXLoop", &F::zmDXLoop, &F::SetzmDXLoop)
            .Boolean("zmDXLoopLock", &F::zmDXLoopLock, &F::SetzmDXLoopLock)
            .Integer("zmDXPlayChannel", &F::zmDXPlayChannel, &F::SetzmDXPlayChannel)
            .Integer("zmDXStartSampleCount", &F::zmDXStartSampleCount, &F::SetzmDXStartSampleCount)
            .Integer("zmDXStopSampleCount", &F::zmDXStopSampleCount, &F::SetzmDXStopSampleCount)
            .Integer("zmDXPlayedSamples", &F::zmDXPlayedSamples, &F::SetzmDXPlayedSamples)
            .Integer("zmDXPlayedPerCent", &F::zmDXPlayedPerCent, &F::SetzmDXPlayedPerCent)
            .Integer("zmDXFileSampleRate", &F::zmDXFileSampleRate, &F::SetzmDXFileSampleRate)
            .Integer("zmDXFileSampleCount", &F::zmDXFileSampleCount, &F::SetzmDXFileSampleCount)
            .Integer("zmDXFileChannels", &F::zmDXFileChannels, &F::SetzmDXFileChannels)
            .Enumeration("zmDXBitsPerSample", &F::zmDXBitsPerSample, &F::SetzmDXBitsPerSample,
                { "bps8", "bps16", "bps24", "bps32" })
            .Integer("zmDXMaxFades", &F::zmDXMaxFades, &F::SetzmDXMaxFades)
            .String("zmDXAlternativePath", &F::zmDXAlternativePath, &F::SetzmDXAlternativePath)
            .Integer("zmDXLoopBufferSampleCount", &F::zmDXLoopBufferSampleCount,
                &F::SetzmDXLoopBufferSampleCount)
            .Double("zmDXMorphTime", &TzmDXTrans::zmDXMorphTime, &TzmDXTrans::SetzmDXMorphTime)
            .String("zmDXMessageMorphTime", &TzmDXTrans::zmDXMessageMorphTime,
                &TzmDXTrans::SetzmDXMessageMorphTime)
            .String("zmDXMessageMorphCommand", &TzmDXTrans::zmDXMessageMorphCommand,
                &TzmDXTrans::SetzmDXMessageMorphCommand);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXTransFileIn::TzmDXTransFileIn(Component* owner)
    : TzmDXNullCustom(owner)
{
    // A source node with zero inputs; its readers fill both its own buffer and its channel outputs
    // (see the reader's Convert).
    SetMaxInputs(0);
    SetAcceptsChannels(true);
}

TzmDXTransFileIn::~TzmDXTransFileIn()
{
    // No cycle may reach a reader once its destruction begins.
    std::vector<std::unique_ptr<TzmDXTransFileInReader>> all = std::move(readers_);
    // A moved-from vector is only valid, not surely empty; clearing makes the published list empty
    // for certain.
    readers_.clear();
    // Publishing the empty list first means no later cycle reaches the readers that DeleteReaders
    // then joins and frees.
    PublishReaders();
    DeleteReaders(std::move(all));
}

// ---- properties ----------------------------------------------------------------------------

TzmDXTransFileInReader* TzmDXTransFileIn::CurrentReader() const
{
    // A retiring last reader is fading out after an empty file name, so the player has no current
    // reader and the getters fall back to described_ or zero.
    if (readers_.empty() || readers_.back()->Retiring())
        return nullptr;
    return readers_.back().get();
}

void TzmDXTransFileIn::SetzmDXFilename(const std::string& name)
{
    // Any file change drops the loop lock, even when the name is rejected below.
    SetzmDXLoopLock(false);
    if (name.empty()) {
        // An empty name fades the current file out instead of cutting it; the retiring reader
        // stays held until it falls silent and PruneReaders removes it.
        if (TzmDXTransFileInReader* current = CurrentReader())
            current->Retire();
        ChangeValue(fileName_, std::string());
        PruneReaders(false);
        return;
    }
    const std::string resolved = FindFileInPaths(alternativePath_, name);
    // A missing file is reported through a language key and leaves the name and every reader as
    // they were.
    if (!SoundFileExists(resolved)) {
        ReportError(2, resolved, "CDX_ErrorFileInFileNotFound", true);
        return;
    }
    // A fresh reader, with no settings copied: channel 0, the whole file as window, no loop.
    // fileName_ changes only when the open succeeds, and then to the resolved path, so the saved
    // name is the one found.
    if (OpenReader(resolved, false)) {
        BeforeChange();
        fileName_ = resolved;
        AfterChange();
    }
}

bool TzmDXTransFileIn::zmDXPlay() const
{
    const TzmDXTransFileInReader* r = CurrentReader();
    return r ? r->Playing() : described_.play;
}

void TzmDXTransFileIn::SetzmDXPlay(bool on)
{
    if (TzmDXTransFileInReader* r = CurrentReader())
        r->SetPlaying(on);
}

bool TzmDXTransFileIn::zmDXLoop() const
{
    const TzmDXTransFileInReader* r = CurrentReader();
    return r ? r->Looping() : described_.loop;
}

void TzmDXTransFileIn::SetzmDXLoop(bool on)
{
    if (TzmDXTransFileInReader* r = CurrentReader())
        r->SetLooping(on);
}

void TzmDXTransFileIn::SetzmDXLoopLock(bool on) { ChangeValue(loopLock_, on); }

TDXChannel TzmDXTransFileIn::zmDXPlayChannel() const
{
    const TzmDXTransFileInReader* r = CurrentReader();
    return r ? r->PlayChannel() : described_.channel;
}

void TzmDXTransFileIn::SetzmDXPlayChannel(TDXChannel channel)
{
    TzmDXTransFileInReader* r = CurrentReader();
    // Compared as the reader would limit it: a channel the file lacks changes nothing.
    if (!r || std::min<int>(channel, std::max(zmDXFileChannels() - 1, 0)) == r->PlayChannel())
        return;
    // Opens the same file again with the current window and loop copied, so the cross-fade runs
    // between two readers of one file. For example, a 2-channel file on channel 0 asked for
    // channel 5 is limited to 1, which differs, so the file is reopened.
    if (!OpenReader(fileName_, true))
        return;
    // CurrentReader is now the reader just opened, and its setter does the final clamp.
    CurrentReader()->SetPlayChannel(channel);
}

std::int64_t TzmDXTransFileIn::zmDXStartSampleCount() const
{
    const TzmDXTransFileInReader* r = CurrentReader();
    return r ? r->StartFrame() : described_.start;
}

void TzmDXTransFileIn::SetzmDXStartSampleCount(std::int64_t frame)
{
    if (TzmDXTransFileInReader* r = CurrentReader())
        r->SetStartFrame(frame);
}

std::int64_t TzmDXTransFileIn::zmDXStopSampleCount() const
{
    const TzmDXTransFileInReader* r = CurrentReader();
    return r ? r->StopFrame() : described_.stop;
}

void TzmDXTransFileIn::SetzmDXStopSampleCount(std::int64_t frame)
{
    if (TzmDXTransFileInReader* r = CurrentReader())
        r->SetStopFrame(frame);
}

std::int64_t TzmDXTransFileIn::zmDXPlayedSamples() const
{
    const TzmDXTransFileInReader* r = CurrentReader();
    return r ? r->PlayedFrames() : 0;
}

std::int32_t TzmDXTransFileIn::zmDXPlayedPerCent() const
{
    const TzmDXTransFileInReader* r = CurrentReader();
    // A zero length would divide by zero; for example, 22050 of 44100 frames played gives 50.
    if (!r || r->Length() <= 0)
        return 0;
    return RoundToInt(
        static_cast<double>(r->PlayedFrames()) * 100.0 / static_cast<double>(r->Length()));
}

std::int32_t TzmDXTransFileIn::zmDXFileSampleRate() const
{
    const TzmDXTransFileInReader* r = CurrentReader();
    return r ? static_cast<std::int32_t>(r->Format().SampleRate) : 0;
}

std::int64_t TzmDXTransFileIn::zmDXFileSampleCount() const
{
    const TzmDXTransFileInReader* r = CurrentReader();
    return r ? r->Length() : 0;
}

std::int32_t TzmDXTransFileIn::zmDXFileChannels() const
{
    const TzmDXTransFileInReader* r = CurrentReader();
    return r ? r->Format().Channels : 0;
}

TDXBitsPerSample TzmDXTransFileIn::zmDXBitsPerSample() const
{
    const TzmDXTransFileInReader* r = CurrentReader();
    // Without a file the format reports 16 bits.
    return BitsToFormat(r ? r->Format().BitsPerSample : 16);
}

void TzmDXTransFileIn::SetzmDXMaxFades(std::uint8_t count)
{
    ChangeValue(maxFades_, count);
    // Pruning at once deletes the oldest readers when the new limit is below the number held.
    PruneReaders(false);
}

void TzmDXTransFileIn::SetzmDXAlternativePath(const std::string& path)
{
    ChangeValue(alternativePath_, path);
}

void TzmDXTransFileIn::SetzmDXLoopBufferSampleCount(TDXSampleCount frames)
{
    // ChangeValue's result tells whether the clamped value differs. Only then do all readers,
    // fading ones too, replan, since the loop buffer size is part of each plan.
    if (!ChangeValue(loopBufferFrames_,
            std::clamp<TDXSampleCount>(frames, kMinSampleCount, kMaxLoopBufferFrames)))
        return;
    for (const auto& r : readers_)
        r->UpdateLoopBuffer();
}

void TzmDXTransFileIn::Clear()
{
    if (TzmDXTransFileInReader* r = CurrentReader())
        r->SetPlaying(false);
    // Deletes every reader at once, fading or not, so nothing fades out after Clear.
    PruneReaders(true);
    ChangeValue(fileName_, std::string());
}

double TzmDXTransFileIn::FileFramesToSeconds(std::int64_t frames) const
{
    const std::int32_t rate = zmDXFileSampleRate();
    // For example, 88200 frames at 44100 Hz give 2.0 seconds.
    return rate > 0 ? static_cast<double>(frames) / rate : 0.0;
}

std::int64_t TzmDXTransFileIn::SecondsToFileFrames(double seconds) const
{
    // Rounded with the current rounding mode. A NaN or infinite product gives 0, and the clamp
    // keeps the cast inside the int64 range. Without a file the rate is 0, so any finite time
    // gives 0 frames.
    const double frames = std::nearbyint(zmDXFileSampleRate() * seconds);
    if (!std::isfinite(frames))
        return 0;
    return static_cast<std::int64_t>(std::clamp(frames, -9.0e18, 9.0e18));
}

bool TzmDXTransFileIn::ReadAheadReady() const
{
    // True with no readers, since all_of over an empty range is true.
    return std::all_of(
        readers_.begin(), readers_.end(), [](const auto& r) { return r->ReadAheadReady(); });
}

std::int64_t TzmDXTransFileIn::ReadAheadFrames() const
{
    const TzmDXTransFileInReader* r = CurrentReader();
    return r ? r->ReadAheadFrames() : 0;
}

std::int64_t TzmDXTransFileIn::MissedFrames() const
{
    const TzmDXTransFileInReader* r = CurrentReader();
    return r ? r->MissedFrames() : 0;
}

void TzmDXTransFileIn::SetReaderFactory(ReaderFactory factory) { factory_ = std::move(factory); }

void TzmDXTransFileIn::SetReadAheadOnDemand(bool on)
{
    if (on == readAheadOnDemand_)
        return;
    readAheadOnDemand_ = on;
    // On demand, each reader's disk thread is joined; off, it is started again.
    for (const auto& r : readers_) {
        if (on)
            r->StopDiskThread();
        else
            r->Start();
    }
}

void TzmDXTransFileIn::FillReadAhead()
{
    if (!readAheadOnDemand_)
        return;
    for (const auto& r : readers_)
        r->FillReadAhead();
}

// ---- readers -------------------------------------------------------------------------------

bool TzmDXTransFileIn::OpenReader(const std::string& name, bool copySettings)
{
    std::unique_ptr<TzmDXTransFileInReader> reader;
    try {
        // Only EAudioReadError is caught. The decoder's own text is shown untranslated after the
        // decoder prefix, and nothing else changes.
        reader = factory_ ? factory_(name, *this)
                          : std::make_unique<TzmDXTransFileInReader>(name, *this);
    } catch (const EAudioReadError& e) {
        ReportError(
            static_cast<std::uint32_t>(e.ErrorCode), name, kDecoderErrorPrefix + e.what(), false);
        return false;
    }
    TzmDXTransFileInReader* current = CurrentReader();
    // Settings are set before the buffers and the disk thread. The window setters make no plan for
    // a reader never played, so its first play plans the window as set here.
    if (copySettings && current) {
        reader->CopySettings(*current);
    } else {
        reader->SetPlayChannel(0);
        reader->SetStartFrame(0);
        reader->SetStopFrame(reader->Length());
        reader->SetLooping(false);
    }
    reader->AllocateBuffers();
    if (!readAheadOnDemand_)
        reader->Start();

    // Pruning happens before the new reader is added, so it can never prune the reader being
    // opened. The current reader is looked up again because pruning may have deleted it.
    PruneReaders(false);
    current = CurrentReader();
    // The old reader retires with a fade-out while the new one takes over its play state, and
    // together they make the cross-fade. The new reader starts playing only after it is published
    // to the audio thread.
    const bool wasPlaying = current && current->Playing();
    if (current)
        current->Retire();
    TzmDXTransFileInReader* added = reader.get();
    readers_.push_back(std::move(reader));
    PublishReaders();
    added->SetPlaying(wasPlaying);
    return true;
}

void TzmDXTransFileIn::PruneReaders(bool all)
{
    std::vector<std::unique_ptr<TzmDXTransFileInReader>> removed;
    for (;;) {
        // Silent readers go first, whatever their age. Only when none is silent is the oldest
        // taken, and only while the limit is exceeded or all was asked. For example, with
        // zmDXMaxFades 2 and three sounding readers, the oldest is removed and the loop stops at
        // two.
        auto it = std::find_if(
            readers_.begin(), readers_.end(), [](const auto& r) { return !r->Active(); });
        if (it == readers_.end() && !readers_.empty()
            && (all || readers_.size() > static_cast<std::size_t>(maxFades_)))
            it = readers_.begin();
        if (it == readers_.end())
            break;
        removed.push_back(std::move(*it));
        readers_.erase(it);
    }
    if (removed.empty())
        return;
    // Published before deletion, so the audio thread drops the removed readers before
    // DeleteReaders joins and frees them.
    PublishReaders();
    DeleteReaders(std::move(removed));
}

void TzmDXTransFileIn::PublishReaders()
{
    // The list is built and allocated here on the GUI thread, so the audio thread only reads a
    // finished list.
    auto list = std::make_unique<std::vector<TzmDXTransFileInReader*>>();
    list->reserve(readers_.size());
    for (const auto& r : readers_)
        list->push_back(r.get());
    audioReaders_.Publish(std::move(list));
    const std::int32_t rate
        = readers_.empty() ? 0 : static_cast<std::int32_t>(readers_.back()->Format().SampleRate);
    if (rate == newestFileRate_)
        return;
    newestFileRate_ = rate;
    for (FileRateFollower* follower : rateFollowers_)
        follower->FileRateChanged(rate);
}

void TzmDXTransFileIn::AddRateFollower(FileRateFollower& follower)
{
    // A follower is kept once, however often it is added.
    if (std::find(rateFollowers_.begin(), rateFollowers_.end(), &follower) == rateFollowers_.end())
        rateFollowers_.push_back(&follower);
}

void TzmDXTransFileIn::RemoveRateFollower(FileRateFollower& follower)
{
    // Removes every entry of the follower; one not present is ignored.
    std::erase(rateFollowers_, &follower);
}

void TzmDXTransFileIn::DeleteReaders(std::vector<std::unique_ptr<TzmDXTransFileInReader>> readers)
{
    // Every disk thread is joined before any reader is destroyed.
    for (const auto& r : readers)
        r->Shutdown();
    readers.clear();
}

void TzmDXTransFileIn::ReportError(
    std::uint32_t code, const std::string& name, const std::string& text, bool translate)
{
    // With translate, the key is looked up; decoder text arrives already worded.
    const std::string message = name + ": " + (translate ? LangText(text) : text);
    // A set OnzmDXError handler takes the message, with "File In" as its source, and no dialog is
    // shown.
    if (OnzmDXError) {
        OnzmDXError(code, "File In", message, "");
        return;
    }
    CurrentDialogs().ShowError(message, LangText("CDX_ErrorFileInCaption"), EngineLanguageIndex());
}

// ---- node ----------------------------------------------------------------------------------

const std::int32_t* TzmDXTransFileIn::GetOutput(int count, bool toggle)
{
    return TzmDXTrans::GetOutput(count, toggle);
}

void TzmDXTransFileIn::Process(const std::int32_t*, TDXBlocks, int count)
{
    AudioShared<std::vector<TzmDXTransFileInReader*>>::Reader readers(audioReaders_);
    if (!readers || readers->empty()) {
        SilenceOnce(count);
        return;
    }
    SetSilent(false);
    // Readers add into the output buffer, so it is cleared first. Inactive readers return before
    // touching the buffers.
    ClearBuffer(count);
    for (TzmDXTransFileInReader* r : *readers.get())
        r->ProcessBlock(count);
}

void TzmDXTransFileIn::BufferResized()
{
    // The base resizes first, so AllocatedSamples is already new when each reader resizes its
    // block and replans its ring.
    TzmDXNullCustom::BufferResized();
    for (const auto& r : readers_)
        r->AllocateBuffers();
}

void TzmDXTransFileIn::Timer1()
{
    TzmDXNullCustom::Timer1();
    for (const auto& r : readers_) {
        std::int32_t code = 0;
        std::string text;
        // TakeReadError clears the flag, so each disk-thread failure is reported once, named by
        // that reader's file.
        if (r->TakeReadError(code, text))
            ReportError(
                static_cast<std::uint32_t>(code), r->FileName(), kDecoderErrorPrefix + text, false);
    }
}

// ---- sheet data ----------------------------------------------------------------------------

void TzmDXTransFileIn::SaveToStream(Stream& s)
{
    TzmDXNullCustom::SaveToStream(s);
    // The field order must match LoadFromStream, and the sizes match AddStreamSize: bool 1, word
    // 2, bool 1 and two int64 of 8 make 20 bytes after the string.
    WriteString(s, fileName_);
    WriteBool(s, zmDXLoop());
    WriteWord(s, zmDXPlayChannel());
    WriteBool(s, zmDXPlay());
    WriteInt64(s, zmDXStartSampleCount());
    WriteInt64(s, zmDXStopSampleCount());
}

void TzmDXTransFileIn::AddStreamSize(int& size)
{
    TzmDXNullCustom::AddStreamSize(size);
    StringSize(fileName_, size);
    size += 1 + 2 + 1 + 8 + 8;
}

void TzmDXTransFileIn::LoadFromStream(Stream& s, int version)
{
    TzmDXNullCustom::LoadFromStream(s, version);
    const std::string name = ReadString(s);
    const bool loop = ReadBool(s);
    // The word is read as signed 16 bits, and a negative channel becomes 0.
    const int channel = std::max<int>(static_cast<std::int16_t>(ReadWord(s)), 0);
    const bool play = ReadBool(s);
    // Blocks before version 2 have no window: the file then plays whole.
    const bool hasWindow = version >= 2;
    std::int64_t start = 0;
    std::int64_t stop = 0;
    // Versions 2 to 5 store the window with ReadInt and later ones with ReadInt64. Before version
    // 2 both stay 0 and are not applied.
    if (version >= 2 && version <= 5) {
        start = ReadInt(s);
        stop = ReadInt(s);
    } else if (version > 5) {
        start = ReadInt64(s);
        stop = ReadInt64(s);
    }

    // While a sheet is only described, no file is opened; the values are kept for the getters to
    // show.
    if (DescribingSheet()) {
        fileName_ = name;
        described_ = { play, loop, static_cast<TDXChannel>(channel), start, stop };
        return;
    }
    // A real load drops the described values so the getters follow the reader.
    described_ = {};
    const bool windowUnchanged
        = !hasWindow || (start == zmDXStartSampleCount() && stop == zmDXStopSampleCount());
    // When nothing differs, only silent readers are pruned and the sounding reader plays on
    // undisturbed.
    if (name == fileName_ && loop == zmDXLoop() && channel == zmDXPlayChannel()
        && play == zmDXPlay() && windowUnchanged) {
        PruneReaders(false);
        return;
    }
    // Play and loop go off first, so the file opened next inherits a stopped state. Channel and
    // window follow, and play is set last so it starts with every setting in place.
    SetzmDXPlay(false);
    SetzmDXLoop(false);
    SetzmDXFilename(name);
    SetzmDXPlayChannel(ClampChannel(channel));
    if (hasWindow) {
        SetzmDXStartSampleCount(start);
        SetzmDXStopSampleCount(stop);
    }
    SetzmDXLoop(loop);
    SetzmDXPlay(play);
}

} // namespace nd
