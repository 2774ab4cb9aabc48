// ProgramCursors: the program's own mouse cursors by number, as views register and look them up.
// A number nobody registered gives the default arrow.
// Thread: GUI.
#pragma once

#include <QCursor>

namespace nd {

void RegisterCursor(int number, const QCursor& cursor);
QCursor ProgramCursor(int number);
bool IsCursorRegistered(int number);

} // namespace nd
