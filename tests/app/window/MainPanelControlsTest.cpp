// The main window's panel buttons and fields reach the program actions they stand for, and the
// controls show what those actions did.
#include "app/ActionTable.h"
#include "app/TzmNimbuloProps.h"
#include "app/window/TfMain.h"
#include "devices/TzmDXRenderDevice.h"
#include "engine/TzmDXUndo.h"
#include "granular/TzmDXTransCloud.h"
#include "nodes/TzmDXTransDCO.h"
#include "nodes/TzmDXTransVol.h"
#include "support/FakeUndoClock.h"
#include "support/RecordingMain.h"
#include "support/WidgetProbes.h"
#include "visual/TzmDXTrackBarCombo.h"
#include "visual/TzmDXTrackBarDouble.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHelpEvent>
#include <QSpinBox>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace nd::test {
namespace {

    // The cases run in order on one form, so a button listed twice sees the state its first press
    // left: the first aMorphPause press pauses (1) and the second resumes (0). The aShow buttons
    // send the window's index, from 1 to 7, as the value.
    TEST(MainPanelControls, EveryActionButtonRunsItsProgramAction)
    {
        // One press: the button's object name, and the action and value that the press must record
        // first.
        struct Case {
            const char* button;
            int action;
            double value;
        };
        const Case cases[] = {
            { "aStart", kActionStartStop, 1 },
            { "aStop", kActionStartStop, 0 },
            { "aMorphApply", kActionMorphApply, 1 },
            { "aMorphFastForward", kActionMorphFastForward, 1 },
            { "aMorphPause", kActionMorphPause, 1 }, // up: pauses
            { "aMorphPause", kActionMorphPause, 0 }, // down: resumes
            { "aCloudTrigger", kActionTriggerManual, 1 },
            // The cloud starts updating on its own: the button is down, a press lets it up.
            { "aCloudAutoUpDate", kActionTriggerAutoOnOff, 0 },
            { "aCloudAutoUpDate", kActionTriggerAutoOnOff, 1 },
            { "aResetDCO", kActionResetDco, 1 },
            { "aRandomDCO", kActionRandomDco, 1 },
            { "aShowCloud", kActionWindowsShowHide, 1 },
            { "aShowIOLevel", kActionWindowsShowHide, 2 },
            { "aShowFileLevel", kActionWindowsShowHide, 3 },
            { "aShowOsc", kActionWindowsShowHide, 4 },
            { "aShowCPU", kActionWindowsShowHide, 5 },
            { "aShowMemo", kActionWindowsShowHide, 6 },
            { "aShowTangle", kActionWindowsShowHide, 7 },
            { "aReset0", kActionResetDelayLengthPitch, 1 },
            { "aReset3", kActionResetVolumePan, 1 },
            { "aResetAll", kActionResetAll, 1 },
            { "aRandom0", kActionRandomDelayLengthPitch, 1 },
            { "aRandom3", kActionRandomVolumePan, 1 },
            { "aRandomAll", kActionRandomAll, 1 },
        };
        // RecordingMain keeps each action it runs in done, as a pair of action and value, so a
        // press can be checked without looking at the engine.
        RecordingMain form;
        form.Opt().SetzmFirstStart(false); // set up before: no device dialog on Start
        // Start needs a bound device to run on; this one is built with a null argument and bound
        // before any button is pressed.
        TzmDXRenderDevice offline(nullptr);
        form.BindDeviceTo(offline);
        for (const Case& c : cases) {
            QAbstractButton* button = form.Widgets().Button(c.button);
            ASSERT_TRUE(button) << c.button;
            ASSERT_TRUE(button->isEnabled()) << c.button;
            // Cleared before each press, so front() is the first action that this press ran.
            form.done.clear();
            QTest::mouseClick(button, Qt::LeftButton);
            ASSERT_FALSE(form.done.empty()) << c.button;
            // Only the first recorded entry is compared; any further actions run by the same press
            // are not checked.
            EXPECT_EQ(form.done.front(), std::make_pair(c.action, c.value)) << c.button;
        }
        // Buttons of parts not built yet stand there, disabled.
        for (const char* later : { "aJoySetup", "aJoyEnable", "aJoyForceEnable" })
            EXPECT_FALSE(form.Widgets().Button(later)->isEnabled()) << later;
    }

