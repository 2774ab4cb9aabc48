// The main window's commands: every action, popup entry and shortcut reaches its operation; the
// shortcut lookup order; the menus; the menu bar buttons; the state setters; the clipboard.
#include "app/window/MainCommands.h"
#include "app/window/MainMenuBar.h"
#include "tests/support/RecordingCommandTarget.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace nd {
namespace {

    using test::RecordingCommandTarget;
    using Calls = std::vector<std::string>;

    // A window as the program builds it: a menu bar, a panel button sharing an action, an edit
    // field with the focus, and every action also added to the window itself, so that Qt's own
    // shortcut lookup would see each key if the handler let it.
    class CommandWindow : public testing::Test {
    protected:
        // commands is declared after window and target, so both exist when it is built from them.
        // The body then adds the widgets and every action before installing the shortcut handler.
        CommandWindow()
        {
            // At the screen's left edge: the menus open where asked, not pushed back from the right
            // edge.
            window.setGeometry(0, 40, 640, 360);
            auto* layout = new QVBoxLayout(&window);
            bar = new MainMenuBar(commands, &window);
            layout->addWidget(bar);
            startButton = new QToolButton(&window);
            // The tool button takes aStart as its default action. Clicking it triggers that same
            // action, which the menu bar also shows.
            startButton->setDefaultAction(&commands.Action("aStart"));
            layout->addWidget(startButton);
            field = new QLineEdit(&window);
            layout->addWidget(field);
            // Every command's action is added to the window as well, so Qt's own shortcut matching
            // sees each key. The installed handler must take the keys first, or a key would run
            // its command twice or be reported as ambiguous.
            for (const MainCommand& command : MainCommandList())
                window.addAction(&commands.Action(command.name));
            commands.InstallShortcutHandler();
            window.show();
            window.activateWindow();
            // Keys sent before the window is active may reach no widget. EXPECT lets the test go
            // on and report the failure.
            EXPECT_TRUE(QTest::qWaitForWindowActive(&window));
            // The edit field holds the focus, so every Press starts at a plain input widget that
            // handles keys of its own.
            field->setFocus();
        }
        ~CommandWindow() override
        {
            // Closes the popups one at a time until none is active, since an open popup menu takes
            // the keyboard and mouse input meant for the next test.
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        }

        void Press(const QKeySequence& key)
        {
            // Only the first combination of the sequence is sent, with its modifiers. Every
            // shortcut in these tests is a single combination.
            const QKeyCombination combination = key[0];
            QTest::keyClick(field, combination.key(), combination.keyboardModifiers());
        }

        QWidget window;
        RecordingCommandTarget target;
        // Members are destroyed in reverse order, so commands goes before target and window.
        MainCommands commands { target, window };
        // These widgets are children of window, which deletes them; the pointers only give the
        // tests access.
        MainMenuBar* bar = nullptr;
        QToolButton* startButton = nullptr;
        QLineEdit* field = nullptr;
    };

    // One row per command: the action's object name, and its caption with & marking the mnemonic.
    // It also holds the shortcut as portable key text, empty for none, and the call the recording
    // target must log.
    struct CommandCase {
        const char* name;
        const char* caption;
        const char* shortcut;
        const char* call; // empty: no operation of the target (the clipboard's)
    };

