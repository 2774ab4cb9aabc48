// The audio thread pulls while the GUI thread sets parameters and asks for deferred changes;
// run under ThreadSanitizer this catches any value that crosses threads unprotected.
#include "TestNodes.h"

#include <gtest/gtest.h>

#include <thread>

namespace nd::test {
namespace {

    class BusyNode : public SumNode {
    public:
        using SumNode::SumNode;
        const std::int32_t* GetOutput(int count, bool toggle) override
        {
            ApplyPendingChanges();
            return SumNode::GetOutput(count, toggle);
        }
        void Process(const std::int32_t* input, TDXBlocks inputs, int count) override
        {
            SumNode::Process(input, inputs, count);
            if (MorphGliding(level, 0.5, zmDXdb0Level()))
                for (int i = 0; i < count; ++i)
                    if (MorphTick())
                        GlidePer64(level, zmDXdb0Level());
            GlidePerBlock(level, zmDXdb0Level());
        }
        void ApplyChanges(TDXPending pending) override
        {
            applied.fetch_or(pending, std::memory_order_relaxed);
        }
        double level = 0.0;
        std::atomic<TDXPending> applied { 0 };
    };

    TEST(NodeThreads, GuiSettersAndDeferredChangesDoNotRaceTheAudioThread)
    {
        Component form(nullptr);
        MakeNode<CounterSource>(form, "S0", 64);
        MakeNode<CounterSource>(form, "S1", 64);
        auto* node = MakeNode<BusyNode>(form, "N", 64);
        node->SetzmDXInputList({ "S0", "S1" });
        node->SetRunning(true);

        constexpr int kCycles = 4000;
        std::atomic<bool> audioDone { false };
        std::thread audio([&] {
            bool toggle = false;
            for (int i = 0; i < kCycles; ++i) {
                toggle = !toggle;
                node->GetOutput(64, toggle);
            }
            audioDone = true;
        });

        TDXPending requested = 0;
        for (int i = 0; i < 500 || !audioDone; ++i) {
            node->SetzmDXMorphTime(0.001 * (i % 50));
            node->SetzmDXdb0Level(1000 + i % 3000);
            node->SetzmDXThruChannel(static_cast<TDXChannel>(i % 3));
            node->mode = i % 7;
            TDXMsg command = MakeMsg("M_MorphCommand");
            command.IntValue = 2 + i % 3;
            node->MessageReceive(nullptr, command);
            node->SetzmDXSampleRate(44100 + i % 2);
            node->RequestChanges(i % 8);
            requested |= static_cast<TDXPending>(1u << (i % 8));
            // Refused while running; must not touch what the audio thread reads.
            node->SetzmDXSampleCountDSP(4096);
            node->SetzmDXInputList({ "S1" });
            (void)node->Gliding();
            (void)node->zmDXOutputReady();
        }
        audio.join();
        node->SetRunning(false);
        node->ApplyPendingChanges();

        EXPECT_EQ(node->zmDXSampleCountDSP(), 64);
        EXPECT_EQ(node->InputCount(), 2);
        // Every flag asked for was applied, on the audio thread or by the last call.
        EXPECT_EQ(node->applied.load(), requested);
    }

} // namespace
} // namespace nd::test
