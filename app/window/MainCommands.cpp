/*
 * Builds one QAction per entry of the command list, stored under its name, and then the menus,
 * which take those same actions, so an action listed in several menus is a single object whose
 * enabled and checked states show in all of them. Triggering an action calls Run, which sends
 * clipboard commands to the window's focused field and every other command to the target. Keys are
 * matched by walking the shortcut-taking menus in order for the first enabled item bearing the
 * key, not through Qt's shortcut lookup. The Show setters reach actions by name, and an unknown
 * name throws.
 */
#include "app/window/MainCommands.h"

#include "app/window/FocusedFieldClipboard.h"
#include "app/window/MainShortcutHandler.h"

#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QWidget>

#include <stdexcept>
#include <vector>

namespace nd {
namespace MainCommandsFile {

    QString Text(std::string_view text)
    {
        // A string_view need not end in a terminator, so the size is passed along rather than
        // letting fromUtf8 look for one.
        return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
    }

    // The item bearing key in menu or its submenus, enabled; null when there is none.
    QAction* EnabledItemWith(const QMenu& menu, const QKeySequence& key)
    {
        // A disabled menu hides its whole subtree, so even enabled items below it are not found.
        if (!menu.isEnabled())
            return nullptr;
        for (QAction* item : menu.actions()) {
            // A submenu's own entry is never matched; only the items inside it are searched, depth
            // first, so the first match in menu order wins.
            if (QMenu* submenu = item->menu()) {
                if (QAction* found = EnabledItemWith(*submenu, key))
                    return found;
            } else if (item->isEnabled() && item->shortcut() == key) {
                return item;
            }
        }
        return nullptr;
    }

