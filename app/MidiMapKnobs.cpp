/*
 * Knob editing on a curve whose points stay sorted by X: the hit test picks the closest knob
 * inside a square reach, insertion finds its place by binary search, moves are clamped between the
 * neighbours, and deletion stops at two knobs, so the curve keeps both ends and its order.
 */
#include "app/MidiMapKnobs.h"

#include <algorithm>
#include <cstdlib>

namespace nd {

std::optional<std::size_t> MidiKnobAt(const TnblMidiMapSet& map, int x, int y)
{
    std::optional<std::size_t> nearest;
    int nearestDistance = 0;
    for (std::size_t i = 0; i < map.size(); ++i) {
        const int dx = std::abs(map[i].X - x);
        const int dy = std::abs(map[i].Y - y);
        // The square reach filters first, then the squared distance picks the nearest. For
        // example, offsets (2,3) give 13 and beat (3,3), which gives 18. On a tie the earlier
        // index stays, because the test is strict.
        if (dx > kMidiKnobReach || dy > kMidiKnobReach)
            continue;
        const int distance = dx * dx + dy * dy;
        if (!nearest || distance < nearestDistance) {
            nearest = i;
            nearestDistance = distance;
        }
    }
    return nearest;
}

std::optional<std::size_t> InsertMidiKnob(TnblMidiMapSet& map, int x, int y)
{
    if (map.size() < 2 || x <= map.front().X || x >= map.back().X)
        return std::nullopt;
    const auto at = std::lower_bound(map.begin(), map.end(), x,
        [](const TnblMidiMapPoint& p, int value) { return p.X < value; });
    // Because x lies strictly inside the two ends, lower_bound never returns end here, so at can
    // be read.
    if (at->X == x)
        return std::nullopt;
    const auto inserted = map.insert(at, { x, std::clamp(y, 0, kMidiMapYMax) });
    return static_cast<std::size_t>(inserted - map.begin());
}

void MoveMidiKnob(TnblMidiMapSet& map, std::size_t i, int x, int y)
{
    if (i >= map.size())
        return;
    const int lowest = i == 0 ? 0 : map[i - 1].X + 1;
    const int highest = i + 1 == map.size() ? kMidiMapXMax : map[i + 1].X - 1;
    map[i].X = std::clamp(x, lowest, std::max(lowest, highest));
    map[i].Y = std::clamp(y, 0, kMidiMapYMax);
}

bool DeleteMidiKnob(TnblMidiMapSet& map, std::size_t i)
{
    if (map.size() <= 2 || i >= map.size())
        return false;
    map.erase(map.begin() + static_cast<std::ptrdiff_t>(i));
    return true;
}

bool MidiKnobPulledOut(int x, int y)
{
    return x < -kMidiKnobPullOut || x > kMidiMapXMax + kMidiKnobPullOut || y < -kMidiKnobPullOut
        || y > kMidiMapYMax + kMidiKnobPullOut;
}

void InvertMidiKnobs(TnblMidiMapSet& map)
{
    for (TnblMidiMapPoint& p : map)
        p.Y = kMidiMapYMax - p.Y;
}

} // namespace nd
