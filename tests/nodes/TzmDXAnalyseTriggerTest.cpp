// The level trigger node: it marks a trigger in the cycle, sends its message only on the GUI tick,
// then stays deaf for its dead time; its threshold in dB, its messages and its sheet block.
#include "nodes/TzmDXAnalyseTrigger.h"
#include "OfflineGraph.h"
#include "engine/LevelFunctions.h"
#include "engine/MessageProbe.h"
#include "engine/Stream.h"
#include "engine/TzmDXMessager.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

namespace nd::test {
namespace analyse_trigger_test {

    constexpr int kRate = 44100;
    constexpr int kBlock = 256;

    // A trigger on In0 in a rendered graph, its messages heard by a probe on its hub.
    struct TriggerGraph : testing::Test {
        // Each Render(kBlock) call below is one cycle of 256 samples, and each is followed by at
        // most one GUI tick.
        OfflineGraph g { kRate, kBlock };
        // The probe is registered on the same hub the trigger sends through, and it records the
        // name of every message it hears.
        TzmDXMessager* hub = new TzmDXMessager(&g.form);
        MessageProbe* probe = new MessageProbe(&g.form, "Probe", hub);
        TzmDXAnalyseTrigger* trigger = nullptr;
        TDXMsg tick = MakeMsg("M_Timer1");

        void SetUp() override
        {
            g.SetSources({ {} });
            trigger = g.Add<TzmDXAnalyseTrigger>("Trigger", { "In0" });
            // Linking the trigger to the hub is what lets its messages reach the probe.
            trigger->zmDXMessagerLink().SetMessager(hub);
            trigger->SetzmDXMessageTrigger("M_CloudTrigger");
            g.Output("Trigger", 0);
        }
        // Only the trigger message is counted, so threshold announcements on the same hub do not
        // disturb the count.
        int TriggerMessages() const
        {
            return static_cast<int>(
                std::count(probe->received.begin(), probe->received.end(), "M_CloudTrigger"));
        }
    };

    TEST_F(TriggerGraph, aLoudInputFiresOncePerDeadTimeAndOnlyOnTheTick)
    {
        // Amplitude 30000 lies above the −3 dB threshold of 23197, so every cycle sees a trigger.
        g.SetSources({ Sine(441.0, kRate, kBlock, 30000.0) });
        trigger->SetzmDXTriggerLeveldB(-3.0);
        ASSERT_EQ(trigger->zmDXTriggerTimeOut(), 10);
        std::vector<int> firedAtTick;
        for (int t = 1; t <= 34; ++t) {
            g.Render(kBlock);
            const int before = TriggerMessages();
            // The count before the tick must equal the number of sends so far, because rendering
            // alone never sends.
            EXPECT_EQ(before, static_cast<int>(firedAtTick.size())) << "nothing sent by a cycle";
            trigger->MessageReceive(nullptr, tick);
            // Sending ticks come 11 apart: tick 1 sends, ticks 2 to 11 are the ten ticks of dead
            // time, and the cycle before tick 12 fires again.
            if (TriggerMessages() > before)
                firedAtTick.push_back(t);
        }
        // The tick that sends starts 10 ticks of dead time; the next cycle fires again.
        EXPECT_EQ(firedAtTick, (std::vector<int> { 1, 12, 23, 34 }));
    }

    TEST_F(TriggerGraph, aQuietInputNeverFires)
    {
        // 20000 stays below the threshold of 23197, so no cycle marks a trigger and no tick sends.
        g.SetSources({ Sine(441.0, kRate, kBlock, 20000.0) });
        trigger->SetzmDXTriggerLeveldB(-3.0);
        for (int t = 0; t < 5; ++t) {
            g.Render(kBlock);
            EXPECT_FALSE(trigger->Triggered());
            trigger->MessageReceive(nullptr, tick);
        }
        EXPECT_EQ(TriggerMessages(), 0);
    }

