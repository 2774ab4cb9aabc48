// The options dialog on the offscreen platform: pages for beginners, the buttons its hooks and
// the bridge enable, the background controls, OK and Apply, the marks, the folder fields and the
// uninstall button.
#include "app/window/TfOptions.h"

#include "app/TzmNimbuloProps.h"
#include "support/DialogProbes.h"
#include "support/RecordingDialogs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nd {
namespace {

    using test::ClickControl;
    using test::FindControl;

    // Hooks that record which ran, in order.
    struct RecordedHooks {
        // Names of the hooks that ran, in call order. The tests compare either the whole list or
        // its last entries, so a hook that runs twice or out of turn shows up.
        std::vector<std::string> calls;
        // Every hook set here captures this, so the RecordedHooks must outlive any dialog built
        // from the returned hooks.
        OptionsDialogHooks Hooks()
        {
            // Each name is a string literal, which lasts for the whole program, so capturing the
            // pointer is enough. Each call of record gives a separate hook that pushes its own
            // name.
            auto record
                = [this](const char* name) { return [this, name] { calls.push_back(name); }; };
            OptionsDialogHooks h;
            h.selectDirectX = record("directX");
            h.selectAsio = record("asio");
            h.midiSetup = record("midi");
            h.joystickSetup = record("joystick");
            h.limiterSetup = record("limiter");
            h.lameSetup = record("lame");
            h.outputGlideChanged = record("outputGlide");
            h.loadOptionsChanged = record("loadOptions");
            h.applyBackground = record("background");
            h.applyLayout = record("layout");
            h.setDesktopWallpaper = record("wallpaper");
            h.stopEngine = record("stop");
            h.quitApplication = record("quit");
            return h;
        }
    };

    // Runs in both modes. In beginner mode some tabs are hidden but none are removed, so the tab
    // count stays kOptionsPageCount. Each tab's visibility must match OptionsPageShown for that
    // mode. The uninstall tab keeps its "&" mnemonic in its title.
    TEST(TfOptions, beginnersSeeNeitherTheSetupNorTheLoadPage)
    {
        for (const bool newbie : { false, true }) {
            TzmNimbuloProps options(nullptr);
            options.SetzmNewbieMode(newbie);
            // An empty context has no hooks, no uninstaller and no running bridge.
            TfOptions dialog(options, {}, kOptionsPageSetup);
            auto& pages = FindControl<QTabWidget>(dialog, "pcOptions");
            ASSERT_EQ(pages.count(), kOptionsPageCount);
            for (int p = 0; p < kOptionsPageCount; ++p)
                EXPECT_EQ(pages.isTabVisible(p), OptionsPageShown(p, newbie)) << p;
            // The setup page is asked for, but a beginner cannot see it, so the dialog opens on
            // the VST page instead.
            EXPECT_EQ(dialog.CurrentPage(), newbie ? kOptionsPageVst : kOptionsPageSetup);
            EXPECT_EQ(pages.tabText(kOptionsPageUninstall), "&Uninstall");
        }
    }

    // A setup button is enabled only when its hook is set. DirectX and ASIO are also disabled
    // while the bridge runs. Uninstall is disabled because the context names no uninstaller.
    TEST(TfOptions, setupButtonsFollowTheirHooksAndTheBridge)
    {
        TzmNimbuloProps options(nullptr);
        RecordedHooks recorded;
        OptionsDialogContext context;
        context.hooks = recorded.Hooks();
        // Clearing only the limiter hook disables only the limiter button; MIDI, joystick and LAME
        // stay enabled.
        context.hooks.limiterSetup = nullptr;
        context.bridgeRunning = true;
        TfOptions dialog(options, context, kOptionsPageSetup);
        EXPECT_FALSE(FindControl<QPushButton>(dialog, "bDirectXSetup").isEnabled());
        EXPECT_FALSE(FindControl<QPushButton>(dialog, "bASIOSetup").isEnabled());
        EXPECT_FALSE(FindControl<QPushButton>(dialog, "bLimiterSetup").isEnabled());
        EXPECT_FALSE(FindControl<QPushButton>(dialog, "bUninstall").isEnabled())
            << "none registered";
        dialog.show();
        for (const char* name : { "bMidiSetup", "bJoystickSetup", "bLameSetup" })
            ClickControl(dialog, name);
        // Only the three enabled buttons ran their hooks, once each, in click order.
        EXPECT_EQ(recorded.calls, (std::vector<std::string> { "midi", "joystick", "lame" }));

        // The same hooks with the bridge stopped: a second dialog now enables DirectX and ASIO.
        // calls still holds the earlier three entries, so only the last two are checked.
        context.bridgeRunning = false;
        TfOptions idle(options, context, kOptionsPageSetup);
        idle.show();
        ClickControl(idle, "bDirectXSetup");
        ClickControl(idle, "bASIOSetup");
        EXPECT_EQ(recorded.calls.back(), "asio");
        // DirectX was clicked first, so it is the second-to-last entry.
        EXPECT_EQ(recorded.calls.at(recorded.calls.size() - 2), "directX");
    }

