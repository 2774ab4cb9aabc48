/*
 * Streams one sound file for the player across three threads. The GUI thread changes channel,
 * window, loop and play state and posts each change as a numbered Plan; the plan's generation, a
 * restart bit and a playing bit share the atomic play_ word. The disk thread, or FillReadAhead on
 * demand, takes the newest plan and starts a fresh FileInStream for it. It then fills the stream's
 * byte ring and segment ring chunk by chunk. The audio thread follows the newest published stream,
 * reads its segments into block_ and adds the chosen channels into the owner's buffers with a
 * gliding gain.
 */
#include "soundfiles/TzmDXTransFileInReader.h"

#include "engine/Numbers.h"
#include "engine/ThreadName.h"
#include "engine/TzmDXTransChannel.h"
#include "soundfiles/TzmDXTransFileIn.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <exception>
#include <span>

namespace nd {
namespace {

    // Frames decoded per write into the ring.
    constexpr std::int64_t kChunkFrames = 2048;
    // How often an idle disk thread looks whether the audio thread made room: often while the
    // reader sounds, seldom while it is silent (the GUI wakes it for a new play request; the
    // slow look only covers a fade taken up again just as it ended).
    constexpr auto kDiskPoll = std::chrono::milliseconds(4);
    constexpr auto kDiskPollSilent = std::chrono::milliseconds(50);
    // The gap below which a glide snaps to its target (1024 = unity).
    constexpr double kGainTolerance = 20.0;

