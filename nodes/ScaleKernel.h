// ScaleKernel: the arithmetic of the scale node. Each sample's level in dB goes through a
// transfer curve; the node either reshapes the signal with it (a waveshaper) or outputs the gain
// that would take the level to the curve (a limiter's gain, for a multiplier), optionally gliding.
// Every output is bounded by the 32-bit range with its sign kept, whatever the input or curve.
// Thread: audio; lock-free, no allocation.
#pragma once

#include "engine/Numbers.h"
#include "nodes/KernelGlide.h"
#include "nodes/TransferCurve.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>
#include <string_view>

namespace nd {

enum class TDXScaleMode : std::uint8_t { stmScale, stmLimit, stmLimitMorph };

inline constexpr std::array<std::string_view, 3> kScaleModeNames {
    "stmScale",
    "stmLimit",
    "stmLimitMorph",
};

inline bool IsValidScaleMode(TDXScaleMode mode) { return static_cast<int>(mode) < 3; }

namespace scale {

    // The level of a silent sample.
    inline constexpr double kSilenceDb = -90.0;

    // 20 log10(|s| / zeroDbLevel), -90 for 0; |s| in floating point, so the most negative sample
    // has a level too.
    inline double LevelDb(std::int32_t s, double zeroDbLevel) noexcept
    {
        return s == 0 ? kSilenceDb
                      : 20.0 * std::log10(std::fabs(static_cast<double>(s)) / zeroDbLevel);
    }

    // 10^(dB / 20) times zeroDbLevel, as the node computes it: e^(dB * 0.11512925465).
    inline double DbToSampleGain(double dB, double zeroDbLevel) noexcept
    {
        return std::exp(dB * 0.11512925465) * zeroDbLevel;
    }

    // A magnitude rounded and kept below 2^31, so negating it stays in range.
    inline std::int32_t Magnitude(double value) noexcept
    {
        const std::int32_t m = RoundToInt(value);
        return m < 0 ? 0 : m;
    }

} // namespace scale

struct ScaleKernel {
    double glidedGain = 32767.0;
    std::int32_t heldGain = 32767;

    void Reset(std::int32_t zeroDbLevel) noexcept
    {
        glidedGain = zeroDbLevel;
        heldGain = zeroDbLevel;
    }

    // out from in through curve in mode; in may be empty where the mode needs no input (an
    // identity curve in a limiter mode).
    template <KernelGlide Glide>
    void Process(const TransferCurve& curve, TDXScaleMode mode, std::span<const std::int32_t> in,
        std::span<std::int32_t> out, std::int32_t zeroDbLevel, Glide& glide) noexcept
    {
        const double d = zeroDbLevel;
        if (curve.IsIdentity()) {
            Identity(mode, in, out, zeroDbLevel, glide);
            return;
        }
        const std::size_t n = in.size() < out.size() ? in.size() : out.size();
        switch (mode) {
        case TDXScaleMode::stmScale:
            for (std::size_t i = 0; i < n; ++i) {
                const std::int32_t s = in[i];
                const std::int32_t m
                    = scale::Magnitude(scale::DbToSampleGain(curve.Value(scale::LevelDb(s, d)), d));
                out[i] = s > 0 ? m : (s < 0 ? -m : 0);
            }
            break;
        case TDXScaleMode::stmLimit:
            for (std::size_t i = 0; i < n; ++i) {
                const std::int32_t m = scale::Magnitude(LimitGain(curve, in[i], d));
                out[i] = in[i] < 0 ? -m : m;
            }
            break;
        case TDXScaleMode::stmLimitMorph:
            for (std::size_t i = 0; i < n; ++i) {
                if (glide.Tick()) {
                    glide.Step64(glidedGain, LimitGain(curve, in[i], d));
                    heldGain = scale::Magnitude(glidedGain);
                }
                out[i] = in[i] < 0 ? -heldGain : heldGain;
            }
            break;
        }
    }

private:
    // The gain, on the sample scale, that takes the level of s to the curve.
    static double LimitGain(const TransferCurve& curve, std::int32_t s, double d) noexcept
    {
        const double level = scale::LevelDb(s, d);
        return scale::DbToSampleGain(curve.Value(level) - level, d);
    }

    template <class Glide>
    void Identity(TDXScaleMode mode, std::span<const std::int32_t> in, std::span<std::int32_t> out,
        std::int32_t d, Glide& glide) noexcept
    {
        switch (mode) {
        case TDXScaleMode::stmScale: {
            const std::size_t n = in.size() < out.size() ? in.size() : out.size();
            for (std::size_t i = 0; i < n; ++i)
                out[i] = in[i];
            break;
        }
        case TDXScaleMode::stmLimit:
            for (std::int32_t& o : out)
                o = d;
            break;
        case TDXScaleMode::stmLimitMorph:
            if (glide.Gliding(glidedGain, 10.0, d)) {
                heldGain = scale::Magnitude(glidedGain);
                for (std::int32_t& o : out) {
                    if (glide.Tick()) {
                        glide.Step64(glidedGain, d);
                        heldGain = scale::Magnitude(glidedGain);
                    }
                    o = heldGain;
                }
            } else {
                heldGain = d;
                for (std::int32_t& o : out)
                    o = d;
            }
            break;
        }
    }
};

} // namespace nd
