// The main window's commands on the real form: shortcuts reach the program, a panel button and its
// menu item run one action once, each panel opens its own context menu, and a command's name
// finds its action in the window.
#include "app/ActionTable.h"
#include "app/TzmNimbuloProps.h"
#include "app/window/MainCommands.h"
#include "devices/TzmDXRenderDevice.h"
#include "engine/TzmDXStreamLoad.h"
#include "engine/TzmDXUndo.h"
#include "nodes/TzmDXTransDCO.h"
#include "support/FakeUndoClock.h"
#include "support/RecordingMain.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QGroupBox>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace nd::test {
namespace {

    using Done = std::pair<int, double>;

    // Counts exact matches of both action and value, so a test can require exactly one run and
    // catch an action that runs twice.
    long Count(const RecordingMain& form, const Done& what)
    {
        return std::count(form.done.begin(), form.done.end(), what);
    }

    // The item named name in menu or its submenus; null when it has none.
    QAction* ItemNamed(const QMenu& menu, const QString& name)
    {
        // Items that have a submenu are searched inside and never matched by their own name.
        for (QAction* item : menu.actions()) {
            if (QMenu* submenu = item->menu()) {
                if (QAction* found = ItemNamed(*submenu, name))
                    return found;
            } else if (item->objectName() == name) {
                return item;
            }
        }
        return nullptr;
    }

    // A running form on the offline device, one undo step behind it.
    class CommandsOnTheForm : public ::testing::Test {
    protected:
        // Gives every test a bound device and one closed undo step (the DCO1 frequency change), so
        // that Ctrl+Z and aUndo have something to take back.
        void SetUp() override
        {
            // Cleared before any Start so that the first-start device dialog does not block the
            // test.
            form.Opt().SetzmFirstStart(false); // set up before: no device dialog on Start
            form.BindDeviceTo(offline);
            form.Undo().SetClock(&clock);
            form.Undo().SetzmEnabled(true);
            form.Node<TzmDXTransDCO>("DCO1")->SetzmDXFrequency(321.0);
            clock.now += 2000;
            form.Undo().Tick();
        }

        // Keys go to the main window, so the window's shortcuts are what respond.
        void Press(int key, Qt::KeyboardModifiers modifiers)
        {
            QTest::keyClick(&form.Window(), static_cast<Qt::Key>(key), modifiers);
        }

        // The members are built in this order (clock, form, then device), all before SetUp runs,
        // which uses them together.
        FakeUndoClock clock;
        RecordingMain form;
        TzmDXRenderDevice offline { nullptr };
    };

    TEST_F(CommandsOnTheForm, shortcutsReachTheProgramOnce)
    {
        struct Case {
            int key;
            Qt::KeyboardModifiers modifiers;
            Done done;
        };
        // Order matters: Ctrl+Z takes back the step from SetUp, and Ctrl+Shift+Z then has that
        // step to redo. Ctrl+7 expects the random action one past the one that aRandom0 runs.
        const Case cases[] = {
            { Qt::Key_F1, Qt::ControlModifier, { kActionStartStop, 1 } },
            { Qt::Key_F2, Qt::ControlModifier, { kActionStartStop, 0 } },
            { Qt::Key_Z, Qt::ControlModifier, { kActionUndo, 1 } },
            { Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier, { kActionRedo, 1 } },
            { Qt::Key_F1, Qt::ShiftModifier, { kActionWindowsShowHide, 1 } },
            { Qt::Key_F7, Qt::ShiftModifier, { kActionWindowsShowHide, 7 } },
            { Qt::Key_5, Qt::ControlModifier, { kActionRandomDco, 1 } },
            { Qt::Key_7, Qt::ControlModifier, { kActionRandomDelayLengthPitch + 1, 1 } },
            { Qt::Key_0, Qt::ControlModifier | Qt::AltModifier, { kActionResetAll, 1 } },
        };
        for (const Case& c : cases) {
            form.done.clear();
            Press(c.key, c.modifiers);
            // Exactly one, not at least one, so a key that reached both a button and its action
            // would fail.
            EXPECT_EQ(Count(form, c.done), 1)
                << QKeySequence(c.key | c.modifiers).toString().toStdString();
        }
        // The last Start/Stop key pressed was Ctrl+F2, so the offline device must end up not
        // running.
        EXPECT_FALSE(offline.GetzmDXDSPOn()) << "Ctrl+F2 stopped what Ctrl+F1 started";
    }

    TEST_F(CommandsOnTheForm, ctrlOneLoadsTheFirstBuiltInSheet)
    {
        // Cleared first, so the name checked below can only have come from Ctrl+1.
        form.Open().SetzmResourceName("");
        Press(Qt::Key_1, Qt::ControlModifier);
        EXPECT_EQ(form.Open().zmResourceName(), "NEWRESET");
    }