    // Runs are at least as long as the shortest streamed loop (a shorter one plays from memory)
    // or a whole chunk, so this many segment slots never run out before the frames do.
    std::size_t SegmentSlots(std::int64_t ringFrames)
    {
        // With kMinSampleCount 16, a ring of 4096 frames gets 4096 / 16 + 8 = 264 slots.
        return static_cast<std::size_t>(ringFrames / kMinSampleCount + 8);
    }

} // namespace

// The frame stride is at least 1 byte, so the many divisions by blockAlign_ never divide by zero.
TzmDXTransFileInReader::TzmDXTransFileInReader(const std::string& fileName, TzmDXTransFileIn& owner)
    : TzmDXAudioFileReader(fileName)
    , owner_(owner)
    , channels_(Format().Channels)
    , blockAlign_(std::max<int>(Format().BlockAlign, 1))
    , layout_ { PcmKindForBits(Format().BitsPerSample), std::max<int>(Format().BlockAlign, 1) }
{
}

// Shutdown joins only a joinable thread, so running it here after DeleteReaders already did is
// harmless.
TzmDXTransFileInReader::~TzmDXTransFileInReader() { Shutdown(); }

// ---- GUI thread ---------------------------------------------------------------------------

void TzmDXTransFileInReader::SetPlayChannel(int channel)
{
    // Limited to the file's channels: on a 2-channel file 5 becomes 1, and a file without channels
    // gives 0.
    const auto limited
        = static_cast<TDXChannel>(std::clamp(channel, 0, std::max(channels_ - 1, 0)));
    if (limited == PlayChannel())
        return;
    owner_.BeforeChange();
    playChannel_.store(limited, std::memory_order_relaxed);
    owner_.AfterChange();
}

void TzmDXTransFileInReader::SetStartFrame(std::int64_t frame)
{
    if (frame == window_.start)
        return;
    owner_.BeforeChange();
    // KeepInWindow lets the disk thread move the played position into the changed window
    // (PositionAfterWindowChange).
    window_ = MoveWindowStart(window_, frame, Length(), owner_.zmDXLoopLock());
    ReplanWindow(PlanKind::KeepInWindow);
    owner_.AfterChange();
}

void TzmDXTransFileInReader::SetStopFrame(std::int64_t frame)
{
    if (frame == window_.stop)
        return;
    owner_.BeforeChange();
    const std::int64_t oldStart = window_.start;
    window_ = MoveWindowStop(window_, frame, Length(), owner_.zmDXLoopLock());
    // Under the loop lock, moving the stop can move the start too. Only then is the position kept
    // in the window; otherwise playback just continues.
    ReplanWindow(window_.start != oldStart ? PlanKind::KeepInWindow : PlanKind::Continue);
    owner_.AfterChange();
}

void TzmDXTransFileInReader::SetLooping(bool on)
{
    if (on == looping_)
        return;
    owner_.BeforeChange();
    looping_ = on;
    // Ending the loop also releases the owner's loop lock.
    if (!on)
        owner_.SetzmDXLoopLock(false);
    ReplanWindow(PlanKind::Continue);
    owner_.AfterChange();
}

void TzmDXTransFileInReader::SetPlaying(bool on)
{
    if (on == Playing())
        return;
    owner_.BeforeChange();
    if (on) {
        targetGain_.store(kFileInUnityGain, std::memory_order_relaxed);
        // While the gain still glides, as in a fade-out under way, setting the bit resumes play
        // from where it is. Otherwise play restarts from the window start with a new plan, whose
        // playing bit is set in the same exchange.
        if (Gliding()) {
            play_.fetch_or(kPlayingBit, std::memory_order_acq_rel);
        } else {
            playPosition_.store(window_.start, std::memory_order_relaxed);
            Replan(PlanKind::Restart, true);
        }
    } else {
        // Stopping only lowers the target and clears the bit. ProcessBlock keeps running while the
        // gain glides, so the sound fades out instead of cutting.
        targetGain_.store(0.0, std::memory_order_relaxed);
        play_.fetch_and(~kPlayingBit, std::memory_order_acq_rel);
    }
    owner_.AfterChange();
}

void TzmDXTransFileInReader::Retire()
{
    if (retiring_)
        return;
    // Retiring is one-way, and CurrentReader skips a retiring reader.
    retiring_ = true;
    SetPlaying(false);
}

void TzmDXTransFileInReader::CopySettings(const TzmDXTransFileInReader& other)
{
    // Copied straight into the fields, without setters or a plan. This reader has not played yet,
    // and its first play plans the window as it is then.
    playChannel_.store(
        static_cast<TDXChannel>(std::min<int>(other.PlayChannel(), std::max(channels_ - 1, 0))),
        std::memory_order_relaxed);
    window_ = other.window_;
    looping_ = other.looping_;
}

std::int64_t ReadAheadFramesFor(int rate, int blockFrames)
{
    // The larger of kReadAheadBlocks blocks and kReadAheadSeconds of audio at the rate, rounded up
    // to whole frames; a block size under 1 counts as 1.
    const double seconds = std::ceil(rate * kReadAheadSeconds);
    return std::max(
        kReadAheadBlocks * std::max(blockFrames, 1), static_cast<std::int64_t>(seconds));
}

std::int64_t TzmDXTransFileInReader::RingFrames() const
{
    // Sized by the owner's graph rate and block size, not by the file's rate.
    return ReadAheadFramesFor(owner_.zmDXSampleRate(), blockFrames_);
}

void TzmDXTransFileInReader::AllocateBuffers()
{
    // Negative sizes count as 0. block_ starts as PCM silence of the file's sample kind, with one
    // gain slot per frame.
    blockFrames_ = std::max(owner_.AllocatedSamples(), 0);
    block_.assign(static_cast<std::size_t>(blockFrames_) * static_cast<std::size_t>(blockAlign_),
        PcmSilenceByte(layout_.kind));
    gains_.assign(static_cast<std::size_t>(blockFrames_), 0);
    // The read-ahead is sized by the block.
    ReplanWindow(PlanKind::Continue);
}

void TzmDXTransFileInReader::UpdateLoopBuffer() { ReplanWindow(PlanKind::Continue); }

void TzmDXTransFileInReader::ReplanWindow(PlanKind kind)
{
    if ((play_.load(std::memory_order_acquire) >> kGenerationShift) == 0)
        return; // never played: the first play reads the window as it is then
    Replan(kind, false);
}

void TzmDXTransFileInReader::Replan(PlanKind kind, bool playing)
{
    // The generation is counted on the GUI thread alone; the plan snapshots window, loop, loop
    // buffer and ring size as they are now.
    Plan plan { ++lastGeneration_, kind, window_, looping_, owner_.zmDXLoopBufferSampleCount(),
        RingFrames() };
    std::uint64_t word = play_.load(std::memory_order_acquire);
    std::uint64_t next = 0;
    do {
        // A restart the audio thread has not reached yet stays one: nothing older may sound.
        const bool restartPending = (word & kRestartBit)
            && followedGeneration_.load(std::memory_order_acquire) != word >> kGenerationShift;
        plan.kind = restartPending ? PlanKind::Restart : kind;
        const bool restart = plan.kind == PlanKind::Restart;
        // A restart takes its play state from the caller, while any other plan keeps the playing
        // bit as it is. For example, a window change right after SetPlaying(true), before the
        // audio thread follows, is posted as a restart too and stays playing.
        const bool keepPlaying = kind == PlanKind::Restart ? playing : (word & kPlayingBit) != 0;
        next = plan.generation << kGenerationShift | (restart ? kRestartBit : 0)
            | (keepPlaying ? kPlayingBit : 0);
    } while (!play_.compare_exchange_weak(word, next, std::memory_order_acq_rel));
    {
        // Plan and flag are set under the mutex, which DiskLoop holds while it checks them before
        // waiting, so the wake that follows cannot be lost.
        std::lock_guard lock(mutex_);
        plan_ = plan;
        planPending_.store(true, std::memory_order_release);
    }
    wake_.notify_one();
}

void TzmDXTransFileInReader::Start()
{
    if (disk_.joinable())
        return;
    // Cleared so a thread started after a join does not quit at once.
    quit_.store(false, std::memory_order_relaxed);
    disk_ = std::thread([this] { DiskLoop(); });
}

void TzmDXTransFileInReader::JoinDiskThread()
{
    {
        // Set under the mutex because DiskLoop checks quit_ with the mutex held before it waits,
        // so it cannot miss this wake.
        std::lock_guard lock(mutex_);
        quit_.store(true, std::memory_order_relaxed);
    }
    wake_.notify_one();
    if (disk_.joinable())
        disk_.join();
}

void TzmDXTransFileInReader::StopDiskThread()
{
    JoinDiskThread();
    // Cleared again because FillReadAhead returns at once while quit_ is set.
    quit_.store(false, std::memory_order_relaxed);
}

void TzmDXTransFileInReader::Shutdown()
{
    JoinDiskThread();
    {
        std::lock_guard lock(mutex_);
        // Cleared under the mutex, so ReadAheadReady and ReadAheadFrames on the GUI thread stop
        // seeing the stream.
        producing_ = nullptr;
    }
    unpublished_.reset();
}

void TzmDXTransFileInReader::FillReadAhead()
{
    // Runs only without a disk thread. A waiting plan is always begun before filling, and the loop
    // ends once filling writes nothing more.
    if (disk_.joinable())
        return;
    for (;;) {
        std::unique_lock lock(mutex_);
        if (quit_.load(std::memory_order_relaxed))
            return;
        const std::optional<Plan> plan = TakePlan();
        lock.unlock();
        if (plan)
            BeginStream(*plan);
        else if (!FillStream())
            return;
    }
}

bool TzmDXTransFileInReader::ReadAheadReady() const
{
    const std::uint64_t generation = play_.load(std::memory_order_acquire) >> kGenerationShift;
    // A reader never played needs no read-ahead.
    if (generation == 0)
        return true;
    std::lock_guard lock(mutex_);
    const FileInStream* s = producing_;
    // Not ready while a plan waits, before its stream exists or reaches the audio thread, or while
    // an older generation's stream is the one filling.
    if (planPending_.load(std::memory_order_acquire) || !s || s->generation != generation
        || !s->published.load(std::memory_order_acquire))
        return false;
    // Ready when the stream has ended or the rings are full by the measure FillStream stops at:
    // less than one frame of bytes or fewer than two segment slots free.
    return s->finished.load(std::memory_order_acquire)
        || s->data.FreeSpace() < static_cast<std::size_t>(blockAlign_)
        || s->segments.FreeSpace() < 2;
}

std::int64_t TzmDXTransFileInReader::ReadAheadFrames() const
{
    std::lock_guard lock(mutex_);
    // The ring's capacity in frames, not how much of it is filled.
    return producing_ ? static_cast<std::int64_t>(producing_->data.Capacity()) / blockAlign_ : 0;
}

bool TzmDXTransFileInReader::TakeReadError(std::int32_t& code, std::string& text)
{
    std::lock_guard lock(mutex_);
    // ReadFailed overwrites, so only the latest failure since the last take is kept, and taking
    // clears it.
    if (!readFailed_)
        return false;
    readFailed_ = false;
    code = readErrorCode_;
    text = readErrorText_;
    return true;
}

// ---- disk thread ---------------------------------------------------------------------------

std::uint32_t TzmDXTransFileInReader::ReadFile(void* buffer, std::uint32_t byteCount)
{
    return Read(buffer, byteCount);
}

std::int32_t TzmDXTransFileInReader::SeekFile(std::int64_t frame) { return Seek(frame); }

void TzmDXTransFileInReader::DiskLoop()
{
    SetCurrentThreadName("nd-disk");
    // The mutex is held only while checking; decoding and filling run unlocked.
    std::unique_lock lock(mutex_);
    while (!quit_.load(std::memory_order_relaxed)) {
        // A waiting plan always comes before filling the current stream.
        if (const std::optional<Plan> plan = TakePlan()) {
            lock.unlock();
            BeginStream(*plan);
            lock.lock();
            continue;
        }
        lock.unlock();
        const bool worked = FillStream();
        lock.lock();
        // Waits only when nothing was written. The audio thread frees ring space without waking
        // this thread, so a timed wait polls for that room.
        if (!worked && !quit_.load(std::memory_order_relaxed)
            && !planPending_.load(std::memory_order_acquire))
            wake_.wait_for(lock, Active() ? kDiskPoll : kDiskPollSilent);
    }
}

std::optional<TzmDXTransFileInReader::Plan> TzmDXTransFileInReader::TakePlan()
{
    // Both callers hold the mutex. The plan is returned as a copy and the flag is cleared, so each
    // plan is begun once.
    if (!planPending_.load(std::memory_order_acquire))
        return std::nullopt;
    planPending_.store(false, std::memory_order_release);
    return plan_;
}

void TzmDXTransFileInReader::ReadFailed(std::int32_t code, const std::string& text)
{
    std::lock_guard lock(mutex_);
    readFailed_ = true;
    readErrorCode_ = code;
    readErrorText_ = text;
}

void TzmDXTransFileInReader::BeginStream(const Plan& plan)
{
    // Kept for WriteChunk and ReachedStop, which follow this plan until the next one arrives.
    diskPlan_ = plan;
    memoryLoopFrames_ = MemoryLoopFrames(plan.window, plan.looping, plan.loopBufferFrames);
    std::int64_t position = plan.window.start;
    std::int64_t played = -1;
    // A restart begins at the window start. Any other plan continues from where the audio thread
    // last played, moved to fit the window change.
    if (plan.kind != PlanKind::Restart) {
        played = playPosition_.load(std::memory_order_relaxed);
        position
            = PositionAfterWindowChange(played, plan.window, plan.kind == PlanKind::KeepInWindow);
    }

    bool failed = false;
    try {
        if (memoryLoopFrames_ > 0) {
            LoadMemoryLoop(plan.window.start, memoryLoopFrames_);
            // For example, with window start 1000, 500 frames in memory and position 1700, offset
            // 700 lies outside the loop and falls back to 0, so the stream begins at frame 1000.
            loopOffset_ = position - plan.window.start;
            if (loopOffset_ < 0 || loopOffset_ >= loopFrames_)
                loopOffset_ = 0;
            position = plan.window.start + loopOffset_;
        } else if (position < plan.window.stop) {
            // A position at or past the stop is not sought; WriteChunk then goes straight to
            // ReachedStop.
            if (const std::int32_t result = SeekFile(position); result != 0)
                throw EAudioReadError(result, "The file cannot be positioned.");
        }
    } catch (const EAudioReadError& e) {
        ReadFailed(e.ErrorCode, e.what());
        // A failed start still gets a stream, ended at once and published, so the audio thread
        // leaves the older one.
        failed = true;
    } catch (const std::exception& e) {
        ReadFailed(0, e.what());
        failed = true;
    }
    diskPosition_ = position;
    framesSinceWrap_ = -1; // no wrap yet: the first pass may begin at the stop

    // Aligned only when the stream really begins at the played frame, not after a wrap or an
    // end right at its start.
    const bool aligned
        = position == played && (memoryLoopFrames_ > 0 || position < plan.window.stop);
    // The ring holds at least one frame, and SegmentSlots sizes its segment slots from the same
    // count.
    const std::int64_t ringFrames = std::max<std::int64_t>(plan.ringFrames, 1);
    auto stream = std::make_unique<FileInStream>(plan.generation, aligned,
        static_cast<std::size_t>(ringFrames * blockAlign_), SegmentSlots(ringFrames));
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex for the GUI thread's readers of producing_.
        producing_ = stream.get();
    }
    // An older read-ahead that never reached the audio thread goes here.
    unpublished_ = std::move(stream);
    // staging_ holds one chunk, the most WriteChunk writes at a time.
    staging_.resize(static_cast<std::size_t>(kChunkFrames * blockAlign_));
    if (failed) {
        FinishStream(*producing_);
        PublishStream();
    }
}

