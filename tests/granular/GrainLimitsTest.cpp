// The grain engine at the edges: settings far outside musical use run without a crash, wrapped
// samples or unbounded memory; a full grain pool drops and counts births; the grain kernel's
// pan law and overlap compensation.
#include "GrainTestKit.h"

#include "engine/EngineLimits.h"
#include "granular/TzmDXTransGranulGrain.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace nd::test {
namespace {

    // One extreme configuration: a trace name, the grain settings, the generator count and the
    // filter mode handed to Configure.
    struct ExtremeCase {
        const char* name;
        GrainSettings settings;
        int generators;
        TDXIIRMode mode;
    };

    TEST(GrainLimits, extremeSettingsRunWithoutACrashAndWithinTheirMemoryBounds)
    {
        // A low rate keeps the second case's 200-second grains and 60-second delay to 1,600,000
        // and 480,000 samples.
        constexpr int kRate = 8000;
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        const std::vector<ExtremeCase> cases {
            { "length and overlap 0", { .length = 0, .overlap = 0 }, 4, TDXIIRMode::iirBypass },
            { "200 s grains backwards at speed 4 every sample from 128 generators",
                { .length = 200 * kRate,
                    .delay = 60 * kRate,
                    .overlap = 0,
                    .speed = -4.0f,
                    .sweep = 8.0f },
                128, TDXIIRMode::iirLowpass },
            { "values that are no numbers",
                { .length = 1000,
                    .overlap = 10,
                    .speed = nan,
                    .sweep = nan,
                    .volume = nan,
                    .pan = nan,
                    .filterFreq = nan,
                    .filterQ = nan },
                2, TDXIIRMode::iirBandpass },
            { "infinite values",
                { .length = 1000,
                    .overlap = 10,
                    .speed = inf,
                    .volume = inf,
                    .pan = -inf,
                    .filterFreq = inf,
                    .filterQ = inf },
                2, TDXIIRMode::iirHighpass },
            { "negative length, delay and overlap", { .length = -5, .delay = -7, .overlap = -3 }, 2,
                TDXIIRMode::iirBypass },
            { "resonant filters far above the rate's half",
                { .length = 2000,
                    .overlap = 100,
                    .volume = 4.0f,
                    .filterFreq = 1.0e6f,
                    .filterQ = 12000.0f },
                8, TDXIIRMode::iirBandstop },
        };
        for (const ExtremeCase& c : cases) {
            SCOPED_TRACE(c.name);
            // A fresh graph per case, so nothing one case leaves behind can affect the next.
            GrainGraph g(kRate, 256);
            g.SetInput(BusySignal(1024));
            g.Configure(c.settings, c.generators, c.mode);
            // The ring stays within kMaxRingSeconds of audio at this rate, even when a grain asks
            // to read 200 seconds back.
            EXPECT_LE(g.node->RingLength(), kMaxRingSeconds * kRate);
            const auto out = g.Render(512);
            // However many births the settings ask for, the number of live grains stays within the
            // pool's capacity.
            EXPECT_LE(g.node->GrainCount(), kGrainPoolCapacity);
            EXPECT_EQ(out[0].size(), 512u);
        }
    }

    TEST(GrainLimits, aFullGrainPoolDropsAndCountsBirthsAndRecoversWhenGrainsEnd)
    {
        GrainGraph g(44100, 256);
        g.SetInput(BusySignal(44100));
        // 32 generators, a grain every sample each, 600 samples long: 19200 wanted at once.
        g.Configure({ .length = 600, .overlap = 0 }, 32);
        g.Render(1024);
        // The pool fills past half but never beyond its capacity, and the births it could not take
        // show up in the dropped count.
        EXPECT_GT(g.node->GrainCount(), kGrainPoolCapacity / 2);
        EXPECT_LE(g.node->GrainCount(), kGrainPoolCapacity);
        const std::int64_t dropped = g.node->DroppedGrainCount();
        EXPECT_GT(dropped, 0);

        // The field is written directly. With overlap 1000, each generator is born only once per
        // 1001 samples, so the 600-sample grains end faster than new ones arrive.
        g.node->settings.overlap = 1000; // sparse from now on: the pool drains
        g.Render(2048);
        EXPECT_LT(g.node->GrainCount(), 100);
        // The dropped count is cumulative: draining the pool never lowers it.
        EXPECT_GE(g.node->DroppedGrainCount(), dropped);
        g.graph.device->SetzmDXDSPOn(false);
        // The grains are gone right after switching DSP off, with no further render.
        EXPECT_EQ(g.node->GrainCount(), 0) << "stopping discards every grain";
    }

    TEST(GrainLimits, generatorCountIsHeldAtTheFixedCapacity)
    {
        GrainGraph g(8000);
        // An oversized request is held at kMaxGenerators.
        g.node->SetzmDXGenerators(100000);
        EXPECT_EQ(g.node->zmDXGenerators(), kMaxGenerators);
        // Zero and then -3 leave the count where it was, at kMaxGenerators, as the expectation
        // below shows.
        g.node->SetzmDXGenerators(0);
        g.node->SetzmDXGenerators(-3);
        EXPECT_EQ(g.node->zmDXGenerators(), kMaxGenerators);
    }

