// The sets under the two threads that share them: the GUI sets, randomises and stops morphs while
// the audio thread glides and evaluates. Run under ThreadSanitizer this proves the sharing clean.
#include "CloudParamKit.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

namespace nd::test {
namespace {

    TEST(CloudParamThreads, GuiChangesWhileTheAudioThreadGlidesAndEvaluatesStayFinite)
    {
        CloudParamKit kit;
        // Short morph time, so the morphs the GUI loop starts are glided through while the audio
        // thread is still running.
        kit.node->SetzmDXMorphTime(0.01);
        kit.set.SetMessageDepth("M_D");
        std::atomic<bool> done { false };
        std::atomic<int> audioBlocks { 0 };
        // Plain bool: only the audio thread writes it, and the main thread reads it after join,
        // which orders the two accesses.
        bool allFinite = true;

        std::thread audio([&] {
            ProgramRandom random;
            RandomLineTable lines;
            ModSources sources { random, lines, 1.0, 1.0 };
            double time = 0.0;
            // Runs until the GUI loop is done and at least 200 blocks have passed, so the final
            // block-count check holds even if the GUI finishes first.
            while (!done.load(std::memory_order_relaxed) || audioBlocks.load() < 200) {
                kit.set.GlideStep();
                kit.cloud.GlideStep();
                for (int generator = 0; generator < 4; ++generator) {
                    const double v = kit.set.ModValue(
                        3, ModMapping::Unipolar, generator, time, kit.cloud, sources);
                    allFinite = allFinite && std::isfinite(v);
                }
                // Advances by 2π·16/44100, about 0.00228 per block.
                time += 2.0 * 3.14159265358979 * 16 / 44100.0;
                audioBlocks.fetch_add(1);
            }
        });

        ProgramRandom guiRandom;
        for (int i = 0; i < 300; ++i) {
            kit.set.Randomize(guiRandom, 10.0, 5.0);
            // Cycles the mode through the values 0 to 13, while depth runs 0 to 100 and speed 0 to
            // 4.9.
            kit.cloud.SetMode(static_cast<TDXGranulCloudMode>(i % 14));
            kit.cloud.SetDepth(i % 101);
            kit.cloud.SetSpeed(0.1 * (i % 50));
            TDXMsg msg = MakeMsg("M_D");
            msg.DblValue = i * 0.5;
            kit.set.MessageReceive(nullptr, msg);
            if (i % 50 == 0) {
                kit.set.MorphStop();
                kit.cloud.MorphStop();
            }
            if (i % 100 == 0)
                kit.set.SetOffsetNow(i);
        }
        // Set after the last GUI change; the audio thread may still run further blocks until its
        // count reaches 200.
        done = true;
        audio.join();
        EXPECT_TRUE(allFinite);
        EXPECT_GE(audioBlocks.load(), 200);
    }

} // namespace
} // namespace nd::test