void TzmDXTransFileInReader::LoadMemoryLoop(std::int64_t start, std::int64_t frames)
{
    if (start == loopStart_ && frames == loopWanted_)
        return;
    // Marked invalid while loading, so a failed seek or read leaves no cache that the next call
    // would trust.
    loopStart_ = -1;
    loopBuffer_.resize(static_cast<std::size_t>(frames * blockAlign_));
    if (const std::int32_t result = SeekFile(start); result != 0)
        throw EAudioReadError(result, "The file cannot be positioned.");
    // Returns fewer frames than asked when the file ends early. loopFrames_ is then the true loop
    // length, and 0 means nothing was read.
    loopFrames_ = ReadFrames(loopBuffer_.data(), frames);
    loopStart_ = start;
    loopWanted_ = frames;
}

std::int64_t TzmDXTransFileInReader::ReadFrames(std::uint8_t* into, std::int64_t frames)
{
    std::int64_t got = 0;
    while (got < frames) {
        // For example, 100 frames at 4 bytes a frame ask for 400 bytes, and the request repeats
        // for whatever is left.
        const auto bytes = static_cast<std::uint32_t>((frames - got) * blockAlign_);
        const std::uint32_t read = ReadFile(into + got * blockAlign_, bytes);
        got += read / static_cast<std::uint32_t>(blockAlign_);
        if (read < static_cast<std::uint32_t>(blockAlign_))
            break; // the end of the file
    }
    return got;
}

