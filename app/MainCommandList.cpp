/*
 * Holds the main window's commands and menus as constant tables and answers lookups on them. Each
 * command row pairs its name, caption, shortcut, tag and check flag with an effect built by a
 * small constexpr helper. RunMainCommand turns that effect, using the row's tag or checked state
 * where the kind needs it, into one call on a MainCommandTarget. Menus list entries by command
 * name, with SubmenuBegin and SubmenuEnd bracketing nested submenus. A compile-time check keeps
 * each menu at the index of its id, which MainMenuOf and MenuOfButtonTag index by.
 */
#include "app/MainCommandList.h"

#include "app/ActionTable.h"

#include <algorithm>
#include <array>

namespace nd {
namespace MainCommandListFile {

    using Kind = MainCommandEffect::Kind;
    using Target = MainCommandTarget;

    // Every helper below starts here, so the fields a kind does not use keep MainCommandEffect's
    // defaults.
    constexpr MainCommandEffect Effect(Kind kind)
    {
        MainCommandEffect effect;
        effect.kind = kind;
        return effect;
    }
    // Used for rows whose action and value are fixed; the row's tag plays no part.
    constexpr MainCommandEffect Action(int action, double value)
    {
        MainCommandEffect effect = Effect(Kind::Action);
        effect.action = action;
        effect.value = value;
        return effect;
    }
    // Commands that share one row per group: the tag picks the action, or is the value.
    constexpr MainCommandEffect ActionPlusTag(int firstAction)
    {
        // The value is fixed at 1, so every random or reset group row runs its action as on; only
        // the action number moves with the tag.
        MainCommandEffect effect = Action(firstAction, 1.0);
        effect.kind = Kind::ActionPlusTag;
        return effect;
    }
    // value stays 0 here because RunMainCommand passes the tag as the value instead.
    constexpr MainCommandEffect ActionWithTag(int action)
    {
        MainCommandEffect effect = Effect(Kind::ActionWithTag);
        effect.action = action;
        return effect;
    }
    // Neither value nor tag is used; the value comes from the checked state at run time.
    constexpr MainCommandEffect ActionWithChecked(int action)
    {
        MainCommandEffect effect = Effect(Kind::ActionWithChecked);
        effect.action = action;
        return effect;
    }
    // The name stays a view of the literal and becomes a std::string only when the command runs.
    constexpr MainCommandEffect BuiltInSheet(std::string_view name)
    {
        MainCommandEffect effect = Effect(Kind::BuiltInSheet);
        effect.text = name;
        return effect;
    }
    constexpr MainCommandEffect Options(OptionsPage page)
    {
        MainCommandEffect effect = Effect(Kind::Options);
        effect.page = page;
        return effect;
    }
    constexpr MainCommandEffect Language() { return Effect(Kind::Language); }
    // Holds a pointer to a parameterless target member, called on whatever target RunMainCommand
    // is given.
    constexpr MainCommandEffect Call(void (Target::*call)())
    {
        MainCommandEffect effect = Effect(Kind::Call);
        effect.call = call;
        return effect;
    }
    // Records the clipboard command, which RunMainCommand does not act on.
    constexpr MainCommandEffect Clipboard(ClipboardCommand command)
    {
        MainCommandEffect effect = Effect(Kind::Clipboard);
        effect.clipboard = command;
        return effect;
    }

    // The check-flag column of the table: kChecked rows are checkable, kPlain rows are not.
    constexpr bool kChecked = true;
    constexpr bool kPlain = false;

    // The program action of a start or a group's first random or reset row takes the value 1
    // ("on"); Stop takes 0.
    constexpr double kOn = 1.0;
    constexpr double kOff = 0.0;

