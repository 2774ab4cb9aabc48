// EnvelopeFollower: the arithmetic of the envelope follower node: an exponential attack from 1.0
// capped at the running peak of its inputs, a hold after each rise, an exponential decay, and the
// envelope scaled (or its reciprocal) as a control signal.
// Thread: audio; lock-free, no allocation.
#pragma once

#include "nodes/SampleMagnitude.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <span>

namespace nd {

struct EnvelopeSettings {
    std::int32_t attackSamples = 16; // A: rise by 1 + 1/A per sample
    std::int32_t holdSamples = 16; // H: samples held after the last rise
    std::int32_t decaySamples = 16; // D: fall by 1 + 1/D per sample
    bool invert = false; // output the reciprocal
    std::int32_t offsetLevel = 32767; // scale of the output
    std::int32_t db0Level = 32767; // the numerator of the reciprocal
};

class EnvelopeFollower {
public:
    // The smallest constant the follower works with; smaller ones are taken as this.
    static constexpr std::int32_t kMinCount = 16;

    void Reset() noexcept
    {
        envelope_ = 0.0;
        holdCounter_ = 0;
        runningPeak_ = 0;
    }
    double Envelope() const noexcept { return envelope_; }

    // One output sample per index of out; each index takes the magnitudes of that index of every
    // block in inputs (each block holds at least out.size() samples).
    void Process(std::span<const std::int32_t* const> inputs, std::span<std::int32_t> out,
        const EnvelopeSettings& s) noexcept
    {
        const double rise = 1.0 / std::max(s.attackSamples, kMinCount) + 1.0;
        const double fall = 1.0 / std::max(s.decaySamples, kMinCount) + 1.0;
        const std::int64_t hold = std::max(s.holdSamples, 0);
        double e = envelope_;
        for (std::size_t i = 0; i < out.size(); ++i) {
            for (const std::int32_t* block : inputs)
                runningPeak_ = std::max(runningPeak_, SampleMagnitude(block[i]));
            if (runningPeak_ > e) {
                e = e >= 1.0 ? std::min<double>(runningPeak_, e * rise) : 1.0;
                holdCounter_ = hold;
            }
            if (holdCounter_ == 0) {
                e = e / fall;
                runningPeak_ = 0;
            }
            if (holdCounter_ > 0)
                --holdCounter_;
            out[i] = OutputSample(e, s);
        }
        envelope_ = e;
    }

    // The output for envelope e: Round(e) scaled by offset / 32768, or the 0 dB level divided by
    // it when inverted; in 64 bits, truncated toward zero, kept in the int32 range.
    static std::int32_t OutputSample(double e, const EnvelopeSettings& s) noexcept
    {
        const auto r = static_cast<std::int64_t>(std::nearbyint(e));
        const std::int64_t offset = s.offsetLevel;
        std::int64_t v;
        if (!s.invert)
            v = r * offset / 32768;
        else if (r > 0)
            v = (std::int64_t { s.db0Level } / r) * offset / 32768;
        else
            v = std::int64_t { s.db0Level } * offset / 32768;
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }

private:
    double envelope_ = 0.0;
    std::int64_t holdCounter_ = 0;
    std::int32_t runningPeak_ = 0;
};

} // namespace nd