bool TzmDXTransFileInReader::FillStream()
{
    FileInStream* s = producing_;
    if (!s || s->finished.load(std::memory_order_relaxed))
        return false;
    bool worked = false;
    try {
        // Writes until a new plan or quit arrives, the stream ends, or room runs out. A pending
        // plan stops filling, so BeginStream takes over promptly.
        while (!planPending_.load(std::memory_order_acquire)
            && !quit_.load(std::memory_order_relaxed)
            && !s->finished.load(std::memory_order_relaxed)) {
            const auto freeFrames = static_cast<std::int64_t>(s->data.FreeSpace()) / blockAlign_;
            // Two segment slots: a run and the end mark after it.
            if (freeFrames == 0 || s->segments.FreeSpace() < 2)
                break;
            WriteChunk(*s, std::min(freeFrames, kChunkFrames));
            worked = true;
            // A new stream is published as soon as its first chunk is in, so the audio thread
            // switches over without waiting for a full ring.
            if (unpublished_)
                PublishStream();
        }
    } catch (const EAudioReadError& e) {
        ReadFailed(e.ErrorCode, e.what());
        // A decoding failure is recorded for Timer1 and ends the stream with its end mark.
        FinishStream(*s);
    } catch (const std::exception& e) {
        ReadFailed(0, e.what());
        FinishStream(*s);
    }
    // A stream that ended without being published inside the loop, as after a failure, is
    // published here.
    if (unpublished_ && s->finished.load(std::memory_order_relaxed))
        PublishStream();
    return worked;
}

