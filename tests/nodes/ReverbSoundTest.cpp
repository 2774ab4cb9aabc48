// The reverb as a listener hears it, rendered through the offline device: when its first echo
// arrives and how loud, and a room of 0.97 or more that holds its tail and lets nothing new in.
#include "OfflineGraph.h"

#include "engine/ProgramRandom.h"
#include "nodes/TzmDXTransReverb.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

namespace nd::test {
namespace reverb_sound_test {

    constexpr int kRate = 44100;

    struct FirstEchoCase {
        std::int32_t increase;
        std::size_t firstEcho;
    };

    TEST(ReverbSound, anImpulseOf1000ComesBackAs30AfterTheFirstCombPlusTheIncrease)
    {
        for (const FirstEchoCase c : { FirstEchoCase { 0, 1116 }, FirstEchoCase { 23, 1139 },
                 FirstEchoCase { 100, 1216 } }) {
            SCOPED_TRACE("increase " + std::to_string(c.increase));
            OfflineGraph graph(kRate, 256, 1);
            std::vector<std::int32_t> impulse(1536, 0);
            impulse[0] = 1000;
            graph.SetSources({ impulse });
            auto* reverb = graph.Add<TzmDXTransReverb>("ReverbL", { "In0" });
            reverb->SetzmDXBufferincrease(c.increase);
            graph.Output("ReverbL", 0);

            const auto out = graph.Render(1536)[0];
            for (std::size_t n = 0; n < c.firstEcho; ++n)
                ASSERT_EQ(out[n], 0) << "sample " << n << ": the output is wet only";
            // The input gain is 0.03; four all-passes invert the sign four times.
            EXPECT_EQ(out[c.firstEcho], 30);
        }
    }

    std::vector<std::int32_t> NoiseBurst(std::size_t frames)
    {
        ProgramRandom random;
        std::vector<std::int32_t> burst(frames);
        for (auto& x : burst)
            x = random.RandomInt(20001) - 10000;
        return burst;
    }

    struct TailCase {
        double room;
        bool holds;
    };

    TEST(ReverbSound, aRoomOfPoint97OrMoreHoldsTheTailWhileSmallerRoomsLetItDecay)
    {
        for (const TailCase c : { TailCase { 0.97, true }, TailCase { 1.0, true },
                 TailCase { 0.96, false }, TailCase { 0.5, false } }) {
            SCOPED_TRACE("room " + std::to_string(c.room));
            OfflineGraph graph(kRate, 256, 1);
            graph.SetSources({ NoiseBurst(2048) });
            auto* reverb = graph.Add<TzmDXTransReverb>("ReverbL", { "In0" });
            reverb->SetzmDXDamp(0.5);
            graph.Output("ReverbL", 0);
            graph.Render(4096); // the burst and the start of its tail
            reverb->SetzmDXRoomsize(c.room);

            // Each render replays the burst from its start: a frozen room must not take it in.
            const auto out = graph.Render(3 * 8192)[0];
            // The first window after the change still holds what the combs had in common.
            const std::span<const std::int32_t> early(out.data() + 8192, 8192);
            const std::span<const std::int32_t> late(out.data() + 2 * 8192, 8192);
            const double change = RatioDb(Rms(late), Rms(early));
            ASSERT_GT(Rms(early), 10.0);
            if (c.holds)
                EXPECT_NEAR(change, 0.0, 0.5);
            else
                EXPECT_LT(change, -2.0);
        }
    }

    TEST(ReverbSound, aFrozenRoomLetsNoNewInputIn)
    {
        // "Quiet" hears the burst and then silence, "Loud" the burst and then a loud sine.
        OfflineGraph graph(kRate, 256, 2);
        const auto burst = NoiseBurst(2048);
        auto loud = burst;
        const auto sine = Sine(300.0, kRate, 8192, 20000.0);
        loud.insert(loud.end(), sine.begin(), sine.end());
        graph.SetSources({ burst, loud });
        auto* quiet = graph.Add<TzmDXTransReverb>("Quiet", { "In0" });
        auto* noisy = graph.Add<TzmDXTransReverb>("Loud", { "In1" });
        graph.Output("Quiet", 0);
        graph.Output("Loud", 1);
        graph.Render(2048); // both heard the same burst
        quiet->SetzmDXRoomsize(0.98);
        noisy->SetzmDXRoomsize(0.98);

        const auto out = graph.Render(2048 + 8192);
        ASSERT_GT(Rms(out[0]), 10.0);
        EXPECT_EQ(out[0], out[1]);
    }

} // namespace reverb_sound_test
} // namespace nd::test
