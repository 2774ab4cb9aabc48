// The main window's command list and menus as data: every command's name, caption, shortcut, tag
// and what it asks of the program, and every menu's entries in order. The window builds its
// actions and menus from these tables; RunMainCommand performs a command on a target.
// Thread: GUI; constant data.
#pragma once

#include "app/MainCommandTarget.h"

#include <span>
#include <string_view>

namespace nd {

// The clipboard commands work on the focused edit field and need no target.
enum class ClipboardCommand { None, Cut, Copy, Paste };

struct MainCommandEffect {
    enum class Kind {
        Action, // program action `action` with `value`
        ActionPlusTag, // program action `action` + the tag, with `value`
        ActionWithTag, // program action `action` with the tag as its value
        ActionWithChecked, // program action `action` with 1 while checked, else 0
        BuiltInSheet, // the built-in sheet named `text`
        Options, // the options dialog on `page`
        Language, // the language numbered by the tag
        Call, // the target's operation `call`
        Clipboard, // `clipboard` on the focused field
    };
    Kind kind = Kind::Call;
    int action = 0;
    double value = 0.0;
    std::string_view text;
    OptionsPage page = OptionsPage::LastUsed;
    void (MainCommandTarget::*call)() = nullptr;
    ClipboardCommand clipboard = ClipboardCommand::None;
};

struct MainCommand {
    std::string_view name; // the action's object name, e.g. "aStart"
    std::string_view caption; // "&" marks the access key
    std::string_view shortcut; // e.g. "Ctrl+Shift+Z"; empty without one
    int tag;
    // Shows a check mark (menus) or stays down (buttons) while its state is on.
    bool checkable;
    MainCommandEffect effect;
};

// Every command, in the order of the window's action list.
std::span<const MainCommand> MainCommandList();
// The command of that name; null when there is none.
const MainCommand* FindMainCommand(std::string_view name);

// Performs a command on the target. checked: the action's state after the user toggled it.
// Clipboard commands do nothing here (the window runs them on its focused field).
void RunMainCommand(const MainCommand& command, MainCommandTarget& target, bool checked);

struct MainMenuEntry {
    enum class Kind { Command, Separator, SubmenuBegin, SubmenuEnd };
    Kind kind;
    std::string_view name; // the command's, or the submenu's object name
    std::string_view caption; // the submenu's title
};

enum class MainMenuId { File, Edit, Nimbulo, Loadlist, Record, Windows, Help, Popup };

struct MainMenu {
    MainMenuId id;
    std::string_view name; // the menu's object name, e.g. "MenuFile"
    std::span<const MainMenuEntry> entries;
};

// The menus in the order the keyboard shortcuts are looked up in, then the general popup menu
// (which takes no part in that lookup).
std::span<const MainMenu> MainMenus();
const MainMenu& MainMenuOf(MainMenuId id);
// True for the menus that keyboard shortcuts are looked up in.
bool TakesShortcuts(MainMenuId id);

// The menu bar buttons, left to right; the tags are 1 to kMenuButtonCount.
struct MainMenuButton {
    std::string_view name; // object name
    std::string_view caption;
    int tag;
};
constexpr int kMenuButtonCount = 7;
std::span<const MainMenuButton> MainMenuButtons();
// The menu a button with that tag opens: the tag's menu, and Help for any other tag.
MainMenuId MenuOfButtonTag(int tag);

} // namespace nd