    // The style, colour and picture controls follow the "show background" tick both ways: ticking
    // enables them and unticking disables them again.
    TEST(TfOptions, backgroundControlsAreEnabledWhileShowBackgroundIsTicked)
    {
        TzmNimbuloProps options(nullptr);
        // Starting unticked makes the dependent controls begin disabled.
        options.SetzmBackgroundShow(false);
        TfOptions dialog(options, {}, kOptionsPageBackground);
        dialog.show();
        auto& style = FindControl<QComboBox>(dialog, "cbBackgroundStyle");
        auto& picture = FindControl<QLineEdit>(dialog, "eBackgroundPicture");
        EXPECT_FALSE(style.isEnabled());
        EXPECT_FALSE(picture.isEnabled());
        ClickControl(dialog, "cbBackgroundShow");
        EXPECT_TRUE(style.isEnabled());
        EXPECT_TRUE(FindControl<QComboBox>(dialog, "cbBackgroundColor").isEnabled());
        EXPECT_TRUE(picture.isEnabled());
        ClickControl(dialog, "cbBackgroundShow");
        EXPECT_FALSE(style.isEnabled());
    }

    // The wallpaper box is visible only when the context has a setDesktopWallpaper hook. The
    // default context has none.
    TEST(TfOptions, wallpaperBoxOnlyWhereTheDesktopTakesOne)
    {
        TzmNimbuloProps options(nullptr);
        TfOptions without(options, {}, kOptionsPageBackground);
        without.show();
        EXPECT_FALSE(FindControl<QCheckBox>(without, "cbWallpaper").isVisible());

        RecordedHooks recorded;
        OptionsDialogContext context;
        context.hooks = recorded.Hooks();
        TfOptions with(options, context, kOptionsPageBackground);
        with.show();
        auto& box = FindControl<QCheckBox>(with, "cbWallpaper");
        EXPECT_TRUE(box.isVisible());
        EXPECT_FALSE(box.isChecked());
        // Ticking and then pressing Apply runs the wallpaper hook exactly once and clears the
        // tick. A later Apply would therefore not set the wallpaper again.
        ClickControl(with, "cbWallpaper");
        ClickControl(with, "bApply");
        EXPECT_FALSE(box.isChecked()) << "done once, the box is cleared";
        EXPECT_EQ(std::count(recorded.calls.begin(), recorded.calls.end(), "wallpaper"), 1);
    }

    // Apply stores the changed fields and runs the apply hooks in a fixed order while the dialog
    // stays open. OK stores, runs the layout hook last when a mark is set, accepts and closes.
    TEST(TfOptions, applyWritesAndStaysOpenOkWritesAndCloses)
    {
        TzmNimbuloProps options(nullptr);
        RecordedHooks recorded;
        OptionsDialogContext context;
        context.hooks = recorded.Hooks();
        TfOptions dialog(options, context, kOptionsPageSetup);
        dialog.show();
        ClickControl(dialog, "cbAutoStart");
        FindControl<QLineEdit>(dialog, "eWAVPaths").setText("/sounds;/more");
        ClickControl(dialog, "bApply");
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_TRUE(options.zmAutostart());
        EXPECT_EQ(options.zmWAVPaths(), "/sounds;/more");
        // Ticking auto-start and typing paths set no mark, so the layout hook is absent from the
        // list.
        EXPECT_EQ(recorded.calls,
            (std::vector<std::string> { "outputGlide", "loadOptions", "background" }))
            << "no mark was set: no layout";

        FindControl<QTabWidget>(dialog, "pcOptions").setCurrentIndex(kOptionsPageInterface);
        // In these tests slider 30 stands for a scale of 150 and slider 20 for 100. Moving the
        // slider sets the scale mark.
        FindControl<QSlider>(dialog, "tbScale").setValue(30);
        recorded.calls.clear();
        ClickControl(dialog, "bOK");
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(options.zmInterfaceScale(), 150);
        // OK also stores the font the combo shows; the combo and the stored option both read Arial
        // afterwards.
        EXPECT_EQ(options.zmInterfaceFontName(), "Arial");
        EXPECT_EQ(FindControl<QComboBox>(dialog, "cbFont").currentText(), "Arial");
        // The page open when OK is pressed is stored as the options dialog index.
        EXPECT_EQ(options.zmDialogIndexOptions(), kOptionsPageInterface);
        ASSERT_FALSE(recorded.calls.empty());
        // The scale mark makes OK run the layout hook, after the others.
        EXPECT_EQ(recorded.calls.back(), "layout");
    }

