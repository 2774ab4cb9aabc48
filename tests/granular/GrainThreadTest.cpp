// The grain engine while the GUI works on it: generators added and removed, triggers, filter and
// birth-time changes and the cloud view draining births, all while the audio thread renders.
// Meant for the ThreadSanitizer run as much as for the plain one.
#include "GrainTestKit.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

namespace nd::test {
namespace {

    TEST(GrainThreads, theGuiChangesGeneratorsTriggersAndSettingsWhileTheAudioThreadRenders)
    {
        GrainGraph g(22050, 64, 1);
        g.SetInput(BusySignal(22050));
        g.Configure({ .length = 300, .overlap = 40 }, 2, TDXIIRMode::iirLowpass,
            TDXWindowingtype::grwHanning);
        g.node->SetzmDXMorphTime(0.05);
        std::atomic<bool> done { false };
        std::size_t births = 0;
        std::thread gui([&] {
            std::array<TDXGrainParams, 64> view;
            int step = 0;
            while (!done.load()) {
                g.node->SetzmDXGenerators(1 + step % 40);
                g.node->SetzmDXUpDateTrigger(true);
                g.node->SetzmDXUpDateAuto(step % 3 != 0);
                g.node->SetzmDXHPFrequency(20.0 + step % 7);
                g.node->SetzmDXGeneratorBirthTime(0.001 * (step % 5));
                g.node->SetzmDXIIRMode(static_cast<TDXIIRMode>(step % 5));
                births += g.node->TakeBirths(view);
                ++step;
                std::this_thread::yield();
            }
        });
        for (int i = 0; i < 4; ++i)
            g.Render(22050);
        done = true;
        gui.join();
        EXPECT_GT(births, 0u);
        EXPECT_GE(g.node->GeneratorsCreated(), 2);
        EXPECT_LE(g.node->GrainCount(), kGrainPoolCapacity);
    }

} // namespace
} // namespace nd::test
