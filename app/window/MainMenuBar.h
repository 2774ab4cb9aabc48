// MainMenuBar: the row of menu buttons "File" ... "Help" (tags 1 to 7) the window places in its
// menu panel. A button opens its tag's menu with the menu's top left corner at the button's
// bottom left corner and stays down while the menu is open.
// Thread: GUI.
#pragma once

#include <QWidget>

#include <vector>

class QAbstractButton;

namespace nd {

class MainCommands;

class MainMenuBar : public QWidget {
public:
    // commands must outlive the bar.
    explicit MainMenuBar(MainCommands& commands, QWidget* parent = nullptr);

    // Opens the menu of tag (any other tag than 1 to 7: Help) under button.
    void OpenMenu(QAbstractButton& button, int tag);

    const std::vector<QAbstractButton*>& Buttons() const { return buttons_; }

private:
    MainCommands& commands_;
    std::vector<QAbstractButton*> buttons_;
};

} // namespace nd
