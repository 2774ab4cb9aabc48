/*
 * Computes a slider's shading colours. GradientColor blends two packed colours channel by channel,
 * and RibLevels gives the triangular rib height of each strip line. RibColor maps a rib level onto
 * a gradient between the two wheel colours.
 */
#include "visual/TrackBarShading.h"

#include "engine/Numbers.h"
#include "visual/MulDiv.h"

#include <algorithm>

namespace nd {

TColor GradientColor(TColor a, TColor b, int i, int n)
{
    TColor result = 0;
    // Shifts 0, 8 and 16 visit red, green and blue, and the top byte of the result stays 0.
    for (int shift = 0; shift <= 16; shift += 8) {
        const int from = static_cast<int>((a >> shift) & 0xFF);
        const int to = static_cast<int>((b >> shift) & 0xFF);
        const int c = std::clamp(from + MulDiv(i, to - from, n), 0, 255);
        result |= static_cast<TColor>(c) << shift;
    }
    return result;
}

std::vector<int> RibLevels(int length, int ripple, double offset, bool lying)
{
    std::vector<int> levels(static_cast<std::size_t>(std::max(0, length)));
    ripple = std::max(ripple, 2);
    const int half = ripple / 2;
    const std::int64_t shift = RoundToInt(offset);
    // The double modulo keeps the phase in 0..ripple-1 for a negative shift; e.g. ripple 6 and
    // shift -1 give -1, then 5, then 5.
    int phase = static_cast<int>(((lying ? length - shift : shift) % ripple + ripple) % ripple);
    bool rising = phase < half;
    // Levels climb to half, fall back to 0 and climb again, so ripple 6 repeats 0,1,2,3,2,1. A
    // phase in the falling half starts at ripple - phase; e.g. phase 5 starts falling at level 1.
    int level = rising ? phase : ripple - phase;
    for (int& out : levels) {
        out = std::clamp(level, 0, half);
        if (rising) {
            if (++level >= half)
                rising = false;
        } else if (--level < 1) {
            rising = true;
        }
    }
    return levels;
}

TColor RibColor(TColor wheel1, TColor wheel2, int level, int ripple)
{
    // The divisor is half the ripple plus one, so the top level stops one gradient step short of
    // wheel2.
    return GradientColor(wheel1, wheel2, level, std::max(ripple, 2) / 2 + 1);
}

} // namespace nd
