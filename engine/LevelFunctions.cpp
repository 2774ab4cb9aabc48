/*
 * Converts between decibels, gain factors and integer sample levels, formats dB values as text,
 * shifts values by semitones, and maps bit counts to and from sample formats.
 */
#include "engine/LevelFunctions.h"

#include "engine/Numbers.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace nd {

// 0.11512925465 is ln(10)/20, so exp gives 10^(dB/20): 6 dB gives about 1.995, and -6 dB about
// 0.501.
float DbToFactor(double dB) { return static_cast<float>(std::exp(dB * 0.11512925465)); }

std::int32_t DbToLevel(std::int32_t ref, double dB)
{
    // The product is held at 2^31-1 before rounding, so a large dB never overflows. For example,
    // ref 32767 at -6 dB gives 32767 x 0.5012 = 16422.4, rounded to 16422.
    return RoundToInt(std::min(ref * std::pow(10.0, dB / 20.0), 2147483647.0));
}

double LevelToDb(std::int32_t level, std::int32_t ref)
{
    // Magnitudes in 64 bits, so the most negative sample has one too.
    std::int64_t l = std::llabs(static_cast<std::int64_t>(level));
    std::int64_t r = std::llabs(static_cast<std::int64_t>(ref));
    if (l == 0)
        l = 1;
    // A zero ref is treated like a zero level, so level 100 against ref 0 gives 20 log10(100) = 40
    // dB instead of a division by zero.
    if (r == 0)
        r = 1;
    return 20.0 * std::log10(static_cast<double>(l) / static_cast<double>(r));
}

std::string DbText(double value, bool withUnit, bool noDecimals)
{
    // -0.0 compares equal to 0.0 and passes the >= 0 test below; without this line it would print
    // as "+-0.0".
    if (value == 0.0)
        value = 0.0; // no "-0"
    char text[64];
    std::snprintf(text, sizeof text, noDecimals ? "%s%.0f%s" : "%s%.1f%s", value >= 0.0 ? "+" : "",
        value, withUnit ? "dB" : "");
    return text;
}

// Every 12 semitones double x: from 0 to 12 with x 440 gives 880, and from 0 to -12 gives 220.
double SemitoneRatio(double from, double to, double x) { return x * std::exp2((to - from) / 12.0); }

TDXBitsPerSample BitsToFormat(int bits)
{
    switch (bits) {
    case 8:
        return TDXBitsPerSample::bps8;
    case 24:
        return TDXBitsPerSample::bps24;
    case 32:
        return TDXBitsPerSample::bps32;
    default:
        return TDXBitsPerSample::bps16;
    }
}

int FormatToBits(TDXBitsPerSample format)
{
    switch (format) {
    case TDXBitsPerSample::bps8:
        return 8;
    case TDXBitsPerSample::bps24:
        return 24;
    case TDXBitsPerSample::bps32:
        return 32;
    default:
        return 16;
    }
}

std::int32_t SignExtend24(std::int32_t value)
{
    // Shifting left as unsigned drops the top 8 bits without overflow, then the signed right shift
    // copies bit 23 downward: 0x800000 becomes -8388608, and 0x7FFFFF stays 8388607.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << 8) >> 8;
}

} // namespace nd