    // Default resets the scale slider to 20 and the font to Small Fonts, and sets the defaults
    // mark. After Cancel the stored scale is still 100 (slider 20), but the auto-start tick made
    // before Default is not stored.
    TEST(TfOptions, defaultThenCancelLeavesTheScaleAtHundred)
    {
        TzmNimbuloProps options(nullptr);
        options.SetzmInterfaceScale(150);
        options.SetzmAutostart(false);
        TfOptions dialog(options, {}, kOptionsPageInterface);
        dialog.show();
        // A stored scale of 150 shows as slider 30 when the dialog opens.
        EXPECT_EQ(FindControl<QSlider>(dialog, "tbScale").value(), 30);
        ClickControl(dialog, "cbAutoStart");
        ClickControl(dialog, "bDefault");
        EXPECT_EQ(FindControl<QSlider>(dialog, "tbScale").value(), 20);
        EXPECT_EQ(FindControl<QComboBox>(dialog, "cbFont").currentText(), "Small Fonts");
        EXPECT_TRUE(dialog.Marks().defaults);
        ClickControl(dialog, "bCancel");
        EXPECT_EQ(dialog.result(), QDialog::Rejected);
        EXPECT_EQ(options.zmInterfaceScale(), 100);
        EXPECT_FALSE(options.zmAutostart()) << "Cancel writes nothing else";
    }

    // Filling the controls from the options sets no mark. Each later user change sets only its own
    // mark: hints, scale, then font. A font name that is not in the list is still shown as the
    // combo's text.
    TEST(TfOptions, marksAreSetByTheUserNotByShowingTheOptions)
    {
        TzmNimbuloProps options(nullptr);
        options.SetzmInterfaceFontName("Font That Is Not Installed");
        TfOptions dialog(options, {}, kOptionsPageInterface);
        dialog.show();
        EXPECT_FALSE(dialog.Marks().Any());
        EXPECT_EQ(
            FindControl<QComboBox>(dialog, "cbFont").currentText(), "Font That Is Not Installed");
        ClickControl(dialog, "cbShowHints");
        EXPECT_TRUE(dialog.Marks().hints);
        FindControl<QSlider>(dialog, "tbScale").setValue(25);
        EXPECT_TRUE(dialog.Marks().scale);
        EXPECT_FALSE(dialog.Marks().font);
        auto& font = FindControl<QComboBox>(dialog, "cbFont");
        // The test picks an index different from the current one so the combo really changes;
        // setting the same index would set no mark.
        font.setCurrentIndex(font.currentIndex() == 0 ? 1 : 0);
        EXPECT_TRUE(dialog.Marks().font);
    }

    // Browse hands EditFolderList the label of the NBX field as the title, along with the field's
    // text. A returned string replaces the field's text; an empty optional leaves it as it was.
    TEST(TfOptions, browseEditsTheFolderListTitledByTheFieldsLabel)
    {
        TzmNimbuloProps options(nullptr);
        options.SetzmNBXPaths("/sheets");
        TfOptions dialog(options, {}, kOptionsPageDirectories);
        dialog.show();
        std::vector<std::string> asked;
        // Replacing EditFolderList keeps a real folder-list dialog from opening and records what
        // it was asked.
        dialog.EditFolderList = [&](const std::string& title, const std::string& paths) {
            asked.push_back(title + "|" + paths);
            return std::optional<std::string>(paths + ";/more");
        };
        ClickControl(dialog, "bNBXBrowse");
        EXPECT_EQ(asked,
            (std::vector<std::string> { "Searching NBX-Files (Nimbulo-Sheets) in:|/sheets" }));
        EXPECT_EQ(FindControl<QLineEdit>(dialog, "eNBXPaths").text(), "/sheets;/more");
        dialog.EditFolderList
            = [](const std::string&, const std::string&) { return std::optional<std::string>(); };
        ClickControl(dialog, "bNBXBrowse");
        EXPECT_EQ(FindControl<QLineEdit>(dialog, "eNBXPaths").text(), "/sheets;/more")
            << "cancelled";
    }

    // In both cases the uninstall button stops the engine, then starts the registered uninstaller.
    // Only when the program starts does quit follow; when it fails, one error is shown and the
    // dialog stays open.
    TEST(TfOptions, uninstallStopsStartsTheRegisteredProgramAndQuits)
    {
        for (const bool starts : { true, false }) {
            // RecordingDialogs collects error messages instead of showing them, so Errors() counts
            // them.
            test::RecordingDialogs dialogs;
            TzmNimbuloProps options(nullptr);
            RecordedHooks recorded;
            OptionsDialogContext context;
            context.hooks = recorded.Hooks();
            context.uninstaller = "/opt/nimbulo-dovo/uninstall";
            TfOptions dialog(options, context, kOptionsPageUninstall);
            dialog.show();
            // The stub always fills error, but the count checked below shows that an error is
            // reported only when it returns false.
            dialog.StartProgram = [&](const std::string& program, std::string& error) {
                recorded.calls.push_back("start " + program);
                error = "refused";
                return starts;
            };
            EXPECT_EQ(dialog.CurrentPage(), kOptionsPageUninstall);
            ClickControl(dialog, "bUninstall");
            std::vector<std::string> expected { "stop", "start /opt/nimbulo-dovo/uninstall" };
            if (starts)
                expected.push_back("quit");
            EXPECT_EQ(recorded.calls, expected);
            EXPECT_EQ(dialogs.Errors().size(), starts ? 0u : 1u);
            // The dialog closes only when the uninstaller started.
            EXPECT_EQ(dialog.isVisible(), !starts);
        }
    }

} // namespace
} // namespace nd
