// A scripted stand-in for the PCM interface: the test moves each stream's hardware position by
// hand, queues errors, and reads back every frame the device wrote.
// Thread: test thread (or the device's poll thread while the test thread waits).
#pragma once

#include "platform/alsa/PcmBackend.h"

#include <atomic>
#include <cerrno>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace nd::test {

// What one opened PCM did; outlives the stream, so a test can look after the device closed it.
struct FakePcmState {
    std::string name;
    PcmDirection direction = PcmDirection::Playback;
    int rate = 0;
    std::int64_t ring = 0;
    bool running = false;
    bool closed = false;
    // Playback: free frames; capture: frames waiting to be read.
    std::int64_t avail = 0;
    std::deque<int> availErrors; // returned by the next Avail calls, one each
    // Returned by every Avail from when it is set; the only field a running poll thread may see
    // change.
    std::atomic<int> vanished { 0 };
    std::deque<int> resumeResults;
    std::vector<std::int16_t> written; // every frame written, interleaved
    std::int64_t captureFrame = 0; // capture: the next frame produced is numbered this
    int prepares = 0, starts = 0, resumes = 0, drops = 0;
    std::int64_t forwarded = 0;

    // The hardware moves by frames: plays them, or captures them.
    void Advance(std::int64_t frames) { avail += frames; }
    // Captured frame n holds left 1000 + n and right -(1000 + n) (wrapping in 16 bits).
    static std::int16_t CaptureSample(std::int64_t frame, int side)
    {
        const auto v = static_cast<std::int16_t>(1000 + frame % 20000);
        return side == 0 ? v : static_cast<std::int16_t>(-v);
    }
    std::int16_t WrittenSample(std::int64_t frame, int side) const
    {
        return written.at(static_cast<std::size_t>(frame * 2 + side));
    }
};

class FakePcmStream : public PcmStream {
public:
    explicit FakePcmStream(std::shared_ptr<FakePcmState> s)
        : s_(std::move(s))
    {
    }
    ~FakePcmStream() override { s_->closed = true; }

    std::int64_t Avail() noexcept override
    {
        if (const int e = s_->vanished.load())
            return e;
        if (!s_->availErrors.empty()) {
            const int e = s_->availErrors.front();
            s_->availErrors.pop_front();
            return e;
        }
        return s_->avail;
    }
    std::int64_t Write(const std::int16_t* frames, std::int64_t count) noexcept override
    {
        const std::int64_t n = std::min(count, s_->avail);
        if (n <= 0)
            return -EAGAIN;
        s_->written.insert(s_->written.end(), frames, frames + n * 2);
        s_->avail -= n;
        return n;
    }
    std::int64_t Read(std::int16_t* frames, std::int64_t count) noexcept override
    {
        const std::int64_t n = std::min(count, s_->avail);
        if (n <= 0)
            return -EAGAIN;
        for (std::int64_t i = 0; i < n; ++i) {
            frames[2 * i] = FakePcmState::CaptureSample(s_->captureFrame, 0);
            frames[2 * i + 1] = FakePcmState::CaptureSample(s_->captureFrame, 1);
            ++s_->captureFrame;
        }
        s_->avail -= n;
        return n;
    }
    std::int64_t Forward(std::int64_t count) noexcept override
    {
        const std::int64_t n = std::min(count, s_->avail);
        s_->avail -= n;
        s_->captureFrame += n;
        s_->forwarded += n;
        return n;
    }
    int Prepare() noexcept override
    {
        ++s_->prepares;
        s_->running = false;
        s_->avail = s_->direction == PcmDirection::Playback ? s_->ring : 0;
        return 0;
    }
    int Start() noexcept override
    {
        ++s_->starts;
        s_->running = true;
        return 0;
    }
    int Resume() noexcept override
    {
        ++s_->resumes;
        if (s_->resumeResults.empty())
            return 0;
        const int r = s_->resumeResults.front();
        s_->resumeResults.pop_front();
        return r;
    }
    int Drop() noexcept override
    {
        ++s_->drops;
        s_->running = false;
        return 0;
    }
    int Rate() const noexcept override { return s_->rate; }
    std::int64_t RingFrames() const noexcept override { return s_->ring; }

private:
    std::shared_ptr<FakePcmState> s_;
};

class FakePcmBackend : public PcmBackend {
public:
    std::vector<PcmDeviceEntry> outputs { { "default", "Default", true },
        { "cardA", "Card A", false }, { "cardB", "Card B", false } };
    std::vector<PcmDeviceEntry> inputs { { "default", "Default", true },
        { "micA", "Mic A", false } };
    // Rings are granted this size whatever was asked (0: as asked); rates likewise.
    std::int64_t grantedRing = 0;
    int grantedRate = 0;
    // Opening this name fails at this step.
    std::string failName;
    PcmOpenFailure failure { PcmOpenStep::Format, -EINVAL, {} };
    std::map<std::string, std::shared_ptr<FakePcmState>> opened; // by direction prefix + name
    int opens = 0;

    std::vector<PcmDeviceEntry> ListDevices(PcmDirection d) override
    {
        return d == PcmDirection::Playback ? outputs : inputs;
    }
    std::unique_ptr<PcmStream> Open(const std::string& name, PcmDirection d,
        const PcmRequest& request, PcmOpenFailure& f) override
    {
        ++opens;
        if (name == failName) {
            f = failure;
            return nullptr;
        }
        auto s = std::make_shared<FakePcmState>();
        s->name = name;
        s->direction = d;
        s->rate = grantedRate ? grantedRate : request.rate;
        s->ring = grantedRing ? grantedRing : request.ringFrames;
        s->avail = d == PcmDirection::Playback ? s->ring : 0;
        opened[Key(name, d)] = s;
        return std::make_unique<FakePcmStream>(s);
    }
    int MaxChannels(const std::string& name, PcmDirection d) override
    {
        if (name == failName)
            return -ENOENT;
        return d == PcmDirection::Capture && name == "micA" ? 4 : 2;
    }
    std::string ErrorText(int error) const override { return std::strerror(-error); }

    FakePcmState& Out(const std::string& name)
    {
        return *opened.at(Key(name, PcmDirection::Playback));
    }
    FakePcmState& In(const std::string& name)
    {
        return *opened.at(Key(name, PcmDirection::Capture));
    }

private:
    static std::string Key(const std::string& name, PcmDirection d)
    {
        return (d == PcmDirection::Playback ? "out:" : "in:") + name;
    }
};

} // namespace nd::test
