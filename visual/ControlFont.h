// ControlFont: the one typeface the controls draw with. The designs ask for bitmap faces that
// Linux does not have; DejaVu Sans is installed with the program and stays legible at small sizes.
// Thread: GUI.
#pragma once

#include <QFont>

namespace nd {

inline constexpr const char* kControlFontFamily = "DejaVu Sans";

// The program's interface scale (1.0 = as designed); the options set it, the gallery and tests
// leave it at 1. Sizes scale with it; the screen's device pixel ratio is applied by Qt when the
// text is drawn, so HiDPI screens get sharp glyphs at the same apparent size.
double InterfaceScale();
void SetInterfaceScale(double scale);

// The control font at a design size in points (the designs' "size 5" or "size 7").
QFont ControlFont(double designPointSize);

} // namespace nd
