// The main window's keyboard shortcuts: every key pressed in the window (or in one of its open
// menus) is offered to the menus first, in the order MainCommands::RunShortcut looks them up; a
// key an item bears runs that item once and goes no further, even when an edit field has the
// focus. Other keys reach the window's controls as usual.
// Thread: GUI.
#pragma once

#include <QObject>

class QWidget;

namespace nd {

class MainCommands;

class MainShortcutHandler : public QObject {
public:
    // Starts handling the keys of commands' window; stops when destroyed. commands must outlive
    // the handler.
    explicit MainShortcutHandler(MainCommands& commands);
    ~MainShortcutHandler() override;

    MainShortcutHandler(const MainShortcutHandler&) = delete;
    MainShortcutHandler& operator=(const MainShortcutHandler&) = delete;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InWindow(QObject* watched) const;

    MainCommands& commands_;
};

} // namespace nd
