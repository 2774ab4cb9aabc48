/*
 * Tests the checks made on a block header the plug-in side writes into shared memory, before the
 * main program trusts it. CheckProcessBlock accepts a block only when its frames, channel counts
 * and rate fit the limits and the block's real byte size, and returns them with the rate rounded.
 * SilenceableOutputs says how many output channels of a refused block lie wholly inside it, so
 * they can be zeroed. IsValidMidiShortEvent takes only a status byte followed by two data bytes
 * below 128.
 */
#include "bridge/BridgeBlockCheck.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace nd {
namespace {

    // By the cases below, 4096 frames and 10 outputs are the largest values accepted. The honest
    // block's 2 inputs and 10 outputs fit these limits.
    constexpr BridgeLimits kLimits { 4096, 2, 10 };

    PlugStatus Honest()
    {
        PlugStatus status;
        status.Command = 1;
        status.PlugMarker = 1;
        // The rate is not a whole number; 44100.4 comes back rounded to 44100.
        status.SampleRate = 44100.4f;
        status.BlockSize = 1024;
        status.SampleFrames = 512;
        status.NumInputs = 2;
        status.NumOutputs = 10;
        return status;
    }
    // The honest block holds 2 + 10 = 12 channels sized by its block size of 1024, not by its 512
    // frames.
    const std::size_t kHonestBytes = BridgeBlockBytes(12, 1024);

    TEST(BridgeBlockCheck, anHonestBlockPassesWithItsCountsAndRoundedRate)
    {
        const auto block = CheckProcessBlock(Honest(), kHonestBytes, kLimits);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->sampleFrames, 512);
        EXPECT_EQ(block->numInputs, 2);
        EXPECT_EQ(block->numOutputs, 10);
        EXPECT_EQ(block->blockSize, 1024);
        EXPECT_EQ(block->sampleRateHz, 44100);
    }

    TEST(BridgeBlockCheck, everyCountThatDoesNotFitTheRealSizeOrTheLimitsIsRefused)
    {
        constexpr int kMax = std::numeric_limits<std::int32_t>::max();
        struct Case {
            const char* what;
            void (*spoil)(PlugStatus&);
            std::size_t bytes;
        };
        // Each case spoils one thing. Examples: 8192 frames exceed the 4096 limit even with 1 GiB
        // of room; 2048 frames are within the limit but larger than the 1024 the bytes were sized
        // for; 20 bytes cannot hold the header; a block size of 511 is below the 512 frames.
        const Case cases[] = {
            { "huge frames", [](PlugStatus& s) { s.SampleFrames = s.BlockSize = kMax; },
                kHonestBytes },
            { "negative frames", [](PlugStatus& s) { s.SampleFrames = -1; }, kHonestBytes },
            { "frames beyond the limit", [](PlugStatus& s) { s.SampleFrames = s.BlockSize = 8192; },
                std::size_t { 1 } << 30 },
            { "huge inputs", [](PlugStatus& s) { s.NumInputs = 1 << 30; }, kHonestBytes },
            { "negative inputs", [](PlugStatus& s) { s.NumInputs = -2; }, kHonestBytes },
            { "outputs beyond the limit", [](PlugStatus& s) { s.NumOutputs = 11; }, kHonestBytes },
            { "negative outputs",
                [](PlugStatus& s) { s.NumOutputs = std::numeric_limits<std::int32_t>::min(); },
                kHonestBytes },
            { "block size below the frames", [](PlugStatus& s) { s.BlockSize = 511; },
                kHonestBytes },
            { "block size beyond the limit", [](PlugStatus& s) { s.BlockSize = 4097; },
                kHonestBytes },
            { "frames beyond the real size",
                [](PlugStatus& s) { s.SampleFrames = s.BlockSize = 2048; }, kHonestBytes },
            { "real size one byte short", [](PlugStatus&) {}, kHonestBytes - 1 },
            { "real size below the header", [](PlugStatus&) {}, 20 },
            { "rate NaN", [](PlugStatus& s) { s.SampleRate = std::nanf(""); }, kHonestBytes },
            { "rate infinite", [](PlugStatus& s) { s.SampleRate = INFINITY; }, kHonestBytes },
            { "rate zero", [](PlugStatus& s) { s.SampleRate = 0; }, kHonestBytes },
            { "rate negative", [](PlugStatus& s) { s.SampleRate = -44100; }, kHonestBytes },
            { "rate beyond int", [](PlugStatus& s) { s.SampleRate = 3e9f; }, kHonestBytes },
        };
        for (const Case& c : cases) {
            PlugStatus status = Honest();
            c.spoil(status);
            // Every spoiled header must be refused.
            EXPECT_FALSE(CheckProcessBlock(status, c.bytes, kLimits)) << c.what;
        }
    }

    // Room is counted in whole channels of the given frames, and the inputs come first. For
    // example, BridgeBlockBytes(4, 64) leaves 4 − 1 = 3 outputs after one input, so 50 outputs are
    // capped at 3. One byte short leaves the third output partial, so 2. A negative or huge input
    // count, huge frames, or zero frames give 0.
    TEST(BridgeBlockCheck, aRejectedBlockIsSilencedOnlyWhereItsOutputsLieInsideTheBlock)
    {
        struct Case {
            const char* what;
            int frames, inputs, outputs;
            std::size_t bytes;
            int silenceable;
        };
        const Case cases[] = {
            { "all fit", 64, 1, 3, BridgeBlockBytes(4, 64), 3 },
            { "more outputs than room", 64, 1, 50, BridgeBlockBytes(4, 64), 3 },
            { "a partial channel is left alone", 64, 1, 3, BridgeBlockBytes(4, 64) - 1, 2 },
            { "inputs fill the block", 64, 4, 3, BridgeBlockBytes(4, 64), 0 },
            { "huge inputs", 64, 1 << 30, 3, BridgeBlockBytes(4, 64), 0 },
            { "negative inputs", 64, -1, 3, BridgeBlockBytes(4, 64), 0 },
            { "huge frames", std::numeric_limits<std::int32_t>::max(), 0, 3,
                BridgeBlockBytes(4, 64), 0 },
            { "no frames", 0, 1, 3, BridgeBlockBytes(4, 64), 0 },
        };
        for (const Case& c : cases) {
            PlugStatus status;
            status.SampleFrames = c.frames;
            status.NumInputs = c.inputs;
            status.NumOutputs = c.outputs;
            EXPECT_EQ(SilenceableOutputs(status, c.bytes), c.silenceable) << c.what;
        }
    }

    // The word carries the status in its low byte, then two data bytes. For example, 0x00643C90 is
    // status 0x90 with data 0x3C and 0x64. Each data byte must stay below 128, the status byte
    // must have its top bit set, and the top byte must be zero.
    TEST(BridgeBlockCheck, onlyWellFormedShortMidiMessagesPass)
    {
        struct Case {
            std::uint32_t data;
            bool valid;
        };
        const Case cases[] = {
            { 0x00643C90, true }, { PackMidiShortEvent(0xC0, 5, 0), true },
            { 0x00643C10, false }, // no status byte
            { 0x00648090, false }, // first data byte 128
            { 0x00803C90, false }, // second data byte 128
            { 0x01643C90, false }, // bits above the message
        };
        for (const Case& c : cases)
            EXPECT_EQ(IsValidMidiShortEvent(c.data), c.valid) << std::hex << c.data;
    }

} // namespace
} // namespace nd
