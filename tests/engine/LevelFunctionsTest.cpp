// Level, pitch and sample-format conversions.
#include "engine/LevelFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace nd {
namespace {

    // DbToLevel scales ref by 10^(dB/20) and rounds to the nearest integer. For example, 32767 at
    // -6 dB is 32767 × 0.50119 ≈ 16422.4, which gives 16422. At -20 dB it is 3276.7, giving 3277.
    // 255 at -48 dB is about 1.02, giving 1. 32767 at +6 dB is about 65378.7, giving 65379.
    TEST(LevelFunctions, DbToLevelAndBack)
    {
        struct Row {
            std::int32_t ref;
            double dB;
            std::int32_t level;
        };
        const Row rows[] = {
            { 32767, 0.0, 32767 },
            { 32767, -6.0, 16422 },
            { 32767, -20.0, 3277 },
            { 255, -48.0, 1 },
            { 32767, 6.0, 65379 },
            { 32767, 400.0, 2147483647 }, // kept below 2^31
            { 32767, -400.0, 0 },
        };
        for (const Row& row : rows)
            EXPECT_EQ(DbToLevel(row.ref, row.dB), row.level) << row.ref << " " << row.dB;
    }

    TEST(LevelFunctions, LevelToDbCountsZeroAsOneAndIgnoresSigns)
    {
        // A zero level is counted as 1, so both give 20·log10(1/32767) ≈ -90.309 rather than minus
        // infinity.
        EXPECT_NEAR(LevelToDb(0, 32767), -90.309, 1e-3);
        EXPECT_NEAR(LevelToDb(1, 32767), -90.309, 1e-3);
        EXPECT_DOUBLE_EQ(LevelToDb(32767, 32767), 0.0);
        EXPECT_NEAR(LevelToDb(16384, 32767), -6.0206, 1e-3);
        // Only the magnitude counts, so -16384 gives the same result as 16384, about half of
        // 32767.
        EXPECT_NEAR(LevelToDb(-16384, 32767), -6.0206, 1e-3);
        EXPECT_NEAR(LevelToDb(65534, 32767), 6.0206, 1e-3);
        // A zero reference combined with the most negative int32 level must still give a finite
        // number.
        EXPECT_TRUE(std::isfinite(LevelToDb(INT32_MIN, 0)));
    }

    TEST(LevelFunctions, DbToFactorIsTenToTheDbOverTwenty)
    {
        for (double dB : { -60.0, -6.0, 0.0, 3.0, 20.0 })
            EXPECT_NEAR(DbToFactor(dB), std::pow(10.0, dB / 20.0), std::pow(10.0, dB / 20.0) * 1e-6)
                << dB;
    }

    TEST(LevelFunctions, DbTextFormats)
    {
        struct Row {
            double value;
            bool withUnit, noDecimals;
            const char* text;
        };
        // The sign is always written, even for negative zero. Otherwise one decimal is kept
        // (-12.54 becomes -12.5). With noDecimals the fraction is dropped, so 2.4 prints as +2.
        const Row rows[] = {
            { 3.0, true, false, "+3.0dB" },
            { -12.54, true, false,
                "-12.5"
                "dB" },
            { 0.0, false, false, "+0.0" },
            { -0.0, false, false, "+0.0" },
            { -6.0, false, true, "-6" },
            { 2.4, true, true, "+2dB" },
        };
        for (const Row& row : rows)
            EXPECT_EQ(DbText(row.value, row.withUnit, row.noDecimals), row.text) << row.value;
    }

    TEST(LevelFunctions, SemitoneRatioScalesByTwelfthRootsOfTwo)
    {
        // The result is value × 2^((to − from)/12). Twelve semitones up doubles 1 to 2, twelve
        // down halves 440 to 220, and seven up gives 2^(7/12) ≈ 1.4983.
        EXPECT_DOUBLE_EQ(SemitoneRatio(60, 72, 1.0), 2.0);
        EXPECT_DOUBLE_EQ(SemitoneRatio(72, 60, 440.0), 220.0);
        EXPECT_NEAR(SemitoneRatio(0, 7, 1.0), 1.4983, 1e-4);
        EXPECT_DOUBLE_EQ(SemitoneRatio(5, 5, 3.0), 3.0);
    }

    TEST(LevelFunctions, BitsAndFormatsMapBothWaysWithSixteenForAnythingElse)
    {
        struct Row {
            int bits;
            TDXBitsPerSample format;
        };
        const Row exact[] = { { 8, TDXBitsPerSample::bps8 }, { 16, TDXBitsPerSample::bps16 },
            { 24, TDXBitsPerSample::bps24 }, { 32, TDXBitsPerSample::bps32 } };
        for (const Row& row : exact) {
            EXPECT_EQ(BitsToFormat(row.bits), row.format);
            EXPECT_EQ(FormatToBits(row.format), row.bits);
        }
        // Any other bit count, zero and negatives included, falls back to 16 bits, and
        // FormatToBits also answers 16 for the cast value below.
        for (int odd : { 0, 7, 12, 20, 64, -16 })
            EXPECT_EQ(BitsToFormat(odd), TDXBitsPerSample::bps16) << odd;
        EXPECT_EQ(FormatToBits(static_cast<TDXBitsPerSample>(9)), 16);
    }

    TEST(LevelFunctions, SignExtend24KeepsTheLow24BitsAsASignedValue)
    {
        struct Row {
            std::int32_t in, out;
        };
        // Bit 23 is the sign and bits 24..31 are discarded. So 0x12FFFFFF keeps 0xFFFFFF and gives
        // -1, 0x01000005 gives 5, and -2 (low bits 0xFFFFFE) stays -2.
        const Row rows[] = { { 0x000001, 1 }, { 0x7FFFFF, 8388607 }, { 0x800000, -8388608 },
            { 0xFFFFFF, -1 }, { 0x12FFFFFF, -1 }, { -2, -2 }, { 0x01000005, 5 } };
        for (const Row& row : rows)
            EXPECT_EQ(SignExtend24(row.in), row.out) << row.in;
    }

} // namespace
} // namespace nd
