/*
 * Pins down the PCM helpers. PcmSampleTo16 turns one little-endian sample, of the kind
 * PcmKindForBits picks for a depth, into a value on the signed 16-bit scale. FillPcmSilence writes
 * each kind's zero level. AddPcmChannel adds one channel of interleaved frames into an
 * accumulator, either unscaled or scaled by per-frame gains. The cases sit on the sign and
 * byte-order boundaries, so a swapped byte or a missing sign extension shows.
 */
#include "soundfiles/PcmFrames.h"

#include <gtest/gtest.h>

#include <vector>

namespace nd {
namespace {

    // One sample: its depth, its bytes in file order, and the 16-bit-scale value expected back.
    struct SampleCase {
        int bits;
        std::vector<std::uint8_t> bytes; // little-endian
        std::int32_t expected;
    };

    TEST(PcmFrames, everyDepthReadsOnTheSixteenBitScale)
    {
        // 8-bit samples are unsigned with 128 as zero, so 0 gives -32768 and 255 gives (255 - 128)
        // * 256 = 32512; 16-bit samples are signed as stored.
        const SampleCase cases[] = {
            { 8, { 0 }, -32768 },
            { 8, { 128 }, 0 },
            { 8, { 255 }, 32512 },
            { 16, { 0x00, 0x80 }, -32768 },
            { 16, { 0xFF, 0x7F }, 32767 },
            { 16, { 0xFE, 0xFF }, -2 },
            // 24 and 32 bits keep their upper two bytes: full scale equals 16 bits'.
            { 24, { 0xFF, 0xFF, 0x7F }, 32767 },
            { 24, { 0x00, 0x00, 0x80 }, -32768 },
            { 24, { 0xFF, 0xFF, 0xFF }, -1 },
            { 32, { 0xFF, 0xFF, 0xFF, 0x7F }, 32767 },
            { 32, { 0x00, 0x00, 0x00, 0x80 }, -32768 },
            { 32, { 0x00, 0x00, 0x34, 0x12 }, 0x1234 },
            // Any other depth is read as 16 bits.
            { 12, { 0x34, 0x12 }, 0x1234 },
        };
        // Each depth goes through PcmKindForBits, so the depth-to-kind mapping, including the
        // fallback for 12 bits, is tested together with the conversion.
        for (const SampleCase& c : cases)
            EXPECT_EQ(PcmSampleTo16(c.bytes.data(), PcmKindForBits(c.bits)), c.expected)
                << c.bits << " bits, first byte " << int(c.bytes[0]);
    }

    TEST(PcmFrames, silenceIsTheMiddleOfEachScale)
    {
        // Bytes of 7 are not silence for either kind, so reading 0 after each fill proves the
        // first sample was overwritten with that kind's middle level.
        std::vector<std::uint8_t> bytes(4, 7);
        FillPcmSilence(bytes, PcmSampleKind::Unsigned8);
        EXPECT_EQ(PcmSampleTo16(bytes.data(), PcmSampleKind::Unsigned8), 0);
        FillPcmSilence(bytes, PcmSampleKind::Signed24);
        EXPECT_EQ(PcmSampleTo16(bytes.data(), PcmSampleKind::Signed24), 0);
    }

    TEST(PcmFrames, oneChannelOfInterleavedFramesIsAddedUnscaledOrWithItsGains)
    {
        // Three 16-bit channels; channel c of frame n holds 1000 n + c.
        std::vector<std::uint8_t> frames;
        // Values are negated so the 16-bit stores wrap to two's complement and exercise sign
        // extension; each frame is 3 channels of 2 bytes.
        for (int n = 0; n < 4; ++n)
            for (int c = 0; c < 3; ++c) {
                const auto v = static_cast<std::uint16_t>(-(1000 * n + c));
                frames.push_back(static_cast<std::uint8_t>(v));
                frames.push_back(static_cast<std::uint8_t>(v >> 8));
            }
        // The 6 is the byte stride from one frame to the next: three 16-bit channels.
        const PcmFrameLayout layout { PcmSampleKind::Signed16, 6 };

        // The accumulator starts at 5 so the call must add rather than overwrite; channel 2 of
        // frame n holds -(1000n + 2), giving 5 - 2, 5 - 1002, and so on.
        std::vector<std::int32_t> out(4, 5);
        AddPcmChannel(frames.data(), layout, 2, out, nullptr);
        EXPECT_EQ(out, (std::vector<std::int32_t> { 5 - 2, 5 - 1002, 5 - 2002, 5 - 3002 }));

        // Gains of 10 fractional bits; the product shifts arithmetically (rounds down).
        const std::int32_t gains[] = { 1024, 512, 0, 3 };
        std::vector<std::int32_t> scaled(4, 0);
        // Channel 1 with gains: frame 0 gives -1 * 1024 >> 10 = -1, and frame 2's gain of 0 gives
        // 0.
        AddPcmChannel(frames.data(), layout, 1, scaled, gains);
        EXPECT_EQ(
            scaled, (std::vector<std::int32_t> { -1, (-1001 * 512) >> 10, 0, (-3001 * 3) >> 10 }));
        // -3001 * 3 = -9003, and -9003 >> 10 rounds down to -9 where division toward zero would
        // give -8.
        EXPECT_EQ(scaled[3], -9);
    }

} // namespace
} // namespace nd