    // The rows must name exactly the commands that MainCommandList returns. The first test checks
    // this by comparing the two name sets.
    const CommandCase commandCases[] = {
        { "aStart", "DSP &Start", "Ctrl+F1", "ExecuteAction(11, 1)" },
        { "aStop", "DSP Sto&p", "Ctrl+F2", "ExecuteAction(11, 0)" },
        { "aNew1", "New &1 (Reset)", "Ctrl+1", "LoadBuiltInSheet(NEWRESET)" },
        { "aNew2", "New &2 (Mute)", "Ctrl+2", "LoadBuiltInSheet(NEWMUTE)" },
        { "aNew3", "New &3 (Thru)", "Ctrl+3", "LoadBuiltInSheet(NEWTHRU)" },
        { "aNew4", "New &4 (I like this one !)", "Ctrl+4", "LoadBuiltInSheet(NEWTOBLA)" },
        { "aOpen", "&Open...", "Ctrl+O", "OpenSheet" },
        { "aSave", "&Save", "Ctrl+S", "SaveSheet" },
        { "aSaveas", "Save &as...", "", "SaveSheetAs" },
        { "aPrintSetup", "Printer Set&up...", "", "PrintSetup" },
        { "aPrint", "&Print...", "", "PrintWindow" },
        { "aExitC", "&Exit", "", "CloseWindow" },
        { "aUndo", "&Undo", "Ctrl+Z", "ExecuteAction(29, 1)" },
        { "aRedo", "&Redo", "Ctrl+Shift+Z", "ExecuteAction(30, 1)" },
        { "aCut", "Cu&t", "Ctrl+X", "" },
        { "aCopy", "&Copy", "Ctrl+C", "" },
        { "aPaste", "&Paste", "Ctrl+V", "" },
        { "aNewbieMode", "&Newbie Mode", "", "ToggleNewbieMode" },
        { "aOptions", "&Options...", "Ctrl+F4", "ShowOptions(LastUsed)" },
        { "aRandomDCO", "Random DCOs", "Ctrl+5", "ExecuteAction(23, 1)" },
        { "aRandom0", "Random (Delay/Length/Pause)", "Ctrl+6", "ExecuteAction(24, 1)" },
        { "aRandom1", "Random (Speed/Dir.)", "Ctrl+7", "ExecuteAction(25, 1)" },
        { "aRandom2", "Random (Filter)", "Ctrl+8", "ExecuteAction(26, 1)" },
        { "aRandom3", "Random (Vol/Pan)", "Ctrl+9", "ExecuteAction(27, 1)" },
        { "aRandomAll", "Random (All)", "Ctrl+0", "ExecuteAction(28, 1)" },
        { "aResetDCO", "Reset DCOs", "Ctrl+Alt+5", "ExecuteAction(76, 1)" },
        { "aReset0", "Reset (Delay/Length/Pause)", "Ctrl+Alt+6", "ExecuteAction(77, 1)" },
        { "aReset1", "Reset (Speed/Dir.)", "Ctrl+Alt+7", "ExecuteAction(78, 1)" },
        { "aReset2", "Reset (Filter)", "Ctrl+Alt+8", "ExecuteAction(79, 1)" },
        { "aReset3", "Reset (Vol/Pan)", "Ctrl+Alt+9", "ExecuteAction(80, 1)" },
        { "aResetAll", "Reset (All)", "Ctrl+Alt+0", "ExecuteAction(81, 1)" },
        { "aCloudTrigger", "Manual", "", "ExecuteAction(17, 1)" },
        // The "Auto" switch goes down with the first press.
        { "aCloudAutoUpDate", "Auto", "", "ExecuteAction(15, 1)" },
        { "aShowCloud", "Show/Hide Cloud &3D...", "Shift+F1", "ExecuteAction(75, 1)" },
        { "aShowIOLevel", "Show/Hide &I/O Levels...", "Shift+F2", "ExecuteAction(75, 2)" },
        { "aShowFileLevel", "Show/Hide &File Levels...", "Shift+F3", "ExecuteAction(75, 3)" },
        { "aShowOsc", "Show/Hide &Oscillograph...", "Shift+F4", "ExecuteAction(75, 4)" },
        { "aShowCPU", "Show/Hide &CPU...", "Shift+F5", "ExecuteAction(75, 5)" },
        { "aShowMemo", "Show/Hide &Memo...", "Shift+F6", "ExecuteAction(75, 6)" },
        { "aShowTangle", "Show/Hide &DSP Structure...", "Shift+F7", "ExecuteAction(75, 7)" },
        { "aShowCloudAnimate", "Cloud 3D &Animate", "", "ToggleCloudAnimation" },
        { "aTangleAnimate", "DSP &Structure Animate", "", "ToggleStructureAnimation" },
        { "aAudioSetup", "Audio", "", "SelectDevice" },
        { "aASIOSetup", "&ASIO Setup...", "Ctrl+F8", "SelectASIO" },
        { "aDXSetup", "&DirectX Setup...", "Ctrl+F5", "SelectDirectX" },
        { "aVSTSetup", "VST (Use VST- or VSTi-Plug Bridge)", "", "ShowOptions(PluginBridge)" },
        { "aChannelRotate", "Rotate Output Channel Assign", "Ctrl+F9", "RotateOutputChannels" },
        { "aMidiSetup", "&MIDI Setup...", "Ctrl+F6", "ShowMidiDialog" },
        { "aJoySetup", "Force Feedback &Joystick Setup...", "Ctrl+F7", "ShowJoystickDialog" },
        { "aJoyEnable", "Joyst.", "", "ToggleJoystick" },
        { "aJoyForceEnable", "Force!", "", "ToggleForceFeedback" },
        { "aScale", "Set&up ...", "", "ScaleSetup" },
        { "aScaleReset", "&Reset", "", "ScaleReset" },
        { "aScale3dB", "-3db &Limit", "Ctrl+F3", "Scale3dB" },
        { "aHelp", "&Contents...", "", "ShowHelp" },
        { "alngEnglish", "&English", "", "SetLanguage(0)" },
        { "alngDeutsch", "&Deutsch", "", "SetLanguage(1)" },
        { "alngUser", "&User", "", "SetLanguage(2)" },
        { "aAbout", "&About...", "", "ShowAbout" },
        { "aMeetUsers", "&Meet other Users...", "", "OpenUsersPage" },
        { "aUnInstall", "&Uninstall...", "", "ShowOptions(Uninstall)" },
    };