    // Both ways between the time field and the form: typing reaches the form and the slider, and
    // SetMorphTime reaches the field.
    TEST(MainPanelControls, TheMorphTimeFieldAndSliderRunTheActionAndShowTheTime)
    {
        RecordingMain form;
        form.Widgets().morphTime->setValue(2.5);
        // setValue from code does not emit editingFinished in Qt, so the signal is emitted by
        // hand, as it would be when the user finishes typing.
        emit form.Widgets().morphTime->editingFinished();
        EXPECT_EQ(form.MorphTime(), 2.5);
        // Compared within 0.05 rather than exactly, so the test does not require the slider to
        // hold 2.5 exactly.
        EXPECT_NEAR(form.Widgets().morph->zmDXValueDouble(), 2.5, 0.05)
            << "the slider shows the time typed";
        form.SetMorphTime(0.5);
        EXPECT_DOUBLE_EQ(form.Widgets().morphTime->value(), 0.5);

        QAbstractButton* pause = form.Widgets().Button("aMorphPause");
        // Each press toggles the checked state, so two presses end where the test began.
        QTest::mouseClick(pause, Qt::LeftButton);
        EXPECT_TRUE(pause->isChecked()) << "down while the glide is paused";
        QTest::mouseClick(pause, Qt::LeftButton);
        EXPECT_FALSE(pause->isChecked());
    }

    TEST(MainPanelControls, TheVaporizersListsAndFieldsSetTheCloud)
    {
        // A plain TfMain, not RecordingMain, so the controls' actions really reach the Cloud node
        // that is checked below.
        TfMain form;
        auto* cloud = form.Node<TzmDXTransCloud>("Cloud");
        // For this spin box, setValue alone is enough to reach the node.
        form.Widgets().generators->setValue(23);
        EXPECT_EQ(cloud->zmDXGenerators(), 23);

        form.Widgets().filterMode->setCurrentIndex(2);
        // activated is emitted only on user choice in Qt, not by setCurrentIndex, so each list's
        // signal is sent by hand with the same index.
        emit form.Widgets().filterMode->activated(2);
        EXPECT_EQ(static_cast<int>(cloud->zmDXIIRMode()), 2);
        form.Widgets().windowType->setCurrentIndex(8);
        emit form.Widgets().windowType->activated(8);
        EXPECT_EQ(static_cast<int>(cloud->zmDXWindowType()), 8);

        // The labels put the defaults back, and the lists show them.
        auto* panel = form.Widgets().panels.at("gpVaporizer");
        // Pressing the two labels puts both lists back to their defaults: window type 6 and filter
        // mode 4, both as indices in the lists.
        QTest::mouseClick(panel->findChild<QAbstractButton*>("lWindowType"), Qt::LeftButton);
        QTest::mouseClick(panel->findChild<QAbstractButton*>("lFilterMode"), Qt::LeftButton);
        EXPECT_EQ(static_cast<int>(cloud->zmDXWindowType()), 6);
        EXPECT_EQ(form.Widgets().windowType->currentIndex(), 6);
        EXPECT_EQ(form.Widgets().filterMode->currentIndex(), 4);

        // A value the engine took without the field shows after a refresh, and runs nothing.
        form.ExecuteAction(kActionGenerators, 31);
        EXPECT_EQ(form.Widgets().generators->value(), 31);
        EXPECT_EQ(cloud->zmDXGenerators(), 31);
    }

