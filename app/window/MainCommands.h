// MainCommands: the main window's action list and menus, built from app/MainCommandList.h. Each
// action carries its command's object name, caption, shortcut and tag and runs the command on the
// target; the menus show the actions (one action may stand in several menus). The state setters
// are what the window's display hooks call.
// Thread: GUI.
#pragma once

#include "app/MainCommandList.h"

#include <QKeySequence>

#include <array>
#include <map>
#include <memory>
#include <string>
#include <string_view>

class QAction;
class QMenu;
class QObject;
class QWidget;

namespace nd {

class MainCommands {
public:
    // Builds every action and menu, owned by window (which must outlive this object). The actions
    // run on target, which must outlive this object as well.
    MainCommands(MainCommandTarget& target, QWidget& window);
    ~MainCommands();
    MainCommands(const MainCommands&) = delete;
    MainCommands& operator=(const MainCommands&) = delete;

    QWidget& Window() const { return window_; }

    // The action with that object name; throws std::out_of_range for an unknown name.
    QAction& Action(std::string_view name) const;
    // Menus take entries of their own later (the load list's and the recorder's frames add theirs
    // to MenuLoadlist and MenuRecord); the keyboard shortcuts find them there too.
    QMenu& Menu(MainMenuId id) const { return *menus_[static_cast<std::size_t>(id)]; }

    // The enabled item bearing key in the first menu (in shortcut order) that has one; null when
    // no menu has one.
    QAction* ShortcutItem(const QKeySequence& key) const;
    // Closes any open menu and runs ShortcutItem(key); false when there is none: the key is left
    // to the window.
    bool RunShortcut(const QKeySequence& key);
    // Handles the keys pressed in the window from now on (MainShortcutHandler.h).
    void InstallShortcutHandler();

    // Enabled and checked states by object name (unknown names throw std::out_of_range).
    void SetEnabled(std::string_view name, bool enabled);
    void SetChecked(std::string_view name, bool checked);

    // The states the window's display hooks set, each in one call.
    void ShowUndoState(bool undoAvailable, bool redoAvailable);
    // Start while the active device stands, Stop while it runs; the device set-up the options
    // choose is checked.
    void ShowDeviceState(bool deviceRuns, bool asioChosen);
    // While a plug-in host drives the program the device commands are off and the bridge checked.
    void ShowBridgeState(bool bridgeRuns);
    // Exactly the language numbered language (0 English, 1 German, 2 the user's) is checked.
    void ShowLanguage(int language);
    void ShowNewbieMode(bool on);

private:
    void Run(const MainCommand& command, bool checked);
    QMenu* BuildMenu(const MainMenu& menu);

    MainCommandTarget& target_;
    QWidget& window_;
    std::map<std::string, QAction*, std::less<>> actions_;
    std::array<QMenu*, 8> menus_ {};
    std::unique_ptr<QObject> shortcutHandler_;
};

} // namespace nd