    // An empty call text means the target must log nothing; otherwise exactly one call is
    // expected.
    Calls Expected(const char* call) { return *call ? Calls { call } : Calls {}; }

    // For each row it checks the action's name, caption and shortcut. It then triggers the action
    // directly and presses the key, and each way must log the row's call exactly once. Rows
    // without a shortcut skip the key.
    TEST_F(CommandWindow, everyCommandReachesItsOperationFromItsActionAndItsShortcut)
    {
        std::set<std::string> listed;
        for (const MainCommand& command : MainCommandList())
            listed.emplace(command.name);
        std::set<std::string> tested;
        for (const CommandCase& c : commandCases) {
            SCOPED_TRACE(c.name);
            tested.emplace(c.name);
            QAction& action = commands.Action(c.name);
            EXPECT_EQ(action.objectName().toStdString(), c.name);
            EXPECT_EQ(action.text().toStdString(), c.caption);
            // PortableText parses the English key names as written in the table, whatever the
            // platform's native form. An empty string gives an empty sequence, which the loop uses
            // to skip the key press.
            const QKeySequence key(QString::fromLatin1(c.shortcut), QKeySequence::PortableText);
            EXPECT_EQ(action.shortcut(), key);

            // The log is cleared before each way of running, so the trigger's calls and the key's
            // calls are compared separately.
            target.calls.clear();
            action.trigger();
            EXPECT_EQ(target.calls, Expected(c.call));
            if (key.isEmpty())
                continue;
            target.calls.clear();
            Press(key);
            EXPECT_EQ(target.calls, Expected(c.call)) << "by " << c.shortcut;
        }
        // Comparing sets fails both for a listed command without a row and for a row naming no
        // listed command.
        EXPECT_EQ(tested, listed);
    }

    TEST_F(CommandWindow, everyPopupMenuEntryReachesItsCommandsOperation)
    {
        // Walks the popup depth first: separators are skipped and submenus recurse. Each remaining
        // entry is looked up by object name in the table, and triggering it must log that row's
        // call. std::function is what lets the lambda call itself.
        std::function<void(QMenu&)> runEntries = [&](QMenu& menu) {
            for (QAction* entry : menu.actions()) {
                if (entry->isSeparator())
                    continue;
                if (entry->menu()) {
                    runEntries(*entry->menu());
                    continue;
                }
                const std::string name = entry->objectName().toStdString();
                SCOPED_TRACE(name);
                const auto row = std::find_if(std::begin(commandCases), std::end(commandCases),
                    [&](const CommandCase& c) { return c.name == name; });
                // ASSERT returns from the enclosing lambda, so an entry missing from the table
                // ends the walk of its own menu level only.
                ASSERT_NE(row, std::end(commandCases));
                target.calls.clear();
                entry->trigger();
                EXPECT_EQ(target.calls, Expected(row->call));
            }
        };
        runEntries(commands.Menu(MainMenuId::Popup));
    }