void TzmDXTransFileInReader::WriteRun(
    FileInStream& stream, std::int64_t frames, const FileInSegment& segment)
{
    // The frames go into the ring before the segment that describes them.
    stream.data.Write({ staging_.data(), static_cast<std::size_t>(frames * blockAlign_) });
    // The push result is not checked, because FillStream only calls this with at least two slots
    // free.
    stream.segments.TryPush(segment);
}

void TzmDXTransFileInReader::WriteChunk(FileInStream& stream, std::int64_t frames)
{
    const FileInWindow& window = diskPlan_.window;
    if (memoryLoopFrames_ > 0) {
        FileInSegment segment;
        // One segment covers the whole chunk, wraps included; wrapStart and wrapFrames describe
        // the loop, so positions inside the segment can wrap.
        segment.frames = static_cast<std::int32_t>(frames);
        if (loopFrames_ <= 0) {
            // Nothing could be read at the start of the window: the loop is silent.
            FillPcmSilence(
                { staging_.data(), static_cast<std::size_t>(frames * blockAlign_) }, layout_.kind);
            segment.startFrame = window.start;
        } else {
            segment.startFrame = window.start + loopOffset_;
            segment.wrapStart = window.start;
            segment.wrapFrames = static_cast<std::int32_t>(loopFrames_);
            // For example, with 500 loop frames, offset 400 and 300 frames wanted, frames 400 to
            // 499 are copied first. The offset then wraps to 0 and 200 more frames are copied,
            // leaving offset 200.
            for (std::int64_t done = 0; done < frames;) {
                const std::int64_t n = std::min(frames - done, loopFrames_ - loopOffset_);
                std::copy_n(loopBuffer_.data() + loopOffset_ * blockAlign_, n * blockAlign_,
                    staging_.data() + done * blockAlign_);
                done += n;
                loopOffset_ = (loopOffset_ + n) % loopFrames_;
            }
        }
        WriteRun(stream, frames, segment);
        return;
    }

    if (diskPosition_ >= window.stop) {
        ReachedStop(stream);
        return;
    }
    // Never reads past the window stop.
    const std::int64_t wanted = std::min(frames, window.stop - diskPosition_);
    const std::int64_t got = ReadFrames(staging_.data(), wanted);
    if (got > 0) {
        FileInSegment segment;
        segment.startFrame = diskPosition_;
        segment.frames = static_cast<std::int32_t>(got);
        WriteRun(stream, got, segment);
        diskPosition_ += got;
        // Counts only after a first wrap, so ReachedStop can tell a pass that yielded nothing.
        if (framesSinceWrap_ >= 0)
            framesSinceWrap_ += got;
    }
    if (got < wanted)
        diskPosition_ = window.stop; // the file ended early: its end is the window's
    // Reaching the stop within this chunk wraps or ends right away, before the next chunk.
    if (diskPosition_ >= window.stop)
        ReachedStop(stream);
}

