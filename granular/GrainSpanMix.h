// The grain arithmetic of GrainArithmetic.h over spans: windowing a span of ring samples and
// mixing a span into an output. Eight lanes at a time where the values allow exact 32-bit
// arithmetic (window values and gains within 0 .. 1024), sample by sample otherwise; both ways
// give the same bits. Built for AVX2 and for the baseline instruction set, chosen at load time.
// Thread: any; lock-free, no allocation.
#pragma once

#include <cstdint>

namespace nd {

// v[i] = (x[i] * w[i]) >> 10, saturated (GrainScale).
void ScaleGrainSpan(std::int32_t* v, const std::int32_t* x, const std::int32_t* w, int n) noexcept;

// out[i] = out[i] + (v[i] * gain) >> 10, saturated (GrainMix).
void MixGrainSpan(std::int32_t* out, const std::int32_t* v, std::int32_t gain, int n) noexcept;

} // namespace nd
