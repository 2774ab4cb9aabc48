// TzmDXTransFileInReader: one opened file of a file player (TzmDXTransFileIn). It holds the
// played window, loop, channel and play state, reads the file ahead on its own disk thread
// ("nd-disk") into a ring that follows the window and the loop, and on the audio thread adds the
// frames it finds there to the player's outputs, fading in and out over the morph time. For an
// offline render, which waits for no clock, the reader can go without its disk thread: then
// FillReadAhead does the disk thread's work on the calling thread, between the render's chunks.
// Thread: the setters, Start, StopDiskThread, Shutdown, FillReadAhead, AllocateBuffers and the
// queries on the GUI thread (may allocate; StopDiskThread and Shutdown wait for the disk thread;
// FillReadAhead reads the file); ProcessBlock on the audio thread (lock-free, no allocation, no
// file I/O). The decoder is used by the disk thread while it runs, else by FillReadAhead.
#pragma once

#include "engine/AudioShared.h"
#include "engine/PropertyTypes.h"
#include "soundfiles/FileInStream.h"
#include "soundfiles/FileInWindow.h"
#include "soundfiles/PcmFrames.h"
#include "soundfiles/TzmDXAudioFileReader.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace nd {

class TzmDXTransFileIn;

// How long the read-ahead reaches: at least this many blocks and this many seconds.
inline constexpr std::int64_t kReadAheadBlocks = 4;
inline constexpr double kReadAheadSeconds = 0.25;
// The frames a reader's read-ahead holds at a rate and block size: the most a render may play
// between two calls of FillReadAhead without a gap.
std::int64_t ReadAheadFramesFor(int rate, int blockFrames);
// Gain of a fully faded-in reader (10 fractional bits).
inline constexpr double kFileInUnityGain = 1024.0;

class TzmDXTransFileInReader : public TzmDXAudioFileReader {
public:
    // Opens the file (raises EAudioReadError when the decoder refuses it); stopped, channel 0,
    // an empty window and silent until the player sets it up and starts it.
    TzmDXTransFileInReader(const std::string& fileName, TzmDXTransFileIn& owner);
    ~TzmDXTransFileInReader() override;

    TzmDXTransFileIn& Owner() const { return owner_; }

    TDXChannel PlayChannel() const { return playChannel_.load(std::memory_order_relaxed); }
    std::int64_t StartFrame() const { return window_.start; }
    std::int64_t StopFrame() const { return window_.stop; }
    bool Looping() const { return looping_; }
    bool Playing() const { return (play_.load(std::memory_order_acquire) & kPlayingBit) != 0; }
    bool Retiring() const { return retiring_; }
    // Whether the gain is still on its way to its target (a fade in or out sounds).
    bool Gliding() const { return gliding_.load(std::memory_order_relaxed); }
    // Playing, or a fade the audio thread has not finished (or not yet begun): the reader
    // sounds.
    bool Active() const
    {
        return Playing() || Gliding()
            || gainSeen_.load(std::memory_order_relaxed)
            != targetGain_.load(std::memory_order_relaxed);
    }
    // The file frame played next.
    std::int64_t PlayedFrames() const { return playPosition_.load(std::memory_order_relaxed); }

    // Each setter brackets its change with the owner's BeforeChange/AfterChange and does nothing
    // when the value is unchanged.
    // Limited to the file's channels (0 for a file without channels).
    void SetPlayChannel(int channel);
    // The window rules of FileInWindow.h, with the owner's loop lock.
    void SetStartFrame(std::int64_t frame);
    void SetStopFrame(std::int64_t frame);
    // Switching the loop off also clears the owner's loop lock.
    void SetLooping(bool on);
    // On: fades in, from the start of the window unless a fade-out is still under way (then it
    // fades back in where it is). Off: fades out where it is.
    void SetPlaying(bool on);
    // Once only: a newer reader replaced this one; it fades out.
    void Retire();
    // Takes the channel, window and loop of another reader of the same player as they are.
    void CopySettings(const TzmDXTransFileInReader& other);

    // Sizes the block buffers to the owner's block. Only before Start or while the owner does
    // not run: the audio thread uses them.
    void AllocateBuffers();
    // The owner's loop buffer size changed: short loops move into or out of memory.
    void UpdateLoopBuffer();
    // Starts the disk thread. Call once the reader is fully built.
    void Start();
    // Stops and joins the disk thread and keeps the read-ahead: FillReadAhead goes on with it.
    void StopDiskThread();
    // Stops and joins the disk thread and ends all reading; idempotent. A class that overrides
    // ReadFile or SeekFile calls it in its own destructor.
    void Shutdown();
    // Without a running disk thread: takes up the newest play request and reads ahead on the
    // calling thread until the ring is full or the window has ended, so that ReadAheadReady
    // holds on return. Does nothing while the disk thread runs or after Shutdown.
    void FillReadAhead();

    // Whether the read-ahead of the current play request is complete: its ring is full, or holds
    // everything up to the end of the window. Always true before the first play.
    bool ReadAheadReady() const;
    // Frames the ring can hold in the current read-ahead (0 before the first play).
    std::int64_t ReadAheadFrames() const;
    // Frames the audio thread found missing while it played (the disk did not keep up).
    std::int64_t MissedFrames() const { return missedFrames_.load(std::memory_order_relaxed); }
    // A failure of the disk thread's decoding since the last call: its code and text.
    bool TakeReadError(std::int32_t& code, std::string& text);

