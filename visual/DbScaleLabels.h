// DbScaleLabels: where the labels of a dB scale go: every step from the warning level up to the
// top in the warning colour, then every step below it down past the bottom, each centred on the
// row of its level and kept only when it fits inside the border.
// Thread: GUI; allocates the list.
#pragma once

#include "visual/DbRows.h"

#include <string>
#include <vector>

namespace nd {

struct DbScaleLabel {
    TDXdb dB;
    bool warning; // at or above the warning level
    int centreY; // pixel line of the label's middle
    std::string text; // "+10", "-20"
};

// The step is at least one dB. textHeight: the height of a line of label text in pixels.
std::vector<DbScaleLabel> DbScaleLabels(
    const DbRows& rows, TDXdb warningDb, TDXdb stepDb, int textHeight);

} // namespace nd
