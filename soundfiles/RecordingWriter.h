// The two sides of a running recording. The producer (the audio thread in real time, the GUI
// timer tick off line) interleaves the blocks of its inputs into a ring; the writer thread
// ("nd-writer") takes the frames out, converts and writes them to the target, and on Stop
// drains the ring and finishes the file itself, so a stop in the middle of a write neither
// tears a frame nor leaves a header unwritten. A recording ends by itself, keeping a valid
// file, when it reaches its frame limit, when the ring overflows or when a write fails; the
// producer then takes nothing more and the owner finishes it at its next tick.
// Thread: construction, Start, Stop and the results on the GUI thread (may allocate, Stop waits
// for the writer); Push and BlockTable on exactly one producer thread at a time (lock-free, no
// allocation, no waiting unless asked to).
#pragma once

#include "engine/SpscRing.h"
#include "soundfiles/RecordingTarget.h"

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace nd {

enum class RecordingEnd : std::uint8_t {
    None,
    LimitReached, // the frame limit of the target was reached
    Overflow, // the writer fell behind and the ring was full
    WriteFailed, // the file refused a write
};

class RecordingWriter {
public:
    // channels >= 1; the ring holds ringFrames frames; at most frameLimit more frames are taken.
    // Throws std::bad_alloc.
    RecordingWriter(std::unique_ptr<RecordingTarget> target, int channels, int ringFrames,
        std::int64_t frameLimit);
    // Stops when still running.
    ~RecordingWriter();
    RecordingWriter(const RecordingWriter&) = delete;
    RecordingWriter& operator=(const RecordingWriter&) = delete;

    // Launches the writer thread; throws std::system_error when it cannot.
    void Start();

    int Channels() const { return channels_; }
    // Producer: room for one block pointer per channel.
    const std::int32_t** BlockTable() noexcept { return blockTable_.get(); }
    // Producer: takes frames frames of the blocks in BlockTable (a null block is silence),
    // interleaved, up to the frame limit. Without room in the ring the recording ends with
    // Overflow, unless waitForRoom lets a producer that may block (the timer tick) wait for the
    // writer. Answers the frames taken.
    int Push(int frames, bool waitForRoom) noexcept;
    // Frames taken by Push so far.
    std::int64_t Produced() const { return produced_.load(std::memory_order_relaxed); }
    RecordingEnd Ended() const { return ended_.load(std::memory_order_acquire); }

    // Called once the producer has stopped for good: the writer drains the ring, finishes the
    // target and ends. Answers 0 or the wave error code of the first failure.
    std::uint32_t Stop();
    // After Stop: the frames the file holds.
    std::int64_t FileFrames() const { return fileFrames_; }

private:
    void Run() noexcept;
    void End(RecordingEnd reason) noexcept;
    bool WaitForRoom(std::size_t samples) noexcept;

    std::unique_ptr<RecordingTarget> target_;
    const int channels_;
    const int chunkFrames_;
    SpscRing<std::int32_t> ring_;
    std::unique_ptr<const std::int32_t*[]> blockTable_;
    std::unique_ptr<std::int32_t[]> pushScratch_; // producer: one chunk, interleaved
    std::unique_ptr<std::int32_t[]> writeScratch_; // writer: one chunk read from the ring
    const std::int64_t frameLimit_;

    std::atomic<std::int64_t> produced_ { 0 };
    std::atomic<RecordingEnd> ended_ { RecordingEnd::None };
    std::atomic<bool> stop_ { false };
    std::atomic<std::uint32_t> writeError_ { 0 };
    std::mutex wakeMutex_; // writer side only: the GUI wakes it, the audio thread never does
    std::condition_variable wake_;
    std::thread thread_;
    std::int64_t fileFrames_ = 0;
    std::uint32_t finishError_ = 0;
    bool stopped_ = false;
};

} // namespace nd
