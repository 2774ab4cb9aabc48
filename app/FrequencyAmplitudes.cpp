/*
 * Computes each bin by a direct sum over all 2 * bins windowed samples, without a fast transform,
 * so the cost grows with the square of bins.
 */
#include "app/FrequencyAmplitudes.h"

#include <cmath>
#include <numbers>

namespace nd {

std::vector<float> AmplitudeSpectrum(std::span<const std::int32_t> samples, std::size_t bins)
{
    std::vector<float> amplitudes(bins, 0.0f);
    const std::size_t n = 2 * bins;
    if (bins == 0 || samples.size() < n)
        return amplitudes;
    std::vector<double> windowed(n);
    double windowSum = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        // This is the Hann weight, whose sum over n points is n / 2; for n = 1024 that sum is 512.
        const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * i / n);
        windowed[i] = w * samples[i];
        windowSum += w;
    }
    // A sine of amplitude A puts A * windowSum / 2 into its bin.
    const double toAmplitude = 2.0 / windowSum;
    for (std::size_t k = 0; k < bins; ++k) {
        double re = 0.0;
        double im = 0.0;
        for (std::size_t i = 0; i < n; ++i) {
            // Reducing k * i modulo n before dividing keeps the angle within one turn, so cos and
            // sin always get small arguments.
            const double angle = 2.0 * std::numbers::pi * static_cast<double>(k * i % n) / n;
            re += windowed[i] * std::cos(angle);
            im -= windowed[i] * std::sin(angle);
        }
        amplitudes[k] = static_cast<float>(std::hypot(re, im) * toAmplitude);
    }
    return amplitudes;
}

} // namespace nd
