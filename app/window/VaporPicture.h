// The program's picture, drawn in code: the window's striped background in the program's colours
// with a cloud of glowing grains drifting over it. The splash window and the about box show it.
// Thread: GUI.
#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

namespace nd {

// The window background's colour of odd pixel rows (the even ones are black).
inline const QColor kProgramBackground(51, 51, 66);

// The picture at that size; the same every time.
QImage VaporPicture(QSize size);

} // namespace nd
