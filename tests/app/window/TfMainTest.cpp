// The main window against the real form: the run buttons and status bar follow the engine on the
// offline device, a level slider and its node follow each other through the paired hubs, the
// status bar shows undo and modified states, a damaged sheet leaves the window working, and the
// mouse wheel reaches only the slider under the mouse.
#include "app/window/TfMain.h"
#include "app/ActionTable.h"
#include "app/MainDeviceDisplay.h"
#include "app/TzmNimbuloProps.h"
#include "app/window/MainStatusBar.h"
#include "bridge/device/TzmDXVSTBridge.h"
#include "devices/TzmDXDSP.h"
#include "devices/TzmDXRenderDevice.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/TzmDXOut.h"
#include "engine/TzmDXStreamSave.h"
#include "engine/TzmDXTimer.h"
#include "engine/TzmDXUndo.h"
#include "granular/TzmDXTransCloud.h"
#include "nodes/TzmDXTransDCO.h"
#include "nodes/TzmDXTransVol.h"
#include "support/FakeUndoClock.h"
#include "support/RecordingDialogs.h"
#include "support/TestFolders.h"
#include "support/WidgetProbes.h"
#include "visual/TzmDXTrackBarCombo.h"

#include <QAbstractButton>
#include <QSpinBox>
#include <QTest>

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    // Returns the text of one status bar panel as std::string so it compares directly with
    // ProgramText; the tests read panel 0 for the engine state, panel 1 for the modified state and
    // panel 2 for the undo level.
    std::string Shown(const TfMain& form, int panel)
    {
        return form.Widgets().statusBar->Text(panel).toStdString();
    }

    // Start and Stop behave as a pair in which the last pressed button stays checked. Only the
    // button that can act is enabled, and panel 0 switches between the off and on texts with the
    // device's state.
    TEST(TfMain, StartAndStopOnTheOfflineDeviceShowInTheStatusBarAndTheRunButtons)
    {
        TfMain form;
        form.Opt().SetzmFirstStart(false); // set up before: no device dialog on Start
        // The offline device is built with a null argument and bound to the form, so the run
        // buttons act on this object and the test can read its state.
        TzmDXRenderDevice offline(nullptr);
        form.BindDeviceTo(offline);
        QAbstractButton* start = form.Widgets().Button("aStart");
        QAbstractButton* stop = form.Widgets().Button("aStop");
        // This is the state before any click: the engine is off, so only Start is enabled.
        EXPECT_EQ(Shown(form, 0), ProgramText("nbl_StatusDSPOffText"));
        EXPECT_TRUE(start->isEnabled());
        EXPECT_FALSE(stop->isEnabled());

        QTest::mouseClick(start, Qt::LeftButton);
        // ASSERT rather than EXPECT, because the button checks below mean nothing if the engine
        // did not start.
        ASSERT_TRUE(offline.GetzmDXDSPOn());
        EXPECT_EQ(Shown(form, 0), ProgramText("nbl_StatusDSPOnText"));
        EXPECT_FALSE(start->isEnabled());
        EXPECT_TRUE(start->isChecked()) << "Start stays down while the engine runs";
        EXPECT_TRUE(stop->isEnabled());
        EXPECT_FALSE(stop->isChecked());

        // After Stop, Start is enabled again and Stop stays checked.
        QTest::mouseClick(stop, Qt::LeftButton);
        EXPECT_FALSE(offline.GetzmDXDSPOn());
        EXPECT_EQ(Shown(form, 0), ProgramText("nbl_StatusDSPOffText"));
        EXPECT_TRUE(start->isEnabled());
        EXPECT_TRUE(stop->isChecked());
    }

    // The slider captions, the node names and the structure view's captions all come from the same
    // channel mapping, so a rotated offset must show the same names in each of them.
    TEST(TfMain, TheSoundCardsOutputsNameTheSlidersAndTheStructureViewAlike)
    {
        TfMain form;
        form.DirectX().SetzmDXDeviceCountOutput(1); // one output pair: OutL and OutR
        // Setting offset 0 first makes the result of offset 1 independent of whatever offset the
        // form started with.
        form.SetChannelOffset(0);
        form.SetChannelOffset(1); // rotated: OutL on channel 1, Out9 on channel 0
        const auto& outputs = form.Widgets().outputs;
        const std::string notAssigned = ProgramText("nbl_OutNotAssigned");
        // With the offset at 1, slider 0 shows the caption prefix with "2R", slider 1 has no
        // device, and slider 9 shows the bare "1L".
        EXPECT_EQ(outputs[0]->Caption(), ProgramText("nbl_OutCaption") + " 2R");
        EXPECT_EQ(outputs[1]->Caption(), notAssigned) << "channel 2 has no device";
        EXPECT_EQ(outputs[9]->Caption(), "1L");
        // The structure view's link caption for OutL must equal slider 0's caption.
        EXPECT_EQ(form.Node<TzmDXOut>("OutL")->zmDXTangleLink().Caption(), outputs[0]->Caption());
        EXPECT_EQ(form.Node<TzmDXOut>("Out9")->zmDXTangleLink().Caption(), "1L");
    }

    TEST(TfMain, ADraggedLevelSliderMovesItsNodeAndTheNodesMessageMovesTheSliderBack)
    {
        TfMain form;
        QWidget& window = form.Window();
        // The window is shown so that the slider is laid out and its thumb geometry gives real
        // pixel positions for the mouse.
        window.show();
        auto* slider = window.findChild<TzmDXTrackBarCombo*>("tbOutL");
        auto* node = form.Node<TzmDXTransVol>("VolOutL");
        ASSERT_TRUE(slider && node);
        // The node holds a double dB value and the slider an integer one, so the node's value is
        // rounded for the comparison.
        EXPECT_EQ(slider->zmDXValuedB(), std::lround(node->zmDXVolumedB()))
            << "the slider starts where its node stands";

        // The node's own change travels back through the engine hub and the window hub.
        node->SetzmDXVolumedB(-20.0);
        // The node's change only reaches the slider once the volume hub delivers its queued
        // messages on a tick.
        BroadcastTick(form.VolMessager());
        EXPECT_EQ(slider->zmDXValuedB(), -20);

        const TrackBarGeometry g = slider->Geometry();
        // The drag starts at the centre of the thumb rectangle for the slider's current position,
        // so the press grabs the thumb rather than the track.
        const TrackRect thumb = g.Thumb(slider->zmDXPosition());
        const QPoint from((thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2);
        const QPoint to = from - QPoint(0, 25); // upwards: louder
        QTest::mousePress(slider, Qt::LeftButton, {}, from);
        QTest::mouseMove(slider, to);
        QTest::mouseRelease(slider, Qt::LeftButton, {}, to);
        // Moving 25 pixels up only has to raise the value above -20 dB; the exact amount depends
        // on the slider's scale.
        ASSERT_GT(slider->zmDXValuedB(), -20);
        // The node takes the dragged value within 0.05 dB.
        EXPECT_NEAR(node->zmDXVolumedB(), slider->zmDXValuedB(), 0.05);

        // A slider on the other hub follows its node likewise.
        auto* trigger = window.findChild<TzmDXTrackBarCombo*>("tbCTrigger");
        ASSERT_TRUE(trigger);
        // A trigger level message of -7 dB is broadcast from no sender to "ALL" on the graphics
        // hub; the tick that follows delivers it to the trigger slider.
        TDXMsg level = MakeMsg("M_TriggerLeveldBC");
        level.dBValue = -7.0;
        form.GrafikMessager().Broadcast(nullptr, "ALL", level);
        BroadcastTick(form.GrafikMessager());
        EXPECT_EQ(trigger->zmDXValuedB(), -7);
    }

    // Panel 1 shows whether the sheet is modified and panel 2 shows the undo level, while the Undo
    // and Redo buttons follow the same level.
    TEST(TfMain, TheStatusBarShowsTheUndoLevelAndTheModifiedSheet)
    {
        // The fake clock makes the undo snapshots depend only on the time the test advances, not
        // on wall-clock time.
        FakeUndoClock clock;
        TfMain form;
        form.Undo().SetClock(&clock);
        form.Undo().SetzmEnabled(true);
        // The modified flag is cleared first so that the clean state can be checked.
        form.Save().SetzmModified(false);
        EXPECT_EQ(Shown(form, 1), ProgramText("nbl_StatusNotModifiedText"));
        EXPECT_EQ(Shown(form, 2), "") << "undo level 0 leaves the panel empty";
        EXPECT_FALSE(form.Widgets().Button("aUndo")->isEnabled());

        auto* dco = form.Node<TzmDXTransDCO>("DCO1");
        // There are three frequency changes (201, 202 and 203 Hz), each followed by a 2000-unit
        // clock advance and an undo tick. These raise the undo level to 3, which panel 2 shows
        // after its prefix.
        for (int step = 1; step <= 3; ++step) {
            dco->SetzmDXFrequency(200.0 + step);
            clock.now += 2000;
            form.Undo().Tick();
        }
        EXPECT_EQ(Shown(form, 1), ProgramText("nbl_StatusModifiedText"));
        EXPECT_EQ(Shown(form, 2), ProgramText("nbl_StatusUndoLevel") + "3");
        EXPECT_TRUE(form.Widgets().Button("aUndo")->isEnabled());
        EXPECT_FALSE(form.Widgets().Button("aRedo")->isEnabled());

        // One Undo click drops the level from 3 to 2 and enables Redo.
        QTest::mouseClick(form.Widgets().Button("aUndo"), Qt::LeftButton);
        EXPECT_EQ(Shown(form, 2), ProgramText("nbl_StatusUndoLevel") + "2");
        EXPECT_TRUE(form.Widgets().Button("aRedo")->isEnabled());
    }

    // A truncated sheet reports one error naming the file and leaves the title and controls
    // unchanged. A later open of the intact sheet still works.
    TEST(TfMain, ADamagedSheetOpenedFromTheWindowShowsTheErrorAndTheWindowGoesOn)
    {
        TempFolder folder;
        RecordingDialogs dialogs;
        std::string sheet;
        {
            // A separate form writes the intact sheet with 17 generators and -7 dB on VolOutL. Its
            // scope ends before the form under test is created.
            TfAction other;
            other.Node<TzmDXTransCloud>("Cloud")->SetzmDXGenerators(17);
            other.Node<TzmDXTransVol>("VolOutL")->SetzmDXVolumedB(-7.0);
            ASSERT_TRUE(other.SaveSheetFile((folder.Path() / "whole.nbx").string()));
            sheet = ReadBytes(folder.Path() / "whole.nbx");
        }
        const auto damaged = folder.Path() / "cut.nbx";
        // The damaged copy is the same bytes with the last 200 cut off.
        WriteBytes(damaged, std::string_view(sheet).substr(0, sheet.size() - 200));

        QueuedGuiDispatcher gui;
        // The dispatcher is declared before the form, so it stays installed for the form's whole
        // life, including its destruction.
        const ScopedGuiDispatcher installed(&gui);
        TfMain form;
        const QString title = form.Window().windowTitle();
        // The recorded dialogs answer the two file requests in order: the first Open gets the
        // damaged file and the second gets the intact one.
        dialogs.files = { damaged.string(), (folder.Path() / "whole.nbx").string() };
        QTest::mouseClick(form.Widgets().Button("aOpen"), Qt::LeftButton);
        const std::vector<std::string> errors = dialogs.Errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find("cut.nbx"), std::string::npos) << errors[0];
        EXPECT_EQ(form.Window().windowTitle(), title);
        // The generator control keeps 1, the value the new form starts with, so nothing from the
        // damaged file was taken over.
        EXPECT_EQ(form.Widgets().generators->value(), 1);

        // The window goes on: the whole sheet opens and the controls show it.
        QTest::mouseClick(form.Widgets().Button("aOpen"), Qt::LeftButton);
        // The second open adds no error, so the count stays at the single one from the damaged
        // file.
        EXPECT_EQ(dialogs.Errors().size(), 1u);
        EXPECT_EQ(form.Widgets().generators->value(), 17);
        // The levels from the sheet reach the output slider only through the volume hub, so a tick
        // is needed before slider 0 shows -7.
        BroadcastTick(form.VolMessager());
        EXPECT_EQ(form.Widgets().outputs[0]->zmDXValuedB(), -7) << "the levels follow the sheet";
        EXPECT_NE(form.Window().windowTitle().indexOf(QStringLiteral("whole.nbx")), -1);
        // The graphics file timer's thread is switched off before the form is destroyed at the end
        // of the test.
        form.GrafikFileTimer().SetzmDXThreadRun(false);
    }

    // With the sheet modified, Cancel on the save question keeps the window open and writes no
    // start sheet. No lets it close, and the next form starts with the same sound.
    TEST(TfMain, ClosingAsksAboutAModifiedSheetAndKeepsTheSoundAsTheStartSheet)
    {
        // The scoped data folders give the user file location where NimbuloDovo.nbx is looked for
        // after each close.
        ScopedDataFolders folders;
        QueuedGuiDispatcher gui;
        const ScopedGuiDispatcher installed(&gui);
        RecordingDialogs dialogs;
        {
            TfMain form;
            form.VST().SetLinkFactory(nullptr); // plug-ins of other tests must not find it
            form.Show();
            ASSERT_TRUE(form.Window().isVisible());
            ASSERT_FALSE(form.Save().zmModified());
            // Changing the generator count is enough to set the modified flag checked on the next
            // line.
            form.Node<TzmDXTransCloud>("Cloud")->SetzmDXGenerators(29);
            ASSERT_TRUE(form.Save().zmModified());

            // Cancel refuses the close: the window stays visible, exactly one question was asked,
            // and no start sheet file exists yet.
            dialogs.answer = kAnswerCancel;
            EXPECT_FALSE(form.Window().close());
            EXPECT_TRUE(form.Window().isVisible());
            EXPECT_EQ(dialogs.calls.size(), 1u) << "the save question";
            EXPECT_FALSE(std::filesystem::exists(folders.UserFile("NimbuloDovo.nbx")));

            // Answering No lets the window close without the save question blocking it.
            dialogs.answer = kAnswerNo;
            EXPECT_TRUE(form.Window().close());
            EXPECT_FALSE(form.Window().isVisible());
            form.GrafikFileTimer().SetzmDXThreadRun(false);
        }
        // The next start shows the same sound.
        TfMain next;
        next.VST().SetLinkFactory(nullptr);
        next.Show();
        EXPECT_EQ(next.Node<TzmDXTransCloud>("Cloud")->zmDXGenerators(), 29);
        EXPECT_EQ(next.Widgets().generators->value(), 29);
        // The streamed message, and with it front(), is only evaluated when the expectation fails,
        // that is, when the error list is not empty.
        EXPECT_TRUE(dialogs.Errors().empty()) << dialogs.Errors().front();
        next.GrafikFileTimer().SetzmDXThreadRun(false);
    }

    // A wheel step is routed only to the slider last entered, and only while the pointer is over
    // it.
    TEST(TfMain, TheWheelTurnsOnlyTheLastHoveredSliderAndOnlyUnderTheMouse)
    {
        TfMain form;
        QWidget& window = form.Window();
        window.show();
        auto* slider = window.findChild<TzmDXTrackBarCombo*>("tbDCO");
        ASSERT_TRUE(slider);
        // The inside point is the slider's centre and the outside point is 20 pixels left of it,
        // both in global coordinates as RouteWheel takes them.
        const QPoint inside = slider->mapToGlobal(slider->rect().center());
        const QPoint outside = slider->mapToGlobal(QPoint(-20, slider->height() / 2));
        // A delta of 120 is one standard wheel notch; nothing takes it before any slider has been
        // entered.
        EXPECT_FALSE(form.RouteWheel(inside, 120)) << "no slider was hovered yet";

        // The enter event is sent directly, which makes the slider the wheel target without moving
        // the real cursor.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(inside));
        QApplication::sendEvent(slider, &enter);
        ASSERT_EQ(form.WheelTarget(), slider);
        const double before = slider->WheelOffset();
        // Outside the slider the wheel is refused and the slider's offset is unchanged; inside, it
        // is taken and the offset moves.
        EXPECT_FALSE(form.RouteWheel(outside, 120));
        EXPECT_EQ(slider->WheelOffset(), before);
        EXPECT_TRUE(form.RouteWheel(inside, 120));
        EXPECT_NE(slider->WheelOffset(), before);
    }

} // namespace
} // namespace nd::test
