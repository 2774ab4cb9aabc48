// Editing a mapping curve through its knobs, in the curve's own units (X the incoming MIDI value
// 0 to 127 to the right, Y the percentage 0 to 100 upwards): which knob a pointer touches, where
// a click inserts one, how far a drag may move one, when one may go, reset and invert. The curve
// editor's widget turns its mouse events into these calls.
// Thread: GUI; may allocate.
#pragma once

#include "app/TnblMidiObjects.h"

#include <cstddef>
#include <optional>

namespace nd {

// How far from a knob's centre the pointer still touches it (either axis, curve units).
constexpr int kMidiKnobReach = 3;
// How far beyond the field a dragged knob must be pulled before it is taken away: a drag that
// merely overshoots an edge keeps the knob on that edge.
constexpr int kMidiKnobPullOut = 10;

// The knob the pointer at (x, y) touches, the nearest when several do; none when none does.
std::optional<std::size_t> MidiKnobAt(const TnblMidiMapSet& map, int x, int y);

// A knob at (x, y) when x lies strictly between the first and the last knob and no knob has that
// X; Y is kept within 0 to 100. Its index, or none when nothing was inserted.
std::optional<std::size_t> InsertMidiKnob(TnblMidiMapSet& map, int x, int y);

// Moves knob i towards (x, y): X strictly between its neighbours (the first knob from 0, the
// last up to 127), Y within 0 to 100.
void MoveMidiKnob(TnblMidiMapSet& map, std::size_t i, int x, int y);

// Removes knob i while more than two knobs exist; false when it stays.
bool DeleteMidiKnob(TnblMidiMapSet& map, std::size_t i);

// Whether a knob dragged to (x, y) has been pulled out of the field.
bool MidiKnobPulledOut(int x, int y);

// Every Y becomes 100 - Y.
void InvertMidiKnobs(TnblMidiMapSet& map);

} // namespace nd
