// Level, pitch and sample-format conversions shared by the node classes and the user interface.
// Thread: any; lock-free, no allocation (DbText allocates its string: GUI).
#pragma once

#include "engine/PropertyTypes.h"

#include <cstdint>
#include <string>

namespace nd {

// 10^(dB / 20) in single precision.
float DbToFactor(double dB);
// The sample level of dB relative to ref (the node's 0 dB level), rounded and kept below 2^31.
std::int32_t DbToLevel(std::int32_t ref, double dB);
// 20 log10(level / ref); a level of 0 counts as 1 so the result stays finite (-90.3 dB for ref
// 32767). Signs are ignored: a level's magnitude is what is meant.
double LevelToDb(std::int32_t level, std::int32_t ref);
// "+3.0dB", "-12.5", "+0": one decimal unless noDecimals, "+" for values >= 0.
std::string DbText(double value, bool withUnit, bool noDecimals);
// x shifted by (to - from) semitones.
double SemitoneRatio(double from, double to, double x);

// 8, 16, 24 and 32 bits map to their formats; any other count to bps16.
TDXBitsPerSample BitsToFormat(int bits);
// The bit count of a format; anything unknown gives 16.
int FormatToBits(TDXBitsPerSample format);
// The low 24 bits of value as a signed number.
std::int32_t SignExtend24(std::int32_t value);

} // namespace nd
