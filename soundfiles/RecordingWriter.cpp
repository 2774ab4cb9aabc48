/*
 * The recording hand-off has one producer and one consumer. Push copies the producer's per-channel
 * blocks into one interleaved chunk and writes it into the lock-free ring. Run, on the writer
 * thread, reads chunks out and gives them to the target. End keeps only the first reason a take
 * stops. Stop raises stop_ under wakeMutex_, wakes the writer and joins it; the writer drains the
 * ring and then finishes the target. Without Start, Stop finishes the target itself.
 */
#include "soundfiles/RecordingWriter.h"

#include "engine/ThreadName.h"
#include "soundfiles/WaveErrors.h"

#include <algorithm>
#include <chrono>

namespace nd {
namespace {

    // The writer looks at the ring at least this often; the audio thread never wakes it.
    constexpr std::chrono::milliseconds kWriterPoll { 2 };
    // A waiting producer looks again after this long.
    constexpr std::chrono::microseconds kProducerPoll { 200 };

} // namespace

RecordingWriter::RecordingWriter(
    std::unique_ptr<RecordingTarget> target, int channels, int ringFrames, std::int64_t frameLimit)
    : target_(std::move(target))
    , channels_(std::max(channels, 1))
    , chunkFrames_(target_->MaxFramesPerWrite())
    , ring_(static_cast<std::size_t>(std::max(ringFrames, chunkFrames_)) * channels_)
    , blockTable_(std::make_unique<const std::int32_t*[]>(static_cast<std::size_t>(channels_)))
    , pushScratch_(
          std::make_unique<std::int32_t[]>(static_cast<std::size_t>(chunkFrames_) * channels_))
    , writeScratch_(
          std::make_unique<std::int32_t[]>(static_cast<std::size_t>(chunkFrames_) * channels_))
    , frameLimit_(std::max<std::int64_t>(frameLimit, 0))
{
}

RecordingWriter::~RecordingWriter() { Stop(); }

void RecordingWriter::Start()
{
    thread_ = std::thread([this] {
        SetCurrentThreadName("nd-writer");
        Run();
    });
}

void RecordingWriter::End(RecordingEnd reason) noexcept
{
    RecordingEnd none = RecordingEnd::None;
    // The exchange succeeds only from None, so a later Overflow cannot replace an earlier
    // LimitReached.
    ended_.compare_exchange_strong(none, reason, std::memory_order_acq_rel);
}

bool RecordingWriter::WaitForRoom(std::size_t samples) noexcept
{
    while (ring_.FreeSpace() < samples) {
        // It gives up once the take has ended or no writer thread exists, since nothing would then
        // empty the ring.
        if (Ended() != RecordingEnd::None || !thread_.joinable())
            return false;
        // This wakes the writer now rather than after its 2 ms poll.
        wake_.notify_one();
        std::this_thread::sleep_for(kProducerPoll);
    }
    return true;
}

int RecordingWriter::Push(int frames, bool waitForRoom) noexcept
{
    if (frames <= 0 || Ended() != RecordingEnd::None)
        return 0;
    const std::int64_t produced = produced_.load(std::memory_order_relaxed);
    // The count is cut to what the limit still allows: limit 1000, produced 900 and frames 256
    // give total 100.
    const int total = static_cast<int>(std::min<std::int64_t>(frames, frameLimit_ - produced));
    int done = 0;
    while (done < total) {
        const int n = std::min(chunkFrames_, total - done);
        const std::size_t samples = static_cast<std::size_t>(n) * channels_;
        // Chunks already written stay counted when the take ends here.
        if (ring_.FreeSpace() < samples && !(waitForRoom && WaitForRoom(samples))) {
            End(RecordingEnd::Overflow);
            break;
        }
        std::int32_t* out = pushScratch_.get();
        for (int f = done; f < done + n; ++f)
            for (int c = 0; c < channels_; ++c)
                *out++ = blockTable_[c] ? blockTable_[c][f] : 0;
        ring_.Write({ pushScratch_.get(), samples });
        done += n;
    }
    // Relaxed order is enough because only the producer stores produced_.
    produced_.store(produced + done, std::memory_order_relaxed);
    // Once the limit is reached the take has ended, and later Pushes return 0 at once.
    if (produced + done >= frameLimit_)
        End(RecordingEnd::LimitReached);
    return done;
}

void RecordingWriter::Run() noexcept
{
    const std::size_t chunkSamples = static_cast<std::size_t>(chunkFrames_) * channels_;
    for (;;) {
        // Read before looking at the ring: whatever was pushed before the stop is drained.
        const bool stopping = stop_.load(std::memory_order_acquire);
        const std::size_t n = ring_.Read({ writeScratch_.get(), chunkSamples });
        if (n > 0) {
            // After a failure, chunks are still read and dropped so that the ring keeps emptying
            // until the stop.
            if (writeError_.load(std::memory_order_relaxed) == 0) {
                try {
                    target_->Write(writeScratch_.get(), static_cast<int>(n) / channels_);
                } catch (...) {
                    // The frames written so far stay; the rest of the take is dropped.
                    writeError_.store(kWaveErrorWriteFailed, std::memory_order_relaxed);
                    End(RecordingEnd::WriteFailed);
                }
            }
            continue;
        }
        if (stopping)
            break;
        std::unique_lock lock(wakeMutex_);
        // Stop stores stop_ under the same mutex before notifying, so the predicate cannot miss
        // it. Otherwise the writer wakes every 2 ms to look at the ring.
        wake_.wait_for(lock, kWriterPoll, [this] { return stop_.load(std::memory_order_acquire); });
    }
    // Stop reads these only after the join.
    finishError_ = target_->Finish();
    fileFrames_ = target_->Frames();
}

std::uint32_t RecordingWriter::Stop()
{
    // stopped_ makes a second call, such as the one from the destructor, only report the results.
    if (!stopped_) {
        stopped_ = true;
        {
            std::lock_guard lock(wakeMutex_);
            stop_.store(true, std::memory_order_release);
        }
        wake_.notify_one();
        if (thread_.joinable()) {
            thread_.join();
        } else {
            finishError_ = target_->Finish();
            fileFrames_ = target_->Frames();
        }
    }
    const std::uint32_t writeError = writeError_.load(std::memory_order_relaxed);
    // A write error takes precedence over an error from Finish.
    return writeError ? writeError : finishError_;
}

} // namespace nd