    // MainCommandList hands out the rows in this order. The fourth column is the tag, read only by
    // ActionPlusTag, ActionWithTag and Language rows; the other rows carry 0. For example,
    // aRandom2 runs kActionRandomDelayLengthPitch + 2 with value 1, and aShowOsc runs
    // kActionWindowsShowHide with value 4.
    constexpr MainCommand Commands[] = {
        // clang-format off
        { "aStart", "DSP &Start", "Ctrl+F1", 0, kPlain, Action(kActionStartStop, kOn) },
        { "aStop", "DSP Sto&p", "Ctrl+F2", 0, kPlain, Action(kActionStartStop, kOff) },
        { "aNew1", "New &1 (Reset)", "Ctrl+1", 0, kPlain, BuiltInSheet("NEWRESET") },
        { "aNew2", "New &2 (Mute)", "Ctrl+2", 0, kPlain, BuiltInSheet("NEWMUTE") },
        { "aNew3", "New &3 (Thru)", "Ctrl+3", 0, kPlain, BuiltInSheet("NEWTHRU") },
        { "aNew4", "New &4 (I like this one !)", "Ctrl+4", 0, kPlain, BuiltInSheet("NEWTOBLA") },
        { "aOpen", "&Open...", "Ctrl+O", 0, kPlain, Call(&Target::OpenSheet) },
        { "aSave", "&Save", "Ctrl+S", 0, kPlain, Call(&Target::SaveSheet) },
        { "aSaveas", "Save &as...", "", 0, kPlain, Call(&Target::SaveSheetAs) },
        { "aPrintSetup", "Printer Set&up...", "", 0, kPlain, Call(&Target::PrintSetup) },
        { "aPrint", "&Print...", "", 0, kPlain, Call(&Target::PrintWindow) },
        { "aExitC", "&Exit", "", 0, kPlain, Call(&Target::CloseWindow) },
        { "aUndo", "&Undo", "Ctrl+Z", 0, kPlain, Action(kActionUndo, kOn) },
        { "aRedo", "&Redo", "Ctrl+Shift+Z", 0, kPlain, Action(kActionRedo, kOn) },
        { "aCut", "Cu&t", "Ctrl+X", 0, kPlain, Clipboard(ClipboardCommand::Cut) },
        { "aCopy", "&Copy", "Ctrl+C", 0, kPlain, Clipboard(ClipboardCommand::Copy) },
        { "aPaste", "&Paste", "Ctrl+V", 0, kPlain, Clipboard(ClipboardCommand::Paste) },
        { "aNewbieMode", "&Newbie Mode", "", 0, kChecked, Call(&Target::ToggleNewbieMode) },
        { "aOptions", "&Options...", "Ctrl+F4", 0, kPlain, Options(OptionsPage::LastUsed) },
        { "aRandomDCO", "Random DCOs", "Ctrl+5", 0, kPlain, Action(kActionRandomDco, kOn) },
        { "aRandom0", "Random (Delay/Length/Pause)", "Ctrl+6", 0, kPlain, ActionPlusTag(kActionRandomDelayLengthPitch) },
        { "aRandom1", "Random (Speed/Dir.)", "Ctrl+7", 1, kPlain, ActionPlusTag(kActionRandomDelayLengthPitch) },
        { "aRandom2", "Random (Filter)", "Ctrl+8", 2, kPlain, ActionPlusTag(kActionRandomDelayLengthPitch) },
        { "aRandom3", "Random (Vol/Pan)", "Ctrl+9", 3, kPlain, ActionPlusTag(kActionRandomDelayLengthPitch) },
        { "aRandomAll", "Random (All)", "Ctrl+0", 0, kPlain, Action(kActionRandomAll, kOn) },
        { "aResetDCO", "Reset DCOs", "Ctrl+Alt+5", 0, kPlain, Action(kActionResetDco, kOn) },
        { "aReset0", "Reset (Delay/Length/Pause)", "Ctrl+Alt+6", 0, kPlain, ActionPlusTag(kActionResetDelayLengthPitch) },
        { "aReset1", "Reset (Speed/Dir.)", "Ctrl+Alt+7", 1, kPlain, ActionPlusTag(kActionResetDelayLengthPitch) },
        { "aReset2", "Reset (Filter)", "Ctrl+Alt+8", 2, kPlain, ActionPlusTag(kActionResetDelayLengthPitch) },
        { "aReset3", "Reset (Vol/Pan)", "Ctrl+Alt+9", 3, kPlain, ActionPlusTag(kActionResetDelayLengthPitch) },
        { "aResetAll", "Reset (All)", "Ctrl+Alt+0", 0, kPlain, Action(kActionResetAll, kOn) },
        { "aCloudTrigger", "Manual", "", 0, kPlain, Action(kActionTriggerManual, kOn) },
        // Shown by the "Auto" button, which stays down while the cloud updates by itself.
        { "aCloudAutoUpDate", "Auto", "", 0, kChecked, ActionWithChecked(kActionTriggerAutoOnOff) },
        { "aShowCloud", "Show/Hide Cloud &3D...", "Shift+F1", 1, kPlain, ActionWithTag(kActionWindowsShowHide) },
        { "aShowIOLevel", "Show/Hide &I/O Levels...", "Shift+F2", 2, kPlain, ActionWithTag(kActionWindowsShowHide) },
        { "aShowFileLevel", "Show/Hide &File Levels...", "Shift+F3", 3, kPlain, ActionWithTag(kActionWindowsShowHide) },
        { "aShowOsc", "Show/Hide &Oscillograph...", "Shift+F4", 4, kPlain, ActionWithTag(kActionWindowsShowHide) },
        { "aShowCPU", "Show/Hide &CPU...", "Shift+F5", 5, kPlain, ActionWithTag(kActionWindowsShowHide) },
        { "aShowMemo", "Show/Hide &Memo...", "Shift+F6", 6, kPlain, ActionWithTag(kActionWindowsShowHide) },
        { "aShowTangle", "Show/Hide &DSP Structure...", "Shift+F7", 7, kPlain, ActionWithTag(kActionWindowsShowHide) },
        { "aShowCloudAnimate", "Cloud 3D &Animate", "", 0, kChecked, Call(&Target::ToggleCloudAnimation) },
        { "aTangleAnimate", "DSP &Structure Animate", "", 0, kChecked, Call(&Target::ToggleStructureAnimation) },
        { "aAudioSetup", "Audio", "", 0, kPlain, Call(&Target::SelectDevice) },
        { "aASIOSetup", "&ASIO Setup...", "Ctrl+F8", 0, kChecked, Call(&Target::SelectASIO) },
        { "aDXSetup", "&DirectX Setup...", "Ctrl+F5", 0, kChecked, Call(&Target::SelectDirectX) },
        { "aVSTSetup", "VST (Use VST- or VSTi-Plug Bridge)", "", 0, kChecked, Options(OptionsPage::PluginBridge) },
        { "aChannelRotate", "Rotate Output Channel Assign", "Ctrl+F9", 0, kPlain, Call(&Target::RotateOutputChannels) },
        { "aMidiSetup", "&MIDI Setup...", "Ctrl+F6", 0, kPlain, Call(&Target::ShowMidiDialog) },
        { "aJoySetup", "Force Feedback &Joystick Setup...", "Ctrl+F7", 0, kPlain, Call(&Target::ShowJoystickDialog) },
        // The switches stay down while the joystick, or its force feedback, is on.
        { "aJoyEnable", "Joyst.", "", 0, kChecked, Call(&Target::ToggleJoystick) },
        { "aJoyForceEnable", "Force!", "", 0, kChecked, Call(&Target::ToggleForceFeedback) },
        { "aScale", "Set&up ...", "", 0, kPlain, Call(&Target::ScaleSetup) },
        { "aScaleReset", "&Reset", "", 0, kPlain, Call(&Target::ScaleReset) },
        { "aScale3dB", "-3db &Limit", "Ctrl+F3", 0, kPlain, Call(&Target::Scale3dB) },
        { "aHelp", "&Contents...", "", 0, kPlain, Call(&Target::ShowHelp) },
        { "alngEnglish", "&English", "", 0, kChecked, Language() },
        { "alngDeutsch", "&Deutsch", "", 1, kChecked, Language() },
        { "alngUser", "&User", "", 2, kChecked, Language() },
        { "aAbout", "&About...", "", 0, kPlain, Call(&Target::ShowAbout) },
        { "aMeetUsers", "&Meet other Users...", "", 0, kPlain, Call(&Target::OpenUsersPage) },
        { "aUnInstall", "&Uninstall...", "", 0, kPlain, Options(OptionsPage::Uninstall) },
        // clang-format on
    };