    TEST_F(TriggerGraph, settingTheDeadTimeEndsTheOneUnderWay)
    {
        g.SetSources({ Sine(441.0, kRate, kBlock, 30000.0) });
        // Threshold 100 lies far below the sine, so the first cycle triggers and the tick then
        // starts the dead time of 10.
        trigger->SetzmDXTriggerLevel(100);
        g.Render(kBlock);
        trigger->MessageReceive(nullptr, tick);
        ASSERT_EQ(trigger->TimeOutCounter(), 10);
        // A negative dead time is clamped to 0. Setting the dead time also clears the counter
        // under way, so the very next cycle can trigger.
        trigger->SetzmDXTriggerTimeOut(-3);
        EXPECT_EQ(trigger->zmDXTriggerTimeOut(), 0);
        EXPECT_EQ(trigger->TimeOutCounter(), 0);
        g.Render(kBlock);
        EXPECT_TRUE(trigger->Triggered());
    }

    TEST_F(TriggerGraph, theThresholdInDbIsAnnouncedAndSetByItsMessage)
    {
        trigger->SetzmDXMessageTriggerLeveldB("M_TriggerLeveldBC");
        trigger->SetzmDXTriggerLeveldB(-3.0);
        // 32767·10^(−3/20) ≈ 23197.4, which is stored as the integer level 23197.
        EXPECT_EQ(trigger->zmDXTriggerLevel(), 23197);
        EXPECT_EQ(probe->received.back(), "M_TriggerLeveldBC");
        const auto heard = probe->received.size();
        // Setting the level the trigger already has sends no announcement.
        trigger->SetzmDXTriggerLevel(23197);
        EXPECT_EQ(probe->received.size(), heard) << "an unchanged level is not announced";

        TDXMsg set = MakeMsg("M_TriggerLeveldBC");
        set.dBValue = -6.0;
        // A threshold message from the probe sets the trigger's threshold from its dBValue.
        probe->zmDXMessagerLink().SendMsg(set);
        EXPECT_EQ(trigger->zmDXTriggerLevel(), DbToLevel(32767, -6.0));
        trigger->SetzmDXTriggerLevel(-5000);
        // The dB reading uses the magnitude of a negative level, so −5000 reads the same as 5000.
        EXPECT_NEAR(trigger->zmDXTriggerLeveldB(), LevelToDb(5000, 32767), 1e-12);
    }

    TEST(TzmDXAnalyseTrigger, itsSheetBlockIsTheThresholdAfterTheBaseBlock)
    {
        Component form(nullptr);
        auto* saved = new TzmDXAnalyseTrigger(&form);
        saved->SetzmDXTriggerLevel(-1234);
        MemoryStream s;
        saved->SaveToStream(s);
        auto* base = new TzmDXTransInput(&form);
        int baseSize = 0;
        base->AddStreamSize(baseSize);
        // The trigger adds exactly 4 bytes to the base block.
        ASSERT_EQ(s.Size(), baseSize + 4);
        std::int32_t stored = 0;
        // The last 4 bytes, read in the machine's byte order, hold the threshold as an int32.
        std::memcpy(&stored, s.Bytes().data() + s.Bytes().size() - 4, 4);
        EXPECT_EQ(stored, -1234);

        auto* loaded = new TzmDXAnalyseTrigger(&form);
        MemoryStream in(s.Bytes());
        // Loading with the node's own stream version restores the threshold from the block.
        loaded->LoadFromStream(in, loaded->StreamVersion());
        EXPECT_EQ(loaded->zmDXTriggerLevel(), -1234);
    }

    TEST(TzmDXAnalyseTrigger, defaultsAreThoseOfTheGraph)
    {
        Component form(nullptr);
        auto* t = new TzmDXAnalyseTrigger(&form);
        EXPECT_EQ(t->zmDXTriggerLevel(), 0);
        EXPECT_EQ(t->zmDXMessageTriggerLeveldB(), "M_TriggerLeveldB");
        EXPECT_EQ(t->zmDXMessageTrigger(), "M_Trigger");
        EXPECT_EQ(t->zmDXTriggerMode(), TDXTriggerMode::trgOnUpDn);
        EXPECT_EQ(t->zmDXTriggerTimeOut(), 10);
        // An unknown mode value is ignored, and the previous mode stays.
        t->SetzmDXTriggerMode(static_cast<TDXTriggerMode>(7));
        EXPECT_EQ(t->zmDXTriggerMode(), TDXTriggerMode::trgOnUpDn) << "unknown modes are ignored";
    }

} // namespace analyse_trigger_test
} // namespace nd::test