    // Adds count frames to the owner's buffer and its channels' buffers.
    void ProcessBlock(int count) noexcept;

protected:
    // The disk thread's access to the decoder.
    virtual std::uint32_t ReadFile(void* buffer, std::uint32_t byteCount);
    virtual std::int32_t SeekFile(std::int64_t frame);

private:
    // The play word: generation << 2 | restart << 1 | playing. The generation counts the read
    // requests; restart means the request begins the window anew, so nothing of an older
    // read-ahead may sound while it is on its way.
    static constexpr std::uint64_t kPlayingBit = 1;
    static constexpr std::uint64_t kRestartBit = 2;
    static constexpr int kGenerationShift = 2;

    enum class PlanKind {
        Restart, // from the start of the window
        Continue, // from where playback is; a position before the start goes to the start
        KeepInWindow, // from where playback is while it lies in the window, else the start
    };
    struct Plan {
        std::uint64_t generation = 0;
        PlanKind kind = PlanKind::Restart;
        FileInWindow window;
        bool looping = false;
        std::int64_t loopBufferFrames = 0;
        std::int64_t ringFrames = 0;
    };

    // GUI thread.
    std::int64_t RingFrames() const;
    void Replan(PlanKind kind, bool playing);
    // After a change of the window or loop: a new read request when the reader was ever played.
    void ReplanWindow(PlanKind kind);

    // Disk thread (or FillReadAhead's caller).
    void DiskLoop();
    void JoinDiskThread();
    // Under mutex_: the newest play request, once.
    std::optional<Plan> TakePlan();
    void BeginStream(const Plan& plan);
    bool FillStream();
    void WriteChunk(FileInStream& stream, std::int64_t frames);
    void WriteRun(FileInStream& stream, std::int64_t frames, const FileInSegment& segment);
    void ReachedStop(FileInStream& stream);
    void FinishStream(FileInStream& stream);
    void PublishStream();
    void LoadMemoryLoop(std::int64_t start, std::int64_t frames);
    std::int64_t ReadFrames(std::uint8_t* into, std::int64_t frames);
    void ReadFailed(std::int32_t code, const std::string& text);

    // Audio thread.
    void FollowStream(const FileInStream& stream) noexcept;
    int FillBlock(const FileInStream* stream, std::uint64_t word, int count) noexcept;
    void SkipToPlayPosition(const FileInStream& stream) noexcept;
    bool EndReached(std::uint64_t word) noexcept;
    void Convert(int count, bool gliding) noexcept;

    TzmDXTransFileIn& owner_;
    const int channels_;
    const int blockAlign_;
    const PcmFrameLayout layout_;

    // Set on the GUI thread, read by the others.
    std::atomic<TDXChannel> playChannel_ { 0 };
    std::atomic<std::uint64_t> play_ { 0 };
    std::atomic<double> targetGain_ { 0.0 };
    FileInWindow window_; // GUI only
    bool looping_ = false; // GUI only
    bool retiring_ = false; // GUI only
    std::uint64_t lastGeneration_ = 0; // GUI only

    // Set on the audio thread, read by the others.
    std::atomic<bool> gliding_ { false };
    std::atomic<double> gainSeen_ { 0.0 }; // the gain at the start of the last block
    std::atomic<std::int64_t> playPosition_ { 0 };
    std::atomic<std::uint64_t> followedGeneration_ { 0 };
    std::atomic<std::int64_t> missedFrames_ { 0 };

    // Audio thread only (sized on the GUI thread while the audio thread does not use them).
    double gain_ = 0.0;
    int blockFrames_ = 0;
    std::vector<std::uint8_t> block_;
    std::vector<std::int32_t> gains_;
    std::uint64_t followed_ = 0; // generation of the read-ahead being played
    FileInSegment segment_; // the run being played
    std::int64_t segmentDone_ = 0; // its frames played
    std::int64_t segmentLeft_ = 0; // its frames still to play
    bool endHandled_ = false;
    std::int64_t skipTo_ = -1; // frame to skip ahead to after a switch; -1 = none
    std::int64_t audioPosition_ = 0;

    // The read-ahead the audio thread plays; the disk thread publishes each new one.
    AudioShared<FileInStream> stream_;

    // Between the GUI and the disk thread.
    mutable std::mutex mutex_;
    std::condition_variable wake_;
    Plan plan_; // under mutex_
    std::atomic<bool> planPending_ { false };
    std::atomic<bool> quit_ { false };
    FileInStream* producing_ = nullptr; // the newest read-ahead; changed under mutex_
    bool readFailed_ = false; // under mutex_
    std::int32_t readErrorCode_ = 0; // under mutex_
    std::string readErrorText_; // under mutex_
    std::thread disk_;

    // Disk thread only (FillReadAhead's caller while no disk thread runs).
    Plan diskPlan_;
    std::unique_ptr<FileInStream> unpublished_; // built, not yet visible to the audio thread
    std::int64_t memoryLoopFrames_ = 0; // frames the window asks for in memory; 0 = streaming
    std::int64_t diskPosition_ = 0; // file frame read next
    std::int64_t framesSinceWrap_ = -1; // frames read since the last wrap; -1 = none yet
    std::int64_t loopOffset_ = 0; // next frame of the memory loop
    std::vector<std::uint8_t> staging_;
    std::vector<std::uint8_t> loopBuffer_;
    std::int64_t loopStart_ = -1; // window start the memory loop holds; -1 = none
    std::int64_t loopWanted_ = 0; // frames it was asked for
    std::int64_t loopFrames_ = 0; // frames it holds
};

} // namespace nd