    // The left and right gains Start is expected to set for one pan value.
    struct PanCase {
        float pan;
        std::int32_t left, right;
    };

    TEST(GrainKernel, panGainsKeepTheNearSideAndTakeTwoDecibelsPerStepOffTheFarSide)
    {
        // Volume 1.0 gives a base gain of 1023 at every pan value.
        const std::int32_t gain = 1023;
        // Pan 0 is full left and 100 full right. At 50, the left side loses only a 32767/32768
        // factor. Pan 40 lies ten below the centre, and its right gain comes from the rounded
        // exponential on a 32767 scale, brought to 1023 over 32768. Pan -20 behaves as 0.
        const std::vector<PanCase> cases {
            { 0.0f, 1023, 0 },
            { 50.0f, 1022, 1023 }, // 32767 / 32768 of 1023
            { 49.6f, 1022, 1023 }, // rounded to 50 first
            { 100.0f, 0, 1023 },
            { 40.0f, 1023,
                static_cast<std::int32_t>(std::lround(32767 * std::exp(-20 * 0.11512925465))
                    * std::int64_t { 1023 } / 32768) },
            { -20.0f, 1023, 0 },
        };
        for (const PanCase& c : cases) {
            SCOPED_TRACE(c.pan);
            TDXGrainParams p;
            p.Volume = 1.0f;
            p.Pan = c.pan;
            p.Length = 100;
            p.Overlap = 100;
            TzmDXTransGranulGrain grain;
            grain.Start(p);
            // The gains come from Start alone, so no render is needed to check them.
            EXPECT_EQ(grain.Gain, gain);
            EXPECT_EQ(grain.GainLeft, c.left);
            EXPECT_EQ(grain.GainRight, c.right);
        }
    }

    // Grain length and overlap in samples, with the expected factor applied to the volume.
    struct OverlapCase {
        std::int32_t length, overlap;
        float volume;
    };

    TEST(GrainKernel, overlappingGrainsAreTurnedDownByTheRootOfTheirNumberLessOne)
    {
        // Worked example: length 1000 with overlap 100 gives n = 10, so the gain is divided by √9
        // = 3. With p.Volume 1000 below, that gives 1000 · 1023 / 3 = 341000.
        const std::vector<OverlapCase> cases {
            { 1000, 100, 1.0f / 3.0f }, // n = 10
            { 200, 100, 1.0f }, // n = 2: unchanged
            { 300, 100, 1.0f / std::sqrt(2.0f) }, // n = 3
            { 1000, 0, 1.0f / std::sqrt(999.0f) }, // a grain every sample: n = length
            { 50, 100, 1.0f }, // n = 1
        };
        for (const OverlapCase& c : cases) {
            SCOPED_TRACE(std::to_string(c.length) + " / " + std::to_string(c.overlap));
            TDXGrainParams p;
            // A volume of 1000 makes the tolerance of 1 below tight in relative terms.
            p.Volume = 1000.0f;
            p.Length = c.length;
            p.Overlap = c.overlap;
            TzmDXTransGranulGrain grain;
            grain.Start(p);
            EXPECT_NEAR(grain.Gain, 1000.0 * c.volume * 1023.0, 1.0);
        }
    }

    TEST(GrainKernel, aGrainOfLengthLSoundsForLPlusOneSamplesAcrossBlocks)
    {
        // A grain born at the last sample of a block renders one sample there and the rest from
        // the first sample of the next.
        std::vector<std::int32_t> ring(64, 1024);
        // A constant ring and table of 1024 make every sample the grain renders nonzero, so
        // counting nonzero outputs counts its life.
        std::vector<std::int32_t> table(16, 1024);
        std::vector<std::int32_t> out(8, 0);
        TDXGrainBlock block;
        block.Out0 = out.data();
        block.Count = 8;
        block.Ring = ring;
        block.RingLength = 64;
        block.Table = table;
        TDXGrainParams p;
        p.Volume = 1.0f;
        p.Length = 10;
        p.Overlap = 100;
        // Index 7 is the last sample of the 8-sample block.
        p.BirthIndex = 7;
        TzmDXTransGranulGrain grain;
        grain.Start(p);
        int sounded = 0;
        // A grain lasting 11 samples needs three blocks, and the limit of four stops the loop if
        // it never dies.
        for (int b = 0; b < 4 && grain.Alive; ++b) {
            std::fill(out.begin(), out.end(), 0);
            grain.Render(block);
            sounded += static_cast<int>(
                std::count_if(out.begin(), out.end(), [](std::int32_t v) { return v != 0; }));
            if (b == 0) {
                // In the first block only index 7 sounds, leaving seven zeros.
                EXPECT_EQ(std::count(out.begin(), out.end(), 0), 7);
            }
        }
        EXPECT_FALSE(grain.Alive);
        // Length 10 sounds 11 samples: one in the first block, eight in the second and two in the
        // third.
        EXPECT_EQ(sounded, 11);
    }

} // namespace
} // namespace nd::test