void TzmDXTransFileInReader::ReachedStop(FileInStream& stream)
{
    const FileInWindow& window = diskPlan_.window;
    // A window that yields no frame at all would loop without end: it ends instead.
    if (!diskPlan_.looping || framesSinceWrap_ == 0 || window.start >= window.stop) {
        FinishStream(stream);
        return;
    }
    // Looping seeks back to the start. framesSinceWrap_ 0 means that if the next pass also reads
    // nothing, the stream ends.
    if (const std::int32_t result = SeekFile(window.start); result != 0)
        throw EAudioReadError(result, "The file cannot be positioned.");
    diskPosition_ = window.start;
    framesSinceWrap_ = 0;
}

void TzmDXTransFileInReader::FinishStream(FileInStream& stream)
{
    // A stream ends only once. The end mark carries the disk position, and finished is stored
    // after the push, so whoever sees finished also finds the mark.
    if (stream.finished.load(std::memory_order_relaxed))
        return;
    FileInSegment end;
    end.startFrame = diskPosition_;
    end.end = true;
    stream.segments.TryPush(end); // FillStream keeps a slot free for it
    stream.finished.store(true, std::memory_order_release);
}

void TzmDXTransFileInReader::PublishStream()
{
    // Taken before the move empties unpublished_. The published flag is set only once the audio
    // thread can see the stream, which ReadAheadReady relies on.
    FileInStream* s = unpublished_.get();
    // Frees the read-ahead it replaces once no cycle plays from it.
    stream_.Publish(std::move(unpublished_));
    s->published.store(true, std::memory_order_release);
}

