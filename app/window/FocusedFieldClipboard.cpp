/*
 * Sends cut, copy or paste to whichever edit field has focus. FocusedField finds that widget.
 * RunClipboardCommand tries, in order, a line edit (or the inner line edit of an editable combo
 * box), a plain text edit and a rich text edit. It runs the command through one template for all
 * three types.
 */
#include "app/window/FocusedFieldClipboard.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace nd {
namespace FocusedFieldClipboardFile {

    // Line edits, text boxes and plain text boxes all offer cut(), copy() and paste().
    template <class Field> void Run(ClipboardCommand command, Field& field)
    {
        switch (command) {
        case ClipboardCommand::Cut:
            field.cut();
            break;
        case ClipboardCommand::Copy:
            field.copy();
            break;
        case ClipboardCommand::Paste:
            field.paste();
            break;
        // None does nothing, yet RunClipboardCommand still reports the field as handled.
        case ClipboardCommand::None:
            break;
        }
    }

    // An editable list keeps its text in a line edit of its own.
    QLineEdit* LineEditOf(QWidget* field)
    {
        if (auto* line = qobject_cast<QLineEdit*>(field))
            return line;
        // A non-editable combo box yields null, so RunClipboardCommand returns false for it.
        if (auto* list = qobject_cast<QComboBox*>(field); list && list->isEditable())
            return list->lineEdit();
        return nullptr;
    }

} // namespace FocusedFieldClipboardFile

using namespace FocusedFieldClipboardFile;

QWidget* FocusedField(QWidget& window)
{
    QWidget* focus = QApplication::focusWidget();
    // A focus widget in another top-level window is ignored; the window's own last focus child is
    // used instead, which may be null.
    if (focus && (focus == &window || window.isAncestorOf(focus)))
        return focus;
    return window.focusWidget();
}

bool RunClipboardCommand(ClipboardCommand command, QWidget* field)
{
    // A null field fails every qobject_cast below and ends in false.
    if (QLineEdit* line = LineEditOf(field)) {
        Run(command, *line);
        return true;
    }
    if (auto* text = qobject_cast<QPlainTextEdit*>(field)) {
        Run(command, *text);
        return true;
    }
    if (auto* text = qobject_cast<QTextEdit*>(field)) {
        Run(command, *text);
        return true;
    }
    return false;
}

} // namespace nd