    TEST(MainPanelControls, LinkPutsBothInputLevelsInOneGroup)
    {
        TfMain form;
        QAbstractButton* link = form.Widgets().Button("Link");
        // The button is enabled by hand so that the test does not depend on what the sound card
        // captures.
        link->setEnabled(true); // whatever the sound card captures
        auto* left = form.Node<TzmDXTransVol>("VolInL");
        auto* right = form.Node<TzmDXTransVol>("VolInR");
        // This is an ASSERT because the loop relies on group 1 at the start: the first press gives
        // 0 and the second gives 1 again.
        ASSERT_EQ(left->zmDXGroup(), 1) << "the graph starts with the inputs linked";
        EXPECT_TRUE(link->isChecked());
        for (const int group : { 0, 1 }) {
            QTest::mouseClick(link, Qt::LeftButton);
            EXPECT_EQ(left->zmDXGroup(), group);
            EXPECT_EQ(right->zmDXGroup(), group);
        }
        // Undone or loaded, the button shows the group again.
        left->SetzmDXGroup(0);
        // Any executed action refreshes the controls; kActionGenerators with 3 is used only for
        // that refresh.
        form.ExecuteAction(kActionGenerators, 3); // refreshes the controls
        EXPECT_FALSE(link->isChecked());
    }

    TEST(MainPanelControls, ClosingAnUndoGroupClearsTheChangeMarks)
    {
        // The fake clock lets the test move undo time forward by hand instead of waiting.
        FakeUndoClock clock;
        TfMain form;
        form.Undo().SetClock(&clock);
        form.Undo().SetzmEnabled(true);
        const MainWidgets& w = form.Widgets();
        std::vector<TzmDXTrackBarIntCustom*> sliders = { w.trigger, w.birthTime, w.envelopeTimes[0],
            w.envelopeTimes[1], w.envelopeTimes[2] };
        for (auto* slider : sliders) {
            // A one-step move on each slider sets its change mark; the ASSERT makes sure each mark
            // is set before the test expects it to be cleared.
            slider->SetzmDXPosition(slider->zmDXPosition() + 1);
            ASSERT_TRUE(slider->zmDXHasChanged()) << slider->objectName().toStdString();
        }

        // A real change in the graph, made after undo is enabled, for the undo group to hold.
        form.Node<TzmDXTransDCO>("DCO1")->SetzmDXFrequency(300.0);
        // The clock is moved forward before Tick, so that Tick closes the open group.
        clock.now += 2000;
        form.Undo().Tick(); // the group closes; the marks go on the next GUI tick
        // The marks are cleared only when both messagers broadcast their tick.
        BroadcastTick(form.GrafikMessager());
        BroadcastTick(form.VolMessager());
        for (auto* slider : sliders)
            EXPECT_FALSE(slider->zmDXHasChanged()) << slider->objectName().toStdString();
    }

    // The font scales with the interface: 6 points at 100 % and 6 × 150 / 100 = 9 at 150 %. Hints
    // are switched on only in the 100 % case, so the tooltip check is tested both ways.
    TEST(MainPanelControls, TheLayoutScalesTheFontAndFitsTheWindowToThePanels)
    {
        struct Case {
            int scale;
            int points;
        };
        for (const Case c : { Case { 100, 6 }, Case { 150, 9 } }) {
            TfMain form;
            form.Opt().SetzmInterfaceScale(c.scale);
            form.Opt().SetzmInterfaceShowHint(c.scale == 100);
            form.Window().show();
            form.SetNewbieMode(true);
            QAbstractButton* open = form.Widgets().Button("aOpen");
            // A synthetic tooltip event 5 pixels inside the Open button, with the same point also
            // mapped to global coordinates.
            QHelpEvent hint(QEvent::ToolTip, QPoint(5, 5), open->mapToGlobal(QPoint(5, 5)));
            QApplication::sendEvent(open, &hint);
            EXPECT_EQ(QToolTip::isVisible(), form.Opt().zmInterfaceShowHint()) << c.scale;
            // Hidden so that the next scale starts without a tooltip already visible.
            QToolTip::hideText();
            EXPECT_EQ(form.Window().font().pointSize(), c.points) << c.scale;
            EXPECT_TRUE(form.Widgets().Button("aNewbieMode")->isChecked());
            const QGroupBox* status = form.Widgets().panels.at("gpStatus");
            // The window may grow no further than the bottom-right corner of the status panel.
            EXPECT_EQ(form.Window().maximumSize(),
                QSize(status->x() + status->width(), status->y() + status->height()));
        }
    }

} // namespace
} // namespace nd::test