    // A menu as text: entries by object name, "-" for a separator, a submenu as its name, title
    // and entries in brackets.
    std::string Outline(const QMenu& menu)
    {
        std::string text;
        // Entries are joined with single spaces, and a submenu recurses, so bracket nesting
        // mirrors menu nesting. For example, aA, a separator and a submenu miX titled X holding aB
        // give "aA - miX(X)[aB]".
        for (const QAction* entry : menu.actions()) {
            if (!text.empty())
                text += ' ';
            if (entry->isSeparator())
                text += '-';
            else if (const QMenu* submenu = entry->menu())
                text += submenu->objectName().toStdString() + "(" + submenu->title().toStdString()
                    + ")[" + Outline(*submenu) + "]";
            else
                text += entry->objectName().toStdString();
        }
        return text;
    }

    TEST_F(CommandWindow, menusListTheirEntriesInOrder)
    {
        const struct {
            MainMenuId id;
            const char* name;
            const char* outline;
        } cases[] = {
            { MainMenuId::File, "MenuFile",
                "miNew(&New)[aNew1 aNew2 aNew3 aNew4 - miRandom(Random)[aRandomDCO - aRandom0 "
                "aRandom1 aRandom2 aRandom3 - aRandomAll] miReset(Reset)[aResetDCO - aReset0 "
                "aReset1 aReset2 aReset3 - aResetAll]] - aOpen aSave aSaveas - aPrintSetup aPrint "
                "- aExitC" },
            { MainMenuId::Edit, "MenuEdit",
                "aUndo aRedo - aCut aCopy aPaste - aNewbieMode - aOptions" },
            { MainMenuId::Nimbulo, "MenuNimbulo",
                "aStart aStop - miAudioSetup(Audio Setup)[aASIOSetup aDXSetup aVSTSetup - "
                "aChannelRotate] aMidiSetup aJoySetup - miLimiter(&Limiter/Expander)[aScale "
                "aScaleReset aScale3dB]" },
            { MainMenuId::Loadlist, "MenuLoadlist", "" },
            { MainMenuId::Record, "MenuRecord", "" },
            { MainMenuId::Windows, "MenuWindows",
                "aShowCloud aShowCloudAnimate - aShowIOLevel aShowFileLevel aShowOsc aShowCPU "
                "aShowMemo - aShowTangle aTangleAnimate" },
            { MainMenuId::Help, "MenuHelp",
                "aHelp miLanguage(&Interface Language)[alngEnglish alngDeutsch alngUser] - aAbout "
                "aMeetUsers - aUnInstall" },
            { MainMenuId::Popup, "PopupMenu",
                "aStart aStop - miPopupNew(&New)[aNew1 aNew2 aNew3 aNew4] aOpen aSave aSaveas - "
                "aShowCloud aShowIOLevel aShowFileLevel aShowOsc aShowCPU aShowMemo aShowTangle" },
        };
        // The command set by itself leaves the Loadlist and Record menus empty, so their outlines
        // are empty strings.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.name);
            const QMenu& menu = commands.Menu(c.id);
            EXPECT_EQ(menu.objectName().toStdString(), c.name);
            EXPECT_EQ(Outline(menu), c.outline);
        }
    }

    TEST_F(CommandWindow, aKeyInTwoMenusRunsTheFirstMenusEnabledItemOnce)
    {
        // The load list's and recorder's frames add entries to their menus; a key they share
        // with an earlier menu belongs to that one.
        int loadListRuns = 0;
        int recordRuns = 0;
        int windowsRuns = 0;
        // Adds an entry with a shortcut to the given menu and counts its runs through the
        // triggered signal. The counter is captured by reference and lives until the test ends.
        const auto addEntry = [&](MainMenuId id, const char* key, int& runs) {
            QAction* entry = commands.Menu(id).addAction(QStringLiteral("entry"));
            entry->setShortcut(QKeySequence(QString::fromLatin1(key)));
            QObject::connect(entry, &QAction::triggered, [&runs] { ++runs; });
            return entry;
        };
        // Ctrl+O now sits in both File (aOpen) and Loadlist, and Ctrl+Shift+F12 in both Record and
        // Windows. In both pairs the earlier menu wins: OpenSheet runs, and the Record entry runs
        // once.
        addEntry(MainMenuId::Loadlist, "Ctrl+O", loadListRuns);
        QAction* recordEntry = addEntry(MainMenuId::Record, "Ctrl+Shift+F12", recordRuns);
        addEntry(MainMenuId::Windows, "Ctrl+Shift+F12", windowsRuns);

        Press(QKeySequence(QStringLiteral("Ctrl+O")));
        EXPECT_EQ(target.calls, Calls { "OpenSheet" });
        EXPECT_EQ(loadListRuns, 0);
        Press(QKeySequence(QStringLiteral("Ctrl+Shift+F12")));
        EXPECT_EQ(recordRuns, 1);
        EXPECT_EQ(windowsRuns, 0);

        // A disabled item lets the next menu have the key.
        commands.SetEnabled("aOpen", false);
        recordEntry->setEnabled(false);
        target.calls.clear();
        // With aOpen disabled, Ctrl+O goes to the Loadlist entry. With the Record entry disabled,
        // Ctrl+Shift+F12 goes to Windows. Each key still runs a single item once, and nothing
        // reaches the target.
        Press(QKeySequence(QStringLiteral("Ctrl+O")));
        Press(QKeySequence(QStringLiteral("Ctrl+Shift+F12")));
        EXPECT_EQ(target.calls, Calls {});
        EXPECT_EQ(loadListRuns, 1);
        EXPECT_EQ(recordRuns, 1);
        EXPECT_EQ(windowsRuns, 1);
    }

    TEST_F(CommandWindow, aShortcutWorksFromTheKeypadAndFromAnOpenMenuWhichItCloses)
    {
        // Qt reports digit keys from the numeric keypad with KeypadModifier set, and the handler
        // must still match them to Ctrl+1.
        QTest::keyClick(field, Qt::Key_1, Qt::ControlModifier | Qt::KeypadModifier);
        EXPECT_EQ(target.calls, Calls { "LoadBuiltInSheet(NEWRESET)" });

        target.calls.clear();
        QMenu& file = commands.Menu(MainMenuId::File);
        // Clicking the first menu bar button opens File, and the key is then sent to the open menu
        // itself. The handler must run the Shift+F7 command and also close the menu.
        QTest::mouseClick(bar->Buttons()[0], Qt::LeftButton);
        ASSERT_TRUE(file.isVisible());
        QTest::keyClick(&file, Qt::Key_F7, Qt::ShiftModifier);
        EXPECT_EQ(target.calls, Calls { "ExecuteAction(75, 7)" });
        EXPECT_FALSE(file.isVisible());
    }

    TEST_F(CommandWindow, keysNoMenuBearsReachTheFocusedField)
    {
        QTest::keyClicks(field, QStringLiteral("ab"));
        QTest::keyClick(field, Qt::Key_Left, Qt::ShiftModifier);
        // No command is bound to Ctrl+Shift+F11, so the key must reach the field unchanged. The
        // text stays "ab" and the selection of "b" made by Shift+Left survives, with nothing
        // logged.
        Press(QKeySequence(QStringLiteral("Ctrl+Shift+F11")));
        EXPECT_EQ(field->text().toStdString(), "ab");
        EXPECT_EQ(field->selectedText().toStdString(), "b");
        EXPECT_TRUE(target.calls.empty());
    }

    TEST_F(CommandWindow, menuBarButtonOpensItsTagsMenuUnderTheButton)
    {
        // Tags in range stand for buttons. Tags 0 and 8 are out of range, yet MenuOfButtonTag
        // still maps them to Help.
        ASSERT_EQ(bar->Buttons().size(), static_cast<std::size_t>(kMenuButtonCount));
        const struct {
            int tag;
            MainMenuId menu;
        } cases[] = {
            { 1, MainMenuId::File },
            { 2, MainMenuId::Edit },
            { 3, MainMenuId::Nimbulo },
            { 6, MainMenuId::Windows },
            { 7, MainMenuId::Help },
            { 0, MainMenuId::Help },
            { 8, MainMenuId::Help },
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(c.tag);
            EXPECT_EQ(MenuOfButtonTag(c.tag), c.menu);
            // clamp picks the button: tags below 1 use the first button and tags above the count
            // use the last. For example, tag 0 opens Help under the first button.
            QAbstractButton& button = *bar->Buttons()[std::clamp(c.tag, 1, kMenuButtonCount) - 1];
            QMenu& menu = commands.Menu(c.menu);
            // Only an in-range tag can come from a real button, so it is clicked. An out-of-range
            // tag is passed straight to OpenMenu together with the clamped button.
            if (c.tag == std::clamp(c.tag, 1, kMenuButtonCount))
                QTest::mouseClick(&button, Qt::LeftButton);
            else
                bar->OpenMenu(button, c.tag);
            ASSERT_TRUE(menu.isVisible());
            // The menu must open with its top-left corner at the button's bottom-left corner in
            // screen coordinates. The button stays down while the menu is open and comes up when
            // it closes.
            EXPECT_EQ(menu.pos(), button.mapToGlobal(QPoint(0, button.height())));
            EXPECT_TRUE(button.isDown());
            menu.close();
            EXPECT_FALSE(button.isDown());
        }
    }

    TEST_F(CommandWindow, menuBarButtonsCarryTheirCaptionsAndTags)
    {
        const char* const captions[]
            = { "File", "Edit", "Nimbulo", "Loadlist", "Record", "Windows", "Help" };
        // Buttons are checked in order against the seven captions; the loop runs to
        // kMenuButtonCount.
        for (int i = 0; i < kMenuButtonCount; ++i)
            EXPECT_EQ(bar->Buttons()[i]->text().toStdString(), captions[i]);
        // The fourth entry, Loadlist, carries tag 4, one more than its position.
        EXPECT_EQ(MainMenuButtons()[3].tag, 4);
    }

    // Each case calls one display hook and then lists the actions expected enabled, disabled,
    // checked and unchecked. Actions a case does not list are not checked.
    struct StateCase {
        const char* what;
        std::function<void(MainCommands&)> show;
        std::vector<const char*> enabled;
        std::vector<const char*> disabled;
        std::vector<const char*> checked;
        std::vector<const char*> unchecked;
    };

    TEST_F(CommandWindow, displayHooksSetTheEnabledAndCheckedStates)
    {
        const StateCase cases[] = {
            { "undo only", [](MainCommands& c) { c.ShowUndoState(true, false); }, { "aUndo" },
                { "aRedo" }, {}, {} },
            { "redo only", [](MainCommands& c) { c.ShowUndoState(false, true); }, { "aRedo" },
                { "aUndo" }, {}, {} },
            { "running on ALSA", [](MainCommands& c) { c.ShowDeviceState(true, false); },
                { "aStop" }, { "aStart" }, { "aDXSetup" }, { "aASIOSetup" } },
            { "standing on JACK", [](MainCommands& c) { c.ShowDeviceState(false, true); },
                { "aStart" }, { "aStop" }, { "aASIOSetup" }, { "aDXSetup" } },
            { "bridge runs", [](MainCommands& c) { c.ShowBridgeState(true); }, {},
                { "aStart", "aStop", "aAudioSetup", "aASIOSetup", "aDXSetup" }, { "aVSTSetup" },
                {} },
            { "bridge stands", [](MainCommands& c) { c.ShowBridgeState(false); },
                { "aStart", "aStop", "aAudioSetup", "aASIOSetup", "aDXSetup" }, {}, {},
                { "aVSTSetup" } },
            { "German", [](MainCommands& c) { c.ShowLanguage(1); }, {}, {}, { "alngDeutsch" },
                { "alngEnglish", "alngUser" } },
            { "user's", [](MainCommands& c) { c.ShowLanguage(2); }, {}, {}, { "alngUser" },
                { "alngEnglish", "alngDeutsch" } },
            { "beginner", [](MainCommands& c) { c.ShowNewbieMode(true); }, {}, {},
                { "aNewbieMode" }, {} },
            { "expert", [](MainCommands& c) { c.ShowNewbieMode(false); }, {}, {}, {},
                { "aNewbieMode" } },
        };
        // All cases run in turn on the same commands, so each one sees what the earlier hooks
        // left. For example, "bridge stands" must enable again the five device actions that
        // "bridge runs" disabled.
        for (const StateCase& c : cases) {
            SCOPED_TRACE(c.what);
            c.show(commands);
            for (const char* name : c.enabled)
                EXPECT_TRUE(commands.Action(name).isEnabled()) << name;
            for (const char* name : c.disabled)
                EXPECT_FALSE(commands.Action(name).isEnabled()) << name;
            for (const char* name : c.checked)
                EXPECT_TRUE(commands.Action(name).isChecked()) << name;
            for (const char* name : c.unchecked)
                EXPECT_FALSE(commands.Action(name).isChecked()) << name;
        }
    }

    TEST_F(CommandWindow, aCheckMarkFollowsTheProgramNotTheClickExceptTheAutoSwitch)
    {
        // Starting from English, triggering Deutsch must leave the marks unchanged. The language
        // and Newbie marks change only through the display hooks, not through the click.
        commands.ShowLanguage(0);
        commands.Action("alngDeutsch").trigger();
        EXPECT_TRUE(commands.Action("alngEnglish").isChecked());
        EXPECT_FALSE(commands.Action("alngDeutsch").isChecked());
        commands.Action("aNewbieMode").trigger();
        EXPECT_FALSE(commands.Action("aNewbieMode").isChecked());

        // The switch's position is what the command sends: on, then off.
        QAction& autoSwitch = commands.Action("aCloudAutoUpDate");
        target.calls.clear();
        // Unlike those, the Auto switch toggles its own mark. Its new state is the second argument
        // sent: 1 on the first trigger, 0 on the second.
        autoSwitch.trigger();
        EXPECT_TRUE(autoSwitch.isChecked());
        autoSwitch.trigger();
        EXPECT_FALSE(autoSwitch.isChecked());
        EXPECT_EQ(target.calls, (Calls { "ExecuteAction(15, 1)", "ExecuteAction(15, 0)" }));
    }

    TEST_F(CommandWindow, clipboardCommandsWorkOnTheFocusedField)
    {
        // The text box is created after the window is already shown. It is added to the layout and
        // shown explicitly, or it would stay hidden.
        auto* text = new QPlainTextEdit(&window);
        window.layout()->addWidget(text);
        text->show();
        const struct {
            const char* what;
            QWidget* widget;
            std::function<void(const QString&)> set;
            std::function<void(int, int)> select;
            std::function<QString()> get;
        } cases[] = {
            { "line edit", field, [&](const QString& s) { field->setText(s); },
                [&](int from, int length) { field->setSelection(from, length); },
                [&] { return field->text(); } },
            { "text box", text, [&](const QString& s) { text->setPlainText(s); },
                [&](int from, int length) {
                    QTextCursor cursor = text->textCursor();
                    cursor.setPosition(from);
                    cursor.setPosition(from + length, QTextCursor::KeepAnchor);
                    text->setTextCursor(cursor);
                },
                [&] { return text->toPlainText(); } },
        };
        // Runs the same sequence on each widget. Copy "grain " (0, 6), then cut "cloud" (6, 5),
        // then paste at the start with an empty selection, which gives "cloud" + "grain " =
        // "cloudgrain ". The commands act on whichever widget has the focus.
        for (const auto& c : cases) {
            SCOPED_TRACE(c.what);
            c.widget->setFocus();
            c.set(QStringLiteral("grain cloud"));
            c.select(0, 6);
            commands.Action("aCopy").trigger();
            EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "grain ");
            c.select(6, 5);
            commands.Action("aCut").trigger();
            EXPECT_EQ(c.get().toStdString(), "grain ");
            EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "cloud");
            c.select(0, 0);
            commands.Action("aPaste").trigger();
            EXPECT_EQ(c.get().toStdString(), "cloudgrain ");
        }
        // The clipboard commands must never call the target, on either widget.
        EXPECT_TRUE(target.calls.empty());
    }

} // namespace
} // namespace nd