    TEST_F(CommandsOnTheForm, aPanelButtonAndItsMenuItemRunTheSameActionOnce)
    {
        struct Case {
            const char* name;
            MainMenuId menu;
            Done done;
        };
        const Case cases[] = {
            { "aResetDCO", MainMenuId::File, { kActionResetDco, 1 } },
            { "aRandom2", MainMenuId::File, { kActionRandomDelayLengthPitch + 2, 1 } },
            { "aShowOsc", MainMenuId::Windows, { kActionWindowsShowHide, 4 } },
            { "aShowCPU", MainMenuId::Popup, { kActionWindowsShowHide, 5 } },
            { "aUndo", MainMenuId::Edit, { kActionUndo, 1 } },
        };
        for (const Case& c : cases) {
            form.done.clear();
            QTest::mouseClick(form.Widgets().Button(c.name), Qt::LeftButton);
            EXPECT_EQ(Count(form, c.done), 1) << c.name << " button";
            // Redo what undo took back, so the menu's undo has a step again.
            if (c.done.first == kActionUndo)
                form.ExecuteAction(kActionRedo, 1.0);
            form.done.clear();
            // Searches the whole menu, submenus included, for the item with the button's name.
            QAction* item = ItemNamed(form.Commands().Menu(c.menu), QString::fromUtf8(c.name));
            ASSERT_TRUE(item) << c.name;
            item->trigger();
            EXPECT_EQ(Count(form, c.done), 1) << c.name << " menu item";
        }
    }

    TEST_F(CommandsOnTheForm, aCommandButtonFollowsItsActionsState)
    {
        QAction& autoUpdate = form.Commands().Action("aCloudAutoUpDate");
        QAbstractButton* button = form.Widgets().Button("aCloudAutoUpDate");
        for (bool on : { false, true }) {
            // Set through the commands and not on the button, so the check shows that the button
            // follows its action.
            form.Commands().SetChecked("aCloudAutoUpDate", on);
            EXPECT_EQ(button->isChecked(), on);
        }
        QAction& redo = form.Commands().Action("aRedo");
        for (bool on : { true, false }) {
            redo.setEnabled(on);
            EXPECT_EQ(form.Widgets().Button("aRedo")->isEnabled(), on);
        }
        // Still checked, because the loop above set it to true last.
        EXPECT_TRUE(autoUpdate.isChecked());
        // The disabled commands' buttons stand there, disabled with them.
        for (const char* later : { "aJoySetup", "aJoyEnable", "aJoyForceEnable", "aScale" }) {
            EXPECT_FALSE(form.Commands().Action(later).isEnabled()) << later;
            EXPECT_FALSE(form.Widgets().Button(later)->isEnabled()) << later;
        }
    }

    TEST_F(CommandsOnTheForm, aCommandsNameFindsItsActionInTheWindow)
    {
        // A language line "fMain.<name>.Caption" addresses the window's child of that name.
        for (const char* name : { "aStart", "aOpen", "aUndo", "aNewbieMode", "aMidiSetup",
                 "aScale3dB", "aShowTangle", "aResetAll" }) {
            const QList<QObject*> named
                = form.Window().findChildren<QObject*>(QString::fromUtf8(name));
            // Exactly one child with this name, and it must be the action itself, so a caption
            // line that uses the name reaches that action.
            ASSERT_EQ(named.size(), 1) << name;
            EXPECT_EQ(named.front(), &form.Commands().Action(name)) << name;
        }
    }

    TEST_F(CommandsOnTheForm, eachPanelOpensItsContextMenu)
    {
        struct Case {
            const char* panel;
            MainMenuId menu;
        };
        const Case cases[] = {
            { "gpRun", MainMenuId::Nimbulo },
            { "gpMorph", MainMenuId::Popup },
            { "gpUndo", MainMenuId::Edit },
            { "gpLoadlist", MainMenuId::Loadlist },
            { "gpRecord", MainMenuId::Record },
            { "gpEffects", MainMenuId::Loadlist },
            { "gpSetup", MainMenuId::Nimbulo },
            { "gpVaporRandom", MainMenuId::Popup },
            { "gpLogo", MainMenuId::Help },
        };
        // Shown so that mapToGlobal gives real screen points and popups can open.
        form.Window().show();
        for (const Case& c : cases) {
            QGroupBox* panel = form.Widgets().panels.at(c.panel);
            QContextMenuEvent click(
                QContextMenuEvent::Mouse, QPoint(4, 4), panel->mapToGlobal(QPoint(4, 4)));
            // sendEvent returns before the check, so this passes only if the panel opens its menu
            // without blocking and leaves it as the active popup.
            QApplication::sendEvent(panel, &click);
            QWidget* open = QApplication::activePopupWidget();
            EXPECT_EQ(open, &form.Commands().Menu(c.menu)) << c.panel;
            // Closed so that the next panel's menu is not checked against a popup that is still
            // open.
            if (open)
                open->close();
        }
        form.Window().hide();
    }

} // namespace
} // namespace nd::test
