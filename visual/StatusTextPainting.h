// StatusTextPainting: how a readout or status text paints its one line: the control cleared to
// its background, the text centred on the inner area in the colour of its state.
// Thread: GUI.
#pragma once

#include "engine/TColor.h"

#include <QFont>
#include <QRect>

#include <string>

class QPainter;

namespace nd {

// The design size of the texts' font.
inline constexpr double kStatusTextPointSize = 7.0;

// The font without smoothed edges: a status is told by its colour, and smoothing would mix it
// with the background at these small sizes.
QFont SolidFont(QFont font);

void PaintStatusText(QPainter& painter, const QRect& whole, const QRect& inner, TColor background,
    const QFont& font, const std::string& text, TColor colour);

} // namespace nd
