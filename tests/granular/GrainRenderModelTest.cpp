// The grain kernel against a plain, sample-by-sample model of the grain rendering rules: every
// reading speed (unit, constant forwards and backwards, swept, tiny, huge, not a number), window
// values and gains beyond unity, reads across the ring's end and beyond its length, the filter,
// and the right and extra outputs, all bit for bit, block after block until the grain ends.
#include "granular/TzmDXTransGranulGrain.h"
#include "nodes/WindowShapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace nd::test {
namespace {

    // Clamps a 64-bit sum to the int32 range, so the model's mixing saturates instead of wrapping.
    std::int32_t Saturate(std::int64_t v)
    {
        return static_cast<std::int32_t>(std::clamp<std::int64_t>(
            v, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
    }

    // One block of the rules for a grain, written out plainly.
    struct ModelGrain {
        // Seeded from the kernel grain right after Start: its params, remaining count, filter
        // state and pan gains.
        TDXGrainParams p;
        std::int64_t remaining;
        TDXBiquad filter;
        std::int32_t gainLeft, gainRight;

        void Render(const TDXGrainBlock& b)
        {
            const std::int64_t ringLength = static_cast<std::int64_t>(b.Ring.size());
            // One less than the table size, so h runs from 0 at remaining 0 up to tableSpan when
            // remaining equals Length. With 257 entries and length 700: remaining 700 gives 256,
            // and remaining 350 gives 128.
            const std::int64_t tableSpan = static_cast<std::int64_t>(b.Table.size()) - 1;
            // The birth position taken into the ring. For example, 2990 in a ring of 3000 stays
            // 2990.
            const std::int64_t birth = p.BirthPosition % ringLength;
            // The grain renders remaining + 1 samples in all. Born at 37 with 700 remaining, it
            // stops at 95, the block's end, and carries on in the next block.
            const std::int64_t last = std::min<std::int64_t>(b.Count - 1, p.BirthIndex + remaining);
            for (std::int64_t i = p.BirthIndex; i <= last; ++i) {
                const double length = p.Length;
                float s = p.Speed;
                std::int64_t offset;
                // Unit speed without sweep uses exact integers. Delay 100 with remaining 700 reads
                // 800 samples back, and the offset shrinks by one per sample.
                if (p.Speed == 1.0f && p.Sweep == 0.0f) {
                    offset = p.Delay + remaining;
                } else {
                    // The speed moves linearly from Speed at birth (remaining == Length) to Speed
                    // + Sweep at the end. Speed 1 with sweep -2 passes 0 at the middle and ends at
                    // -1.
                    if (p.Sweep != 0.0f && p.Length > 0)
                        s = static_cast<float>(
                            p.Speed + static_cast<double>(p.Sweep) * (length - remaining) / length);
                    // Backwards, the offset grows as the grain ages. At speed -1 with delay 100
                    // and length 700, it runs from 100 at birth to 800 at the end.
                    offset = s >= 0.0f
                        ? RoundToInt(static_cast<double>(remaining) * s + p.Delay)
                        : RoundToInt(p.Delay - (length - remaining) * static_cast<double>(s));
                }
                // Negative offsets clamp to 0 and longer ones wrap. Delay 4000 at speed 1 starts
                // at 4700 % 3000 = 1700.
                offset = std::max<std::int64_t>(offset, 0) % ringLength;
                // The read position is the birth position minus the offset, wrapped. Birth 2990
                // with offset 800 reads at 2190, and birth 100 with offset 800 reads at 3000 - 800
                // + 100 = 2300.
                const std::int64_t at
                    = birth >= offset ? birth - offset : ringLength - offset + birth;
                // A zero-length grain always reads the table's first entry.
                const std::int64_t h = p.Length > 0 ? remaining * tableSpan / p.Length : 0;
                // The sample-window product is taken in 64 bits, and the shift by 10 makes 1024
                // unity. A window entry of 40000 therefore multiplies by about 39 and can
                // saturate.
                std::int32_t v = Saturate((std::int64_t { b.Ring[at] } * b.Table[h]) >> 10);
                // Filtering happens per sample, after windowing and before the pan gains.
                if (p.FilterMode != TDXIIRMode::iirBypass)
                    v = Run(filter, v);
                // The product v·g is formed in 64 bits because g is int64, then shifted by 10 and
                // added with saturation.
                auto mix = [v](std::int32_t& out, std::int64_t g) {
                    out = Saturate(out + ((v * g) >> 10));
                };
                // The extra output takes the left gain for even generators and the right gain for
                // odd ones.
                if (b.OutExtra)
                    mix(b.OutExtra[i], p.GeneratorIndex % 2 == 0 ? gainLeft : gainRight);
                mix(b.Out0[i], gainLeft);
                if (b.Out1)
                    mix(b.Out1[i], gainRight);
                // Reaches -1 once the last sample is rendered, which the test checks at the end.
                --remaining;
            }
            if (p.FilterMode != TDXIIRMode::iirBypass)
                KeepStateFinite(filter);
            // Only the first block starts mid-block; every later block starts at index 0.
            p.BirthIndex = 0;
        }
    };

    // One kernel configuration. By default the grain is 700 samples, delayed 100, panned to 30,
    // and born at ring position 2990, near the end of a 3000-sample ring.
    struct KernelCase {
        std::string name;
        float speed;
        float sweep = 0.0f;
        std::int32_t delay = 100;
        std::int32_t length = 700;
        float volume = 1.0f;
        float pan = 30.0f;
        TDXIIRMode mode = TDXIIRMode::iirBypass;
        bool loudWindow = false; // window values beyond 1024 and below 0
        bool right = true;
        bool extra = false;
        std::int32_t generator = 0;
        std::int32_t birth = 2990; // ring position of the birth
        // 257 entries give a span of 256 for the window index.
        std::size_t tableLength = 257;
    };

    // Renders the grain in blocks of 96 (born inside the first) with the kernel and the model.
    void ExpectKernelMatchesModel(const KernelCase& c)
    {
        SCOPED_TRACE(c.name);
        constexpr int kBlock = 96;
        constexpr int kRingLength = 3000; // small: long or fast grains read beyond it
        std::vector<std::int32_t> ring(kRingLength);
        // Peaks near 2.1e9, just inside int32, so products and mixes reach saturation.
        for (int i = 0; i < kRingLength; ++i)
            ring[i] = static_cast<std::int32_t>(std::lround(
                2.0e9 * std::sin(0.013 * i) * std::cos(0.0007 * i) + 1.0e8 * std::sin(1.9 * i)));
        std::vector<std::int32_t> table(c.tableLength);
        // A Hanning window peaking at 1023. The loud variant overwrites every third entry by index
        // parity: 0 gets 40000, 3 gets -1500, 6 gets 40000.
        FillWindow(TDXWindowingtype::grwHanning, table, 1023);
        if (c.loudWindow)
            for (std::size_t i = 0; i < table.size(); i += 3)
                table[i] = i % 2 == 0 ? 40000 : -1500;

        TDXGrainParams p;
        p.Delay = c.delay;
        p.Length = c.length;
        p.Speed = c.speed;
        p.Sweep = c.sweep;
        p.Volume = c.volume;
        p.Pan = c.pan;
        p.FilterMode = c.mode;
        p.FilterFreq = 3000.0f;
        p.Overlap = c.length;
        p.GeneratorIndex = c.generator;
        // The grain is born 37 samples into the first 96-sample block.
        p.BirthIndex = 37;
        p.BirthPosition = c.birth; // reads cross the ring's end
        TzmDXTransGranulGrain grain;
        grain.Start(p);
        // Seeding the model from the kernel after Start means only the rendering is compared, not
        // how Start derives gains or the filter.
        ModelGrain model { grain.Params, grain.Remaining, grain.Filter, grain.GainLeft,
            grain.GainRight };

        std::vector<std::int32_t> out[3], expected[3];
        for (int o = 0; o < 3; ++o) {
            // Outputs that already hold sound, near the limits, so saturation shows.
            out[o].resize(kBlock);
            for (int i = 0; i < kBlock; ++i)
                out[o][i] = (i * (o + 7)) % 5 == 0 ? 2147000000 - i : -300000 * i;
            expected[o] = out[o];
        }
        // Both sides get the same ring, table and count and differ only in the output arrays, so
        // any mismatch lies in the rendering.
        auto block = [&](std::vector<std::int32_t>* outputs) {
            TDXGrainBlock b;
            b.Out0 = outputs[0].data();
            // With no right output, output 1 keeps its prefilled values on both sides and still
            // compares equal.
            b.Out1 = c.right ? outputs[1].data() : nullptr;
            b.OutExtra = c.extra ? outputs[2].data() : nullptr;
            b.Count = kBlock;
            b.Ring = ring;
            b.RingLength = kRingLength;
            b.Table = table;
            return b;
        };
        int blocks = 0;
        while (grain.Alive) {
            // Stops a grain that never dies. Even the 2900-sample grain needs only about 31
            // blocks.
            ASSERT_LT(++blocks, 1000);
            grain.Render(block(out));
            model.Render(block(expected));
            for (int o = 0; o < 3; ++o)
                ASSERT_EQ(out[o], expected[o]) << "output " << o << ", block " << blocks;
            ASSERT_EQ(grain.Remaining, model.remaining);
        }
        EXPECT_EQ(model.remaining, -1);
    }

    TEST(GrainRenderModel, everyReadingSpeedAndOutputMatchesThePlainModelBitForBit)
    {
        const float nan = std::numeric_limits<float>::quiet_NaN();
        const float inf = std::numeric_limits<float>::infinity();
        const std::vector<KernelCase> cases {
            { .name = "speed 1", .speed = 1.0f },
            { .name = "speed 1 reading beyond the ring", .speed = 1.0f, .delay = 4000 },
            { .name = "speed 2", .speed = 2.0f },
            { .name = "speed 0.75", .speed = 0.75f, .delay = 0 },
            { .name = "an octave down and a bit", .speed = 0.4713f },
            { .name = "speed -1", .speed = -1.0f },
            { .name = "speed -1.37", .speed = -1.37f, .delay = 2500 },
            { .name = "speed 0", .speed = 0.0f },
            { .name = "speed -0", .speed = -0.0f },
            { .name = "speed 3.9 reading beyond the ring", .speed = 3.9f, .length = 900 },
            { .name = "speed -3.9 reading twice round the ring", .speed = -3.9f, .length = 2000 },
            { .name = "tiny speed", .speed = 1.0e-9f },
            { .name = "huge speed", .speed = 1.0e9f },
            { .name = "speed not a number", .speed = nan },
            { .name = "infinite speed", .speed = -inf },
            { .name = "swept", .speed = 1.0f, .sweep = -2.0f },
            { .name = "swept from 0.5", .speed = 0.5f, .sweep = 1.3f },
            { .name = "a one-sample grain", .speed = 1.5f, .length = 0 },
            { .name = "long grain, window stretched", .speed = 1.1f, .delay = 0, .length = 2900 },
            { .name = "short grain, window skipped", .speed = 0.9f, .length = 60 },
            { .name = "window of a million entries",
                .speed = 0.6f,
                .length = 2477,
                .tableLength = 1000001 },
            { .name = "window of 800001 entries, numerators near 2^31",
                .speed = -0.6f,
                .length = 2599,
                .tableLength = 800001 },
            { .name = "window of two entries", .speed = 1.0f, .tableLength = 2 },
            { .name = "window of one entry", .speed = 1.2f, .tableLength = 1 },
            { .name = "loud grain clips", .speed = 1.3f, .volume = 3000.0f },
            { .name = "gain just above unity", .speed = 1.0f, .volume = 1.002f, .pan = 50.0f },
            { .name = "window beyond unity and negative", .speed = 1.25f, .loudWindow = true },
            { .name = "filtered at speed 1", .speed = 1.0f, .mode = TDXIIRMode::iirLowpass },
            { .name = "filtered at speed 1.5", .speed = 1.5f, .mode = TDXIIRMode::iirBandpass },
            { .name = "left only", .speed = 1.7f, .right = false },
            { .name = "extra output, even generator", .speed = 0.8f, .extra = true },
            { .name = "extra output, odd generator",
                .speed = 1.0f,
                .pan = 80.0f,
                .extra = true,
                .generator = 3 },
        };
        for (const KernelCase& c : cases)
            ExpectKernelMatchesModel(c);
    }

    TEST(GrainRenderModel, speedsSpreadOverTwoOctavesMatchThePlainModelBitForBit)
    {
        // The cloud's usual spread: +-12 semitones, forwards and backwards, some exact ties.
        for (int k = 0; k <= 48; ++k) {
            // Speed 2^((k-24)/24): k = 0 gives 0.5, k = 24 gives 1 and k = 48 gives 2. Odd k read
            // backwards.
            const float speed = static_cast<float>(std::exp2((k - 24) / 24.0));
            ExpectKernelMatchesModel({ .name = "speed " + std::to_string(speed),
                .speed = k % 2 == 0 ? speed : -speed,
                .delay = 37 * k,
                .length = 500 + 11 * k,
                .birth = 1000 + 20 * k });
        }
        // These speeds times an odd remaining count end in .5, such as 0.5 · 699 + 100 = 449.5, so
        // the kernel must round halves as RoundToInt does.
        for (float speed : { 0.5f, 1.5f, 0.25f, 1.75f, 0.125f })
            ExpectKernelMatchesModel(
                { .name = "ties at speed " + std::to_string(speed), .speed = speed });
    }

} // namespace
} // namespace nd::test