// ---- audio thread ---------------------------------------------------------------------------

void TzmDXTransFileInReader::ProcessBlock(int count) noexcept
{
    // Never more frames than block_ holds.
    count = std::clamp(count, 0, blockFrames_);
    const bool gliding
        = owner_.MorphGliding(gain_, kGainTolerance, targetGain_.load(std::memory_order_relaxed));
    // The gliding state and gain are stored atomically for other threads to read.
    gliding_.store(gliding, std::memory_order_relaxed);
    gainSeen_.store(gain_, std::memory_order_relaxed);

    AudioShared<FileInStream>::Reader stream(stream_);
    // The stream is followed even while inactive, so followedGeneration_ advances and Replan stops
    // treating that restart as pending.
    if (stream)
        FollowStream(*stream.get());
    const std::uint64_t word = play_.load(std::memory_order_acquire);
    if (!(word & kPlayingBit) && !gliding)
        return; // inactive: costs nothing

    FillBlock(stream.get(), word, count);
    Convert(count, gliding);
    if (EndReached(word)) {
        // Silent from the next block on; this block kept its fade so the end does not click.
        gain_ = targetGain_.load(std::memory_order_relaxed);
        gliding_.store(false, std::memory_order_relaxed);
        gainSeen_.store(gain_, std::memory_order_relaxed);
    }
}

void TzmDXTransFileInReader::FollowStream(const FileInStream& stream) noexcept
{
    // A new generation resets the segment state, and an aligned stream skips ahead to where this
    // thread has already played.
    if (stream.generation == followed_)
        return;
    followed_ = stream.generation;
    followedGeneration_.store(followed_, std::memory_order_release);
    segment_ = {};
    segmentDone_ = 0;
    segmentLeft_ = 0;
    endHandled_ = false;
    skipTo_ = stream.alignToPlayPosition ? audioPosition_ : -1;
}

int TzmDXTransFileInReader::FillBlock(
    const FileInStream* stream, std::uint64_t word, int count) noexcept
{
    const std::uint64_t wanted = word >> kGenerationShift;
    // While a restart is posted but its stream has not arrived, the old stream is not played and
    // the block stays silent.
    const bool waitingForRestart = (word & kRestartBit) && followed_ != wanted;
    int filled = 0;
    bool consumed = false;
    if (stream && !waitingForRestart) {
        while (filled < count) {
            if (segmentLeft_ == 0) {
                if (segment_.end)
                    break;
                FileInSegment next;
                if (!stream->segments.TryPop(next)) {
                    // Missing frames are counted only for the stream of the wanted generation.
                    if (followed_ == wanted)
                        missedFrames_.fetch_add(count - filled, std::memory_order_relaxed);
                    break;
                }
                // Skipping ahead goes on only through frames that follow each other.
                if (skipTo_ >= 0 && segment_.frames > 0
                    && next.FrameAt(0) != segment_.FrameAt(segmentDone_))
                    skipTo_ = -1;
                segment_ = next;
                segmentDone_ = 0;
                segmentLeft_ = next.frames;
                continue;
            }
            if (skipTo_ >= 0) {
                SkipToPlayPosition(*stream);
                consumed = true;
                continue;
            }
            const int n = static_cast<int>(std::min<std::int64_t>(segmentLeft_, count - filled));
            stream->data.Read({ block_.data() + static_cast<std::size_t>(filled) * blockAlign_,
                static_cast<std::size_t>(n) * blockAlign_ });
            segmentDone_ += n;
            segmentLeft_ -= n;
            filled += n;
            consumed = true;
        }
    }
    // Only a block that consumed frames moves the play position that the disk thread continues
    // from.
    if (consumed) {
        audioPosition_ = segment_.FrameAt(segmentDone_);
        playPosition_.store(audioPosition_, std::memory_order_relaxed);
    }
    FillPcmSilence({ block_.data() + static_cast<std::size_t>(filled) * blockAlign_,
                       static_cast<std::size_t>(count - filled) * blockAlign_ },
        layout_.kind);
    return filled;
}

