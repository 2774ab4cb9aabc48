// What the granular engine counts for the render statistics: grains born, the most held at
// once and the samples the grains rendered.
#include "GrainTestKit.h"

#include <gtest/gtest.h>

#include <array>

namespace nd::test {
namespace {

    // The grains a block holds: the length over the birth spacing, rounded up, plus one, because
    // a block holds the grain that ends in it together with the one born in it.
    TEST(GrainStatistics, birthsAreCountedAndThePeakIsWhatABlockHoldsAtOnce)
    {
        struct Case {
            std::int32_t length;
            std::int32_t overlap; // a birth every overlap + 1 samples
        };
        const Case cases[] = { { 400, 99 }, { 50, 99 }, { 250, 99 }, { 400, 199 } };
        for (const Case& c : cases) {
            GrainGraph g(44100);
            g.SetInput(BusySignal(2000));
            GrainSettings s;
            s.length = c.length;
            s.overlap = c.overlap;
            g.Configure(s);
            EXPECT_EQ(g.node->BornGrainCount(), 0);
            g.Render(2000);
            std::array<TDXGrainParams, 256> births;
            const std::size_t seen = g.node->TakeBirths(births);
            EXPECT_GE(seen, 2000u / (c.overlap + 1) - 1) << c.length << "/" << c.overlap;
            EXPECT_EQ(g.node->BornGrainCount(), static_cast<std::int64_t>(seen))
                << c.length << "/" << c.overlap;
            const int spacing = c.overlap + 1;
            EXPECT_EQ(g.node->PeakGrainCount(), (c.length + spacing - 1) / spacing + 1)
                << c.length << "/" << c.overlap;
            EXPECT_LE(g.node->GrainCount(), g.node->PeakGrainCount());
            // Finished grains rendered their whole length; those still sounding, part of it.
            const std::int64_t born = g.node->BornGrainCount();
            EXPECT_GE(g.node->GrainSampleCount(), (born - g.node->PeakGrainCount()) * c.length)
                << c.length << "/" << c.overlap;
            EXPECT_LE(g.node->GrainSampleCount(), born * (c.length + 1))
                << c.length << "/" << c.overlap;
        }
    }

} // namespace
} // namespace nd::test
