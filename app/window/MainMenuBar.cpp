#include "app/window/MainMenuBar.h"

#include "app/window/MainCommands.h"

#include <QHBoxLayout>
#include <QMenu>
#include <QPushButton>

namespace nd {

MainMenuBar::MainMenuBar(MainCommands& commands, QWidget* parent)
    : QWidget(parent)
    , commands_(commands)
{
    setObjectName(QStringLiteral("MenuBar"));
    auto* row = new QHBoxLayout(this);
    // Flat buttons draw no frame: the gaps keep their captions apart.
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    for (const MainMenuButton& entry : MainMenuButtons()) {
        auto* button = new QPushButton(
            QString::fromUtf8(entry.caption.data(), static_cast<qsizetype>(entry.caption.size())),
            this);
        button->setObjectName(
            QString::fromUtf8(entry.name.data(), static_cast<qsizetype>(entry.name.size())));
        button->setFlat(true);
        button->setFocusPolicy(Qt::NoFocus);
        const int tag = entry.tag;
        QObject::connect(
            button, &QPushButton::clicked, this, [this, button, tag] { OpenMenu(*button, tag); });
        row->addWidget(button);
        buttons_.push_back(button);
    }
    row->addStretch(1);
}

void MainMenuBar::OpenMenu(QAbstractButton& button, int tag)
{
    QMenu& menu = commands_.Menu(MenuOfButtonTag(tag));
    // A menu whose frame has not added its entries yet does not open.
    if (menu.isEmpty())
        return;
    button.setDown(true);
    // The button comes up again when the menu closes, however it closes.
    QObject::connect(
        &menu, &QMenu::aboutToHide, &button, [&button] { button.setDown(false); },
        Qt::SingleShotConnection);
    menu.popup(button.mapToGlobal(QPoint(0, button.height())));
}

} // namespace nd
