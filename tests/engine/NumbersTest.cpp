// Rounding, truncation and the fixed-point gain.
#include "engine/Numbers.h"

#include <gtest/gtest.h>

#include <limits>

namespace nd {
namespace {

    // Each row pairs an input with the expected result. Ties such as 1.5 and 2.5 both go to 2, the
    // even neighbour. Values beyond the int32 range, including infinity, clamp to the nearest end,
    // and NaN gives 0.
    TEST(Numbers, RoundGoesToNearestWithTiesToEvenAndClamps)
    {
        struct Row {
            double in;
            std::int32_t out;
        };
        const Row rows[] = { { 0.5, 0 }, { 1.5, 2 }, { 2.5, 2 }, { -0.5, 0 }, { -1.5, -2 },
            { 2.4999, 2 }, { -2.6, -3 }, { 1e12, 2147483647 }, { -1e12, -2147483647 - 1 },
            { std::numeric_limits<double>::infinity(), 2147483647 },
            { std::numeric_limits<double>::quiet_NaN(), 0 } };
        for (const Row& row : rows)
            EXPECT_EQ(RoundToInt(row.in), row.out) << row.in;
    }

    TEST(Numbers, TruncGoesTowardZeroAndClamps)
    {
        struct Row {
            double in;
            std::int32_t out;
        };
        // 3e9 is larger than 2147483647, so it clamps to the largest int32. -3e9 clamps to the
        // smallest, and NaN gives 0, as it does in rounding.
        const Row rows[] = { { 1.9, 1 }, { -1.9, -1 }, { 0.0, 0 }, { 3e9, 2147483647 },
            { -3e9, -2147483647 - 1 }, { std::numeric_limits<double>::quiet_NaN(), 0 } };
        for (const Row& row : rows)
            EXPECT_EQ(TruncToInt(row.in), row.out) << row.in;
    }

    TEST(Numbers, GainKeepsTheLow32BitsOfTheProductAndShiftsArithmetically)
    {
        struct Row {
            std::int32_t sample, gain;
            int bits;
            std::int32_t out;
        };
        // The product is taken modulo 2^32 before the shift. For example, 32767 * 32768 =
        // 1073709056, and 1073709056 >> 15 = 32767. 100000 * 100000 = 10^10, and 10^10 - 2 *
        // 4294967296 = 1410065408.
        const Row rows[] = {
            { 1000, 256, 8, 1000 }, // unity with 8 fractional bits
            { 1000, 128, 8, 500 }, { -1000, 128, 8, -500 },
            { -1, 1, 8, -1 }, // arithmetic shift rounds toward minus infinity
            { 32767, 32768, 15, 32767 },
            { 100000, 100000, 0, 1410065408 }, // 10^10 wraps to its low 32 bits
            { 2147483647, 2, 1, -1 }, // 0xFFFFFFFE as a signed value, shifted
        };
        // The failure message shows the row as sample * gain >> bits, so the failing case can be
        // found.
        for (const Row& row : rows)
            EXPECT_EQ(ApplyGain(row.sample, row.gain, row.bits), row.out)
                << row.sample << " * " << row.gain << " >> " << row.bits;
    }

} // namespace
} // namespace nd