void TzmDXTransFileInReader::SkipToPlayPosition(const FileInStream& stream) noexcept
{
    const std::int64_t position = segment_.FrameAt(segmentDone_);
    const std::int64_t distance = skipTo_ - position;
    // In a looping segment only the frames before its wrap can be skipped, since a skip past the
    // wrap would not land on the target frame.
    const std::int64_t linearLeft = segment_.wrapFrames > 0
        ? std::min(segmentLeft_, segment_.wrapStart + segment_.wrapFrames - position)
        : segmentLeft_;
    const auto capacity = static_cast<std::int64_t>(stream.data.Capacity()) / blockAlign_;
    // Gives up when the target is behind, farther away than the ring holds, or at or beyond the
    // wrap.
    if (distance <= 0 || distance > capacity
        || (segment_.wrapFrames > 0 && distance >= linearLeft)) {
        skipTo_ = -1;
        return;
    }
    // Dropped through the block buffer, which holds nothing of this block yet.
    std::int64_t drop = std::min(distance, linearLeft);
    segmentDone_ += drop;
    segmentLeft_ -= drop;
    while (drop > 0) {
        // Read in pieces of at most one block, since block_ holds one block.
        const std::int64_t n = std::min<std::int64_t>(drop, std::max(blockFrames_, 1));
        stream.data.Read({ block_.data(), static_cast<std::size_t>(n * blockAlign_) });
        drop -= n;
    }
    // For example, at frame 1000 with target 1300 and 200 frames left in a plain segment, 200
    // frames are dropped. Skipping then goes on into the next segment if it follows on.
    if (distance <= linearLeft)
        skipTo_ = -1;
}

bool TzmDXTransFileInReader::EndReached(std::uint64_t word) noexcept
{
    // Acts once per end mark, after the last segment is consumed.
    if (!segment_.end || segmentLeft_ > 0 || endHandled_)
        return false;
    endHandled_ = true;
    if (followed_ != word >> kGenerationShift)
        return false; // a newer request is on its way: it decides
    // Stops the request that ended; a newer one the GUI made meanwhile stays as it is.
    std::uint64_t current = play_.load(std::memory_order_acquire);
    // Clears the playing bit only while play_ still holds this generation and plays, retrying a
    // failed exchange.
    while ((current >> kGenerationShift) == followed_ && (current & kPlayingBit)) {
        if (play_.compare_exchange_weak(current, current & ~kPlayingBit, std::memory_order_acq_rel))
            break;
    }
    // True if no newer generation replaced the ended one meanwhile.
    return (current >> kGenerationShift) == followed_;
}

void TzmDXTransFileInReader::Convert(int count, bool gliding) noexcept
{
    if (channels_ <= 0 || count <= 0)
        return;
    const std::int32_t* gains = nullptr;
    if (gliding) {
        const double target = targetGain_.load(std::memory_order_relaxed);
        // Per-frame gains are computed only while gliding; otherwise gains stays null.
        for (int i = 0; i < count; ++i) {
            owner_.GlideEvery64(gain_, target);
            gains_[static_cast<std::size_t>(i)] = RoundToInt(gain_);
        }
        gains = gains_.data();
    }
    for (TzmDXTransChannel* channel : owner_.Channels()) {
        const int fileChannel = channel->zmDXChannel();
        // A channel output numbered beyond the file's channels gets nothing, and each output is
        // filled only up to its own buffer size.
        if (fileChannel >= channels_)
            continue;
        const int n = std::min(count, channel->AllocatedSamples());
        AddPcmChannel(block_.data(), layout_, fileChannel,
            { channel->Buffer(), static_cast<std::size_t>(n) }, gains);
    }
    // The main output carries the play channel, added with the same gains.
    AddPcmChannel(block_.data(), layout_, PlayChannel(),
        { owner_.Buffer(), static_cast<std::size_t>(count) }, gains);
}

} // namespace nd
