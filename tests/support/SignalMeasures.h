// What a listener hears in rendered or decoded samples: the level of one frequency (Goertzel),
// the strongest frequency in a range, RMS, level ratios in dB, peaks, silence, clicks (the
// largest step between neighbouring samples); and a test sine.
// Thread: test thread.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <numbers>
#include <span>
#include <vector>

namespace nd::test {

// The amplitude of the component at frequencyHz (a sine of amplitude A gives about A). Use a
// whole number of periods, or many of them, for a sharp reading.
template <class Sample>
double ToneAmplitude(std::span<const Sample> samples, double frequencyHz, double rate)
{
    const double w = 2.0 * std::numbers::pi * frequencyHz / rate;
    const double coefficient = 2.0 * std::cos(w);
    double s1 = 0.0, s2 = 0.0;
    for (Sample x : samples) {
        const double s0 = static_cast<double>(x) + coefficient * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    const double power = s1 * s1 + s2 * s2 - coefficient * s1 * s2;
    return samples.empty() ? 0.0 : 2.0 * std::sqrt(std::max(power, 0.0)) / samples.size();
}
template <class Sample>
double ToneAmplitude(const std::vector<Sample>& samples, double frequencyHz, double rate)
{
    return ToneAmplitude(std::span<const Sample>(samples), frequencyHz, rate);
}

// The frequency between lowHz and highHz where the spectrum of samples peaks: a scan in steps of
// stepHz, then one twenty times finer around the best step.
template <class Sample>
double PeakFrequency(
    std::span<const Sample> samples, double rate, double lowHz, double highHz, double stepHz = 1.0)
{
    const auto best = [&](double from, double to, double step) {
        double bestHz = from, bestLevel = -1.0;
        for (double hz = from; hz <= to; hz += step) {
            const double level = ToneAmplitude(samples, hz, rate);
            if (level > bestLevel) {
                bestLevel = level;
                bestHz = hz;
            }
        }
        return bestHz;
    };
    const double coarse = best(lowHz, highHz, stepHz);
    return best(coarse - stepHz, coarse + stepHz, stepHz / 20.0);
}
template <class Sample>
double PeakFrequency(const std::vector<Sample>& samples, double rate, double lowHz, double highHz,
    double stepHz = 1.0)
{
    return PeakFrequency(std::span<const Sample>(samples), rate, lowHz, highHz, stepHz);
}

template <class Sample> double Rms(std::span<const Sample> samples)
{
    double sum = 0.0;
    for (Sample x : samples)
        sum += static_cast<double>(x) * static_cast<double>(x);
    return samples.empty() ? 0.0 : std::sqrt(sum / samples.size());
}
template <class Sample> double Rms(const std::vector<Sample>& samples)
{
    return Rms(std::span<const Sample>(samples));
}

// 20 log10(level / reference).
inline double RatioDb(double level, double reference)
{
    return 20.0 * std::log10(level / reference);
}

// The largest magnitude, in 64 bits so the most negative sample has one.
template <class Sample> std::int64_t PeakMagnitude(std::span<const Sample> samples)
{
    std::int64_t peak = 0;
    for (Sample x : samples)
        peak = std::max<std::int64_t>(peak, std::llabs(static_cast<std::int64_t>(x)));
    return peak;
}
template <class Sample> std::int64_t PeakMagnitude(const std::vector<Sample>& samples)
{
    return PeakMagnitude(std::span<const Sample>(samples));
}

template <class Sample> bool IsSilent(const std::vector<Sample>& samples)
{
    return PeakMagnitude(samples) == 0;
}

// The largest step between neighbouring samples: a click shows as a step far above what the
// signal's own slope gives.
template <class Sample> std::int64_t LargestJump(std::span<const Sample> samples)
{
    std::int64_t jump = 0;
    for (std::size_t i = 1; i < samples.size(); ++i)
        jump = std::max<std::int64_t>(jump,
            std::llabs(
                static_cast<std::int64_t>(samples[i]) - static_cast<std::int64_t>(samples[i - 1])));
    return jump;
}
template <class Sample> std::int64_t LargestJump(const std::vector<Sample>& samples)
{
    return LargestJump(std::span<const Sample>(samples));
}

// amplitude * sin(2 pi f n / rate), rounded to the nearest integer.
inline std::vector<std::int32_t> Sine(
    double frequencyHz, double rate, std::size_t frames, double amplitude)
{
    std::vector<std::int32_t> samples(frames);
    for (std::size_t n = 0; n < frames; ++n)
        samples[n] = static_cast<std::int32_t>(
            std::nearbyint(amplitude * std::sin(2.0 * std::numbers::pi * frequencyHz * n / rate)));
    return samples;
}

} // namespace nd::test
