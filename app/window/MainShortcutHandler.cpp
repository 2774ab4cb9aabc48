#include "app/window/MainShortcutHandler.h"

#include "app/window/MainCommands.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMenu>

namespace nd {
namespace MainShortcutHandlerFile {

    QKeySequence KeyOf(const QKeyEvent& event)
    {
        // A digit on the keypad is the same shortcut as one above the letters.
        const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
        return QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(event.key())));
    }

} // namespace MainShortcutHandlerFile

using namespace MainShortcutHandlerFile;

// Watching the whole application lets the menus see a key before the focused control does; the
// filter takes only the keys meant for this window.
MainShortcutHandler::MainShortcutHandler(MainCommands& commands)
    : commands_(commands)
{
    QApplication::instance()->installEventFilter(this);
}

MainShortcutHandler::~MainShortcutHandler()
{
    if (QCoreApplication* app = QApplication::instance())
        app->removeEventFilter(this);
}

bool MainShortcutHandler::InWindow(QObject* watched) const
{
    auto* widget = qobject_cast<QWidget*>(watched);
    if (!widget)
        return false;
    QWidget* top = widget->window();
    if (top == &commands_.Window())
        return true;
    // An open menu of the window is a window of its own.
    if (!qobject_cast<QMenu*>(top))
        return false;
    for (QWidget* owner = top->parentWidget(); owner; owner = owner->parentWidget())
        if (owner == &commands_.Window())
            return true;
    return false;
}

bool MainShortcutHandler::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type != QEvent::ShortcutOverride && type != QEvent::KeyPress) || !InWindow(watched))
        return false;
    auto& key = static_cast<QKeyEvent&>(*event);
    if (type == QEvent::ShortcutOverride) {
        // Claiming the key keeps Qt's own shortcuts out and brings it back as a key press.
        const bool ours = commands_.ShortcutItem(KeyOf(key)) != nullptr;
        if (ours)
            key.accept();
        return ours;
    }
    return commands_.RunShortcut(KeyOf(key));
}

} // namespace nd
