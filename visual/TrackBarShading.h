// TrackBarShading: the colour steps a slider paints with: line gradients of the groove and thumb,
// and the rib pattern of the wheel strip that moves with the wheel's offset. Qt-free.
// Thread: any; RibLevels allocates its result.
#pragma once

#include "engine/TColor.h"

#include <vector>

namespace nd {

inline constexpr TColor kTrackBarBlue = 0xFF0000; // 0x00BBGGRR
inline constexpr TColor kTrackBarGray = 0x808080;
inline constexpr TColor kTrackBarSilver = 0xC0C0C0;
inline constexpr TColor kTrackBarDarkGray = 0x404040;

// Line i of n in a gradient from a to b: a + MulDiv(i, b - a, n) in each of red, green and blue.
TColor GradientColor(TColor a, TColor b, int i, int n);

// The rib level (0 .. ripple / 2) of each of the strip's lines, first line first. The pattern
// rises and falls with a period of ripple pixels and is shifted by the rounded wheel offset; a
// lying strip counts the shift from its far end so the ribs follow the mouse both ways.
std::vector<int> RibLevels(int length, int ripple, double offset, bool lying);

// The colour of a rib level between the strip's two colours.
TColor RibColor(TColor wheel1, TColor wheel2, int level, int ripple);

} // namespace nd