    void CloseOpenMenus()
    {
        // activePopupWidget returns the topmost popup, and closing it uncovers the next, so the
        // loop ends once every open menu and submenu is closed.
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    }

} // namespace MainCommandsFile

using namespace MainCommandsFile;

MainCommands::MainCommands(MainCommandTarget& target, QWidget& window)
    : target_(target)
    , window_(window)
{
    for (const MainCommand& command : MainCommandList()) {
        auto* action = new QAction(Text(command.caption), &window);
        action->setObjectName(Text(command.name));
        // The tag stored as data is what ShowLanguage compares against the language number.
        action->setData(command.tag);
        action->setCheckable(command.checkable);
        // The menus show the shortcut; the window's shortcut handler alone runs it, in the
        // order of the menus, so Qt's own shortcut lookup must never see it.
        action->setShortcut(QKeySequence(Text(command.shortcut), QKeySequence::PortableText));
        action->setShortcutContext(Qt::WidgetShortcut);
        // The command is captured by reference, so the entries MainCommandList returns must stay
        // in place for as long as the action can fire.
        QObject::connect(action, &QAction::triggered, action,
            [this, &command](bool checked) { Run(command, checked); });
        // emplace keeps the first action stored under a name; Action and the setters find only
        // that one.
        actions_.emplace(std::string(command.name), action);
    }
    for (const MainMenu& menu : MainMenus())
        menus_[static_cast<std::size_t>(menu.id)] = BuildMenu(menu);
}

MainCommands::~MainCommands() = default;

QMenu* MainCommands::BuildMenu(const MainMenu& menu)
{
    auto* top = new QMenu(&window_);
    top->setObjectName(Text(menu.name));
    // open is a stack whose back receives the entries: for Command a, SubmenuBegin s, Command b,
    // SubmenuEnd, Command c, a and c land in top and b lands in s.
    std::vector<QMenu*> open { top };
    for (const MainMenuEntry& entry : menu.entries) {
        QMenu& current = *open.back();
        switch (entry.kind) {
        case MainMenuEntry::Kind::Command:
            // Action throws std::out_of_range for a name that is not in the command list, so menus
            // may list only those names.
            current.addAction(&Action(entry.name));
            break;
        case MainMenuEntry::Kind::Separator:
            current.addSeparator();
            break;
        case MainMenuEntry::Kind::SubmenuBegin: {
            QMenu* submenu = current.addMenu(Text(entry.caption));
            submenu->setObjectName(Text(entry.name));
            open.push_back(submenu);
            break;
        }
        case MainMenuEntry::Kind::SubmenuEnd:
            open.pop_back();
            break;
        }
    }
    return top;
}

void MainCommands::Run(const MainCommand& command, bool checked)
{
    if (command.effect.kind == MainCommandEffect::Kind::Clipboard) {
        RunClipboardCommand(command.effect.clipboard, FocusedField(window_));
        return;
    }
    // A check mark shows the program's state, which the program sets back through the setters
    // once the command took effect (a refused command leaves it as it was). Only a switch whose
    // position is the command's value keeps what the user chose.
    if (command.checkable && command.effect.kind != MainCommandEffect::Kind::ActionWithChecked)
        Action(command.name).setChecked(!checked);
    RunMainCommand(command, target_, checked);
}

QAction& MainCommands::Action(std::string_view name) const
{
    const auto found = actions_.find(name);
    if (found == actions_.end())
        throw std::out_of_range("no command named " + std::string(name));
    return *found->second;
}

QAction* MainCommands::ShortcutItem(const QKeySequence& key) const
{
    // An empty sequence would equal the shortcut of every action that has none, so it matches
    // nothing.
    if (key.isEmpty())
        return nullptr;
    for (const MainMenu& menu : MainMenus()) {
        // Menus are tried in MainMenus order, and menus that TakesShortcuts rejects are skipped
        // even when they hold the key.
        if (!TakesShortcuts(menu.id))
            continue;
        if (QAction* item = EnabledItemWith(Menu(menu.id), key))
            return item;
    }
    return nullptr;
}

bool MainCommands::RunShortcut(const QKeySequence& key)
{
    QAction* item = ShortcutItem(key);
    if (!item)
        return false;
    // Closing menus first means a key pressed while a menu is open leaves no menu open behind the
    // command.
    CloseOpenMenus();
    item->trigger();
    return true;
}

void MainCommands::InstallShortcutHandler()
{
    if (!shortcutHandler_)
        shortcutHandler_ = std::make_unique<MainShortcutHandler>(*this);
}

void MainCommands::SetEnabled(std::string_view name, bool enabled)
{
    Action(name).setEnabled(enabled);
}

void MainCommands::SetChecked(std::string_view name, bool checked)
{
    Action(name).setChecked(checked);
}

void MainCommands::ShowUndoState(bool undoAvailable, bool redoAvailable)
{
    SetEnabled("aUndo", undoAvailable);
    SetEnabled("aRedo", redoAvailable);
}

void MainCommands::ShowDeviceState(bool deviceRuns, bool asioChosen)
{
    SetEnabled("aStart", !deviceRuns);
    SetEnabled("aStop", deviceRuns);
    SetChecked("aASIOSetup", asioChosen);
    // The two set-ups form a pair: exactly one of them carries the mark.
    SetChecked("aDXSetup", !asioChosen);
}

void MainCommands::ShowBridgeState(bool bridgeRuns)
{
    // Turning the bridge off enables all five, Start and Stop alike, until ShowDeviceState sets
    // them again.
    for (const char* name : { "aStart", "aStop", "aAudioSetup", "aASIOSetup", "aDXSetup" })
        SetEnabled(name, !bridgeRuns);
    SetChecked("aVSTSetup", bridgeRuns);
}

void MainCommands::ShowLanguage(int language)
{
    for (const char* name : { "alngEnglish", "alngDeutsch", "alngUser" }) {
        QAction& action = Action(name);
        // Each language action's tag is compared with language: a number that matches no tag
        // leaves all three unchecked.
        action.setChecked(action.data().toInt() == language);
    }
}

void MainCommands::ShowNewbieMode(bool on) { SetChecked("aNewbieMode", on); }

} // namespace nd