    using Entry = MainMenuEntry;
    // A command entry carries just the command's name; the caption field is used only for submenu
    // titles.
    constexpr Entry Cmd(std::string_view name) { return { Entry::Kind::Command, name, {} }; }
    constexpr Entry Sub(std::string_view name, std::string_view caption)
    {
        return { Entry::Kind::SubmenuBegin, name, caption };
    }
    // Separators and submenu ends carry neither name nor caption; End closes the most recently
    // opened Sub.
    constexpr Entry Sep { Entry::Kind::Separator, {}, {} };
    constexpr Entry End { Entry::Kind::SubmenuEnd, {}, {} };

    // Submenus nest: miRandom and miReset sit inside miNew, and every Sub is matched by an End
    // before the menu goes on. The indentation mirrors that depth.
    constexpr Entry FileEntries[] = {
        // clang-format off
        Sub("miNew", "&New"),
            Cmd("aNew1"), Cmd("aNew2"), Cmd("aNew3"), Cmd("aNew4"), Sep,
            Sub("miRandom", "Random"),
                Cmd("aRandomDCO"), Sep,
                Cmd("aRandom0"), Cmd("aRandom1"), Cmd("aRandom2"), Cmd("aRandom3"), Sep,
                Cmd("aRandomAll"),
            End,
            Sub("miReset", "Reset"),
                Cmd("aResetDCO"), Sep,
                Cmd("aReset0"), Cmd("aReset1"), Cmd("aReset2"), Cmd("aReset3"), Sep,
                Cmd("aResetAll"),
            End,
        End, Sep,
        Cmd("aOpen"), Cmd("aSave"), Cmd("aSaveas"), Sep,
        Cmd("aPrintSetup"), Cmd("aPrint"), Sep,
        Cmd("aExitC"),
        // clang-format on
    };
    constexpr Entry EditEntries[] = {
        Cmd("aUndo"),
        Cmd("aRedo"),
        Sep,
        Cmd("aCut"),
        Cmd("aCopy"),
        Cmd("aPaste"),
        Sep,
        Cmd("aNewbieMode"),
        Sep,
        Cmd("aOptions"),
    };
    constexpr Entry NimbuloEntries[] = {
        // clang-format off
        Cmd("aStart"), Cmd("aStop"), Sep,
        Sub("miAudioSetup", "Audio Setup"),
            Cmd("aASIOSetup"), Cmd("aDXSetup"), Cmd("aVSTSetup"), Sep,
            Cmd("aChannelRotate"),
        End,
        Cmd("aMidiSetup"), Cmd("aJoySetup"), Sep,
        Sub("miLimiter", "&Limiter/Expander"),
            Cmd("aScale"), Cmd("aScaleReset"), Cmd("aScale3dB"),
        End,
        // clang-format on
    };
    constexpr Entry WindowsEntries[] = {
        // clang-format off
        Cmd("aShowCloud"), Cmd("aShowCloudAnimate"), Sep,
        Cmd("aShowIOLevel"), Cmd("aShowFileLevel"), Cmd("aShowOsc"), Cmd("aShowCPU"),
        Cmd("aShowMemo"), Sep,
        Cmd("aShowTangle"), Cmd("aTangleAnimate"),
        // clang-format on
    };
    constexpr Entry HelpEntries[] = {
        // clang-format off
        Cmd("aHelp"),
        Sub("miLanguage", "&Interface Language"),
            Cmd("alngEnglish"), Cmd("alngDeutsch"), Cmd("alngUser"),
        End, Sep,
        Cmd("aAbout"), Cmd("aMeetUsers"), Sep,
        Cmd("aUnInstall"),
        // clang-format on
    };
    // The popup reuses command names that also appear in the File and Windows menus, but its New
    // submenu has its own name, miPopupNew.
    constexpr Entry PopupEntries[] = {
        // clang-format off
        Cmd("aStart"), Cmd("aStop"), Sep,
        Sub("miPopupNew", "&New"),
            Cmd("aNew1"), Cmd("aNew2"), Cmd("aNew3"), Cmd("aNew4"),
        End,
        Cmd("aOpen"), Cmd("aSave"), Cmd("aSaveas"), Sep,
        Cmd("aShowCloud"), Cmd("aShowIOLevel"), Cmd("aShowFileLevel"), Cmd("aShowOsc"),
        Cmd("aShowCPU"), Cmd("aShowMemo"), Cmd("aShowTangle"),
        // clang-format on
    };

