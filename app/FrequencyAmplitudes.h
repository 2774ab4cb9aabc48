// AmplitudeSpectrum: the spectrum of a short run of samples for a spectrum display: a
// Hann-windowed discrete Fourier transform over the first 2 * bins samples, read as amplitudes on
// the samples' own scale (a sine that fits the run whole shows its amplitude at its bin).
// Thread: any; allocates the result.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace nd {

// bins amplitudes from 0 Hz up to below half the sample rate; all zero when there are fewer than
// 2 * bins samples.
std::vector<float> AmplitudeSpectrum(std::span<const std::int32_t> samples, std::size_t bins);

} // namespace nd
