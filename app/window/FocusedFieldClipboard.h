// The clipboard commands (cut, copy, paste) on the window's focused edit field: a line edit, a
// text box or an editable list. Anything else that has the focus is left alone.
// Thread: GUI.
#pragma once

#include "app/MainCommandList.h"

class QWidget;

namespace nd {

// The field with the keyboard focus in the window: the application's focus widget while it lies
// in the window, else the child that had the focus last; null without one.
QWidget* FocusedField(QWidget& window);

// Runs the command on field; false when the field takes no clipboard commands (or is null).
bool RunClipboardCommand(ClipboardCommand command, QWidget* field);

} // namespace nd
