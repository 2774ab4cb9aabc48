/*
 * Implements the reverb kernel's line sizing, coefficients, state hand-over and block processing.
 * Allocate or Resize first set every line's length, SetCoefficients or TakeStateFrom set the comb
 * coefficients and input gain, and Process then runs the combs and all-passes over each block.
 */
#include "nodes/ReverbKernel.h"

#include "engine/Numbers.h"

#include <algorithm>
#include <limits>

namespace nd {
namespace {

    // Tuning length plus the increase, with a negative increase taken as 0 and the sum capped at
    // the int32 maximum: 1116 with 100 gives 1216, and 1116 with -5 gives 1116.
    std::int32_t Lengthened(std::int32_t tuning, std::int32_t increase)
    {
        return static_cast<std::int32_t>(
            std::min<std::int64_t>(std::int64_t { tuning } + std::max(increase, 0),
                std::numeric_limits<std::int32_t>::max()));
    }

    // Sums in 32 bits with wrap-around, as the fixed-point arithmetic of the graph does.
    std::int32_t WrappedAdd(std::int32_t a, std::int32_t b)
    {
        return static_cast<std::int32_t>(
            static_cast<std::uint32_t>(a) + static_cast<std::uint32_t>(b));
    }

} // namespace

bool ReverbKernel::Allocate(std::int32_t increase)
{
    for (std::size_t i = 0; i < combs_.size(); ++i)
        if (!combs_[i].Allocate(Lengthened(kCombLengths[i], increase)))
            return false;
    for (std::size_t i = 0; i < allpasses_.size(); ++i)
        if (!allpasses_[i].Allocate(Lengthened(kAllpassLengths[i], increase)))
            return false;
    return true;
}

std::int32_t ReverbKernel::AllocatedIncrease() const noexcept
{
    // Starts at the int32 maximum so the minimum over all twelve lines gives the smallest spare
    // length any of them has.
    std::int32_t increase = std::numeric_limits<std::int32_t>::max();
    for (std::size_t i = 0; i < combs_.size(); ++i)
        increase = std::min(increase, combs_[i].Allocated() - kCombLengths[i]);
    for (std::size_t i = 0; i < allpasses_.size(); ++i)
        increase = std::min(increase, allpasses_[i].Allocated() - kAllpassLengths[i]);
    return increase;
}

void ReverbKernel::Resize(std::int32_t increase) noexcept
{
    for (std::size_t i = 0; i < combs_.size(); ++i)
        combs_[i].Resize(Lengthened(kCombLengths[i], increase));
    for (std::size_t i = 0; i < allpasses_.size(); ++i)
        allpasses_[i].Resize(Lengthened(kAllpassLengths[i], increase));
}

void ReverbKernel::SetCoefficients(double roomSize, double damp) noexcept
{
    float feedback = 1.0f, damp1 = 0.0f, damp2 = 1.0f;
    // Below the freeze room the coefficients scale with the settings: room 0.5 gives feedback
    // 0.79, and damp 0.5 gives damp1 0.45 and damp2 0.55. From 0.97 on, feedback stays 1 with no
    // damping and the input gain is 0.
    if (roomSize < kFreezeRoom) {
        inputGain_ = 0.03f;
        feedback = static_cast<float>(roomSize * 0.38 + 0.6);
        damp1 = static_cast<float>(damp * 0.9);
        damp2 = 1.0f - damp1;
    } else {
        inputGain_ = 0.0f;
    }
    for (TzmDXComb& comb : combs_) {
        comb.feedback = feedback;
        comb.damp1 = damp1;
        comb.damp2 = damp2;
    }
}

void ReverbKernel::TakeStateFrom(const ReverbKernel& previous) noexcept
{
    inputGain_ = previous.inputGain_;
    // Only the coefficients and the filter stores are copied; the lines' sample contents are not.
    for (std::size_t i = 0; i < combs_.size(); ++i) {
        combs_[i].feedback = previous.combs_[i].feedback;
        combs_[i].filterStore = previous.combs_[i].filterStore;
        combs_[i].damp1 = previous.combs_[i].damp1;
        combs_[i].damp2 = previous.combs_[i].damp2;
    }
}

void ReverbKernel::Process(std::span<const std::int32_t> in, std::span<std::int32_t> out) noexcept
{
    // Cleared first because every comb adds its output into out.
    std::fill(out.begin(), out.end(), 0);
    for (TzmDXComb& comb : combs_)
        for (std::size_t i = 0; i < out.size(); ++i) {
            // Each comb runs over the whole block before the next one starts, which works because
            // the combs are independent and only their sum is used.
            const float x = i < in.size() ? static_cast<float>(in[i]) : 0.0f;
            out[i] = WrappedAdd(out[i], RoundToInt(comb.Tick(x, inputGain_)));
        }
    // The all-passes run in series, each over the whole block, in array order.
    for (TzmDXAllpass& allpass : allpasses_)
        for (std::int32_t& sample : out)
            sample = RoundToInt(allpass.Tick(static_cast<float>(sample)));
}

} // namespace nd
