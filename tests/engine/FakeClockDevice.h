// A device for cycle tests: its clock advances by fixed steps per reading, so the measured load
// is whatever the test asks for; capture channel c delivers the value c + 1 in every sample.
// Thread: test thread.
#pragma once

#include "engine/TzmDXDSPCustom.h"
#include "support/SteppedLoadClock.h"

#include <array>
#include <vector>

namespace nd::test {

class FakeClockDevice : public SteppedLoadClock<TzmDXDSPCustom> {
public:
    using SteppedLoadClock::SteppedLoadClock;

    bool GetzmDXDSPOn() const override { return running; }
    void SetzmDXDSPOn(bool on) override
    {
        if (on == running)
            return;
        running = on;
        RunningStateReached(on);
    }
    TDXSampleRate GetzmDXSampleRate() const override { return rate; }
    void SetzmDXSampleRate(TDXSampleRate r) override
    {
        rate = r;
        PropagateFormat();
    }
    TDXSampleCount GetzmDXSampleCountDSP() const override { return size; }
    void SetzmDXSampleCountDSP(TDXSampleCount s) override
    {
        size = s;
        PropagateFormat();
    }
    void ReadInput(std::int32_t* buffer, int count, bool& delivered, int channel) override
    {
        delivered = channel < captureChannels;
        for (int i = 0; delivered && i < count; ++i)
            buffer[i] = channel + 1;
    }

    // One cycle; blocks[channel] receives what that channel delivered (empty when nothing).
    bool Cycle(int channels, bool overloadOnSkip = true)
    {
        blocks.assign(static_cast<std::size_t>(channels), {});
        return RunCycle(
            size, channels, overloadOnSkip, [this](int channel, const std::int32_t* b, int n) {
                blocks[static_cast<std::size_t>(channel)].assign(b, b + n);
            });
    }

    bool running = false;
    TDXSampleRate rate = 48000;
    TDXSampleCount size = 32;
    int captureChannels = 1;
    std::vector<std::vector<std::int32_t>> blocks;
};

} // namespace nd::test
