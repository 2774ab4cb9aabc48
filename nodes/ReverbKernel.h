// ReverbKernel: the arithmetic of the reverb node: eight low-pass-feedback combs in parallel,
// their sum through four all-passes in series, mono and wet only, in single precision. Room size
// sets the comb feedback, damping the low-pass; a room of 0.97 or more freezes the tail. The
// delay lengths do not follow the sample rate; an increase lengthens every line alike.
// Thread: Allocate on the GUI thread (may allocate); the rest on the audio thread (lock-free, no
// allocation).
#pragma once

#include "nodes/TzmDXAllpass.h"
#include "nodes/TzmDXComb.h"

#include <array>
#include <cstdint>
#include <span>

namespace nd {

class ReverbKernel {
public:
    static constexpr std::array<std::int32_t, 8> kCombLengths { 1116, 1188, 1277, 1356, 1422, 1491,
        1557, 1617 };
    static constexpr std::array<std::int32_t, 4> kAllpassLengths { 556, 441, 341, 225 };
    // From this room size on the tail circulates without loss and without new input.
    static constexpr double kFreezeRoom = 0.97;

    // Allocates every line for its length plus increase, zero-filled, in use at that length;
    // false without memory for all of them (the lines allocated so far keep their new size).
    bool Allocate(std::int32_t increase);
    // The largest increase every line has memory for.
    std::int32_t AllocatedIncrease() const noexcept;

    // Lengthens every line by increase over its tuning, as far as its allocation reaches, and
    // silences it. The comb filter stores stay.
    void Resize(std::int32_t increase) noexcept;
    // Comb feedback, damping and input gain for a room size and damping (both 0 .. 1).
    void SetCoefficients(double roomSize, double damp) noexcept;
    // Takes over the comb filter stores and the coefficients of the kernel this one replaces.
    void TakeStateFrom(const ReverbKernel& previous) noexcept;

    // out = the reverberation of in, without the dry signal; in and out are different blocks,
    // and an in shorter than out is silence after its end.
    void Process(std::span<const std::int32_t> in, std::span<std::int32_t> out) noexcept;

    float InputGain() const noexcept { return inputGain_; }
    const TzmDXComb& Comb(int index) const noexcept
    {
        return combs_[static_cast<std::size_t>(index)];
    }
    const TzmDXAllpass& Allpass(int index) const noexcept
    {
        return allpasses_[static_cast<std::size_t>(index)];
    }

private:
    std::array<TzmDXComb, 8> combs_;
    std::array<TzmDXAllpass, 4> allpasses_;
    float inputGain_ = 0.0f;
};

} // namespace nd
