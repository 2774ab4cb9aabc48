// ViewToolCursors: the images of the 3D views' three tool cursors (a turning arrow for rotate, a
// magnifier for zoom, a four-way arrow for scroll), drawn here and registered under their cursor
// numbers.
// Thread: GUI.
#pragma once

#include "visual/ViewMouseTools.h"

#include <QImage>

namespace nd {

// The cursor image of a tool: black strokes edged in white on transparent, 32 x 32, the hot spot
// in the middle.
QImage ToolCursorImage(ViewTool tool);

// Registers the three cursors (once; later calls do nothing).
void RegisterViewToolCursors();

} // namespace nd