    // The load list and recorder frames add their own entries to their menus.
    constexpr std::array<MainMenu, 8> Menus = { {
        { MainMenuId::File, "MenuFile", FileEntries },
        { MainMenuId::Edit, "MenuEdit", EditEntries },
        { MainMenuId::Nimbulo, "MenuNimbulo", NimbuloEntries },
        { MainMenuId::Loadlist, "MenuLoadlist", {} },
        { MainMenuId::Record, "MenuRecord", {} },
        { MainMenuId::Windows, "MenuWindows", WindowsEntries },
        { MainMenuId::Help, "MenuHelp", HelpEntries },
        { MainMenuId::Popup, "PopupMenu", PopupEntries },
    } };
    // MainMenuOf indexes by the menu's id.
    static_assert(std::all_of(Menus.begin(), Menus.end(), [](const MainMenu& menu) {
        // The pointer difference is the menu's index in Menus, so the build fails unless each menu
        // sits at its id's value; for example, Popup, value 7, must be eighth.
        return &menu - Menus.data() == static_cast<std::ptrdiff_t>(menu.id);
    }));

    // Tag n belongs to the button at position n - 1 and matches the menu at that index, from File
    // through Help; Popup has no button.
    constexpr std::array<MainMenuButton, kMenuButtonCount> Buttons = { {
        { "bMenuFile", "File", 1 },
        { "bMenuEdit", "Edit", 2 },
        { "bMenuNimbulo", "Nimbulo", 3 },
        { "bMenuLoadlist", "Loadlist", 4 },
        { "bMenuRecord", "Record", 5 },
        { "bMenuWindows", "Windows", 6 },
        { "bMenuHelp", "Help", 7 },
    } };

} // namespace MainCommandListFile

using namespace MainCommandListFile;

// The span views the static table, so it stays valid for the whole run.
std::span<const MainCommand> MainCommandList() { return Commands; }

const MainCommand* FindMainCommand(std::string_view name)
{
    // A linear search with an exact, case-sensitive comparison of names.
    const auto found = std::find_if(std::begin(Commands), std::end(Commands),
        [name](const MainCommand& command) { return command.name == name; });
    // The returned pointer points into the static table and stays valid for the program's
    // lifetime.
    return found == std::end(Commands) ? nullptr : found;
}

void RunMainCommand(const MainCommand& command, MainCommandTarget& target, bool checked)
{
    const MainCommandEffect& effect = command.effect;
    switch (effect.kind) {
    case Kind::Action:
        target.ExecuteAction(effect.action, effect.value);
        break;
    case Kind::ActionPlusTag:
        // For example, aReset3 has tag 3, so it runs kActionResetDelayLengthPitch + 3 with value
        // 1.
        target.ExecuteAction(effect.action + command.tag, effect.value);
        break;
    case Kind::ActionWithTag:
        // The tag becomes the value: aShowCPU sends kActionWindowsShowHide with 5.0.
        target.ExecuteAction(effect.action, command.tag);
        break;
    case Kind::ActionWithChecked:
        // checked is the state after the toggle, so turning Auto on sends 1 and turning it off
        // sends 0.
        target.ExecuteAction(effect.action, checked ? kOn : kOff);
        break;
    case Kind::BuiltInSheet:
        target.LoadBuiltInSheet(std::string(effect.text));
        break;
    case Kind::Options:
        target.ShowOptions(effect.page);
        break;
    case Kind::Language:
        // The tag is the language number, so alngDeutsch passes 1.
        target.SetLanguage(command.tag);
        break;
    // Every Call row in the table sets a member pointer, so the call always has a member to run.
    case Kind::Call:
        (target.*effect.call)();
        break;
    case Kind::Clipboard:
        break;
    }
}

std::span<const MainMenu> MainMenus() { return Menus; }

// Indexing by the id's value is valid because the static_assert pins each menu to that index.
const MainMenu& MainMenuOf(MainMenuId id) { return Menus[static_cast<std::size_t>(id)]; }

// Only the popup is left out; the Loadlist and Record menus count even though their tables here
// are empty.
bool TakesShortcuts(MainMenuId id) { return id != MainMenuId::Popup; }

std::span<const MainMenuButton> MainMenuButtons() { return Buttons; }

MainMenuId MenuOfButtonTag(int tag)
{
    // Tag 4 gives Menus[3], the Loadlist menu. Tag 0 or 8 falls to Help, and Popup is never
    // reached this way.
    return tag >= 1 && tag <= kMenuButtonCount ? Menus[static_cast<std::size_t>(tag - 1)].id
                                               : MainMenuId::Help;
}

} // namespace nd
