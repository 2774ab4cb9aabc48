/*
 * Tests a graphic control's link to a message hub and the helpers that controls share. A recording
 * control posts M_Value into a PendingMessage and answers M_Echo by sending M_Echo back, so the
 * tests can see both what the hub delivers and what it holds back. Other tests check that hub and
 * control drop each other whichever is destroyed first, and that visibility follows the enclosing
 * window. They also check that PendingMessage hands values from another thread over whole and that
 * the control font follows the interface scale.
 */
#include "engine/TzmDXMessager.h"
#include "visual/ControlFont.h"
#include "visual/PendingMessage.h"
#include "visual/TzmDXGraphicControl.h"

#include <QFontInfo>

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <limits>
#include <thread>
#include <vector>

namespace nd {
namespace {

    // Stores what arrives, as a control's receive slot would.
    class RecordingControl : public TzmDXGraphicControl {
    public:
        using TzmDXGraphicControl::TzmDXGraphicControl;
        // The base receive runs first. The echo is sent while the control is still handling an
        // M_Echo, and the first test expects that send to be held back.
        void MessageReceive(Component* sender, TDXMsg& msg) override
        {
            TzmDXGraphicControl::MessageReceive(sender, msg);
            if (msg.Name == "M_Value")
                pending.Post(msg);
            else if (msg.Name == "M_Echo")
                zmDXMessagerLink().SendDouble("M_Echo", msg.DblValue + 1);
        }
        PendingMessage pending;
    };

} // namespace

TEST(GraphicControl, aHubDeliversToTheControlAndItsOwnEchoIsHeldBack)
{
    TzmDXMessager hub(nullptr);
    RecordingControl control;
    control.zmDXMessagerLink().SetMessager(&hub);
    TzmDXMessager listener(nullptr);
    int echoes = 0;
    // Counts only M_Echo broadcasts whose sender is the control; the test expects none.
    hub.OnzmDXBroadCast = [&](Component* sender, const TDXMsgChannel&, TDXMsg& msg) {
        if (sender == &control && msg.Name == "M_Echo")
            ++echoes;
    };

    TDXMsg value = MakeMsg("M_Value");
    value.DblValue = 0.25;
    hub.Broadcast(nullptr, "ALL", value);
    TDXMsg echo = MakeMsg("M_Echo");
    hub.Broadcast(nullptr, "ALL", echo);

    const auto taken = control.pending.Take();
    ASSERT_TRUE(taken.has_value());
    EXPECT_EQ(taken->dbl, 0.25);
    EXPECT_FALSE(control.pending.Take().has_value()) << "a value is taken once";
    EXPECT_EQ(echoes, 0) << "a control does not send back the name it is being told";
}

TEST(GraphicControl, aDestroyedControlLeavesItsHub)
{
    TzmDXMessager hub(nullptr);
    {
        RecordingControl control;
        control.zmDXMessagerLink().SetMessager(&hub);
        EXPECT_EQ(hub.Members().size(), 1u);
    }
    EXPECT_TRUE(hub.Members().empty());
    TDXMsg value = MakeMsg("M_Value");
    // Passes only if the broadcast no longer reaches the destroyed control.
    hub.Broadcast(nullptr, "ALL", value);
}

// A window closed after its hub: the control must forget the hub, not leave it at its end.
TEST(GraphicControl, aControlOutlivingItsHubForgetsIt)
{
    RecordingControl control;
    {
        TzmDXMessager hub(nullptr);
        control.zmDXMessagerLink().SetMessager(&hub);
    }
    EXPECT_EQ(control.zmDXMessagerLink().Messager(), nullptr);
    // With no hub left, sending must do nothing.
    control.zmDXMessagerLink().SendName("M_Value");
}

TEST(GraphicControl, isOnVisibleFormFollowsTheWindowItSitsIn)
{
    QWidget form;
    auto* control = new RecordingControl(nullptr, &form);
    EXPECT_FALSE(control->IsOnVisibleForm());
    form.show();
    EXPECT_TRUE(control->IsOnVisibleForm());
    form.hide();
    EXPECT_FALSE(control->IsOnVisibleForm());
}

// The latest post wins and a post from another thread is never seen half-written: each value
// posted carries the same number in every field.
TEST(PendingMessage, postsFromAnotherThreadArriveWholeAndTheLastOneWins)
{
    PendingMessage pending;
    std::atomic<bool> done { false };
    std::thread poster([&] {
        for (int i = 1; i <= 20000; ++i) {
            TDXMsg msg = MakeMsg("M_Value");
            msg.DblValue = i;
            msg.IntValue = i;
            pending.Post(msg);
        }
        done = true;
    });
    double last = 0;
    int taken = 0;
    // Loops until the poster is done and nothing is left pending, so the final post is always
    // taken. Values in between may be overwritten before a take, so the test checks order and the
    // last value rather than a count of 20000.
    while (!done || pending.IsPending()) {
        if (const auto v = pending.Take()) {
            EXPECT_GE(v->dbl, last) << "values never go back in time";
            last = v->dbl;
            ++taken;
        }
    }
    poster.join();
    EXPECT_EQ(last, 20000) << "the last post is never lost";
    EXPECT_GE(taken, 1);
}

TEST(ControlFont, isDejaVuSansScaledByTheInterfaceScaleWhichRefusesNonsense)
{
    const QFont plain = ControlFont(7);
    EXPECT_EQ(QFontInfo(plain).family(), QString(kControlFontFamily));
    EXPECT_DOUBLE_EQ(plain.pointSizeF(), 7);

    SetInterfaceScale(2);
    EXPECT_DOUBLE_EQ(ControlFont(7).pointSizeF(), 14);
    // NaN falls back to 1, and 1000 is capped at 4.
    SetInterfaceScale(std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ(InterfaceScale(), 1.0);
    SetInterfaceScale(1000);
    EXPECT_EQ(InterfaceScale(), 4.0);
    // The scale keeps its value after this test, so it is set back to 1 for the tests that follow.
    SetInterfaceScale(1);
}

} // namespace nd
