// LevelMeterRows: the state of a segmented level meter: the peak bar that jumps up at once and
// falls back by a few rows per tick, the hold line, the trigger mark, and the colour each row was
// last drawn in, so a repaint touches only the rows whose colour changes.
// Thread: GUI; allocates only when the number of rows grows.
#pragma once

#include "engine/TColor.h"
#include "visual/DbRows.h"

#include <cstdint>
#include <vector>

namespace nd {

struct MeterColours {
    TColor litLow; // lit below the warning level
    TColor darkLow;
    TColor litWarning; // lit at and above it
    TColor darkWarning;
};

// The rows the marks sit on (kNoRow: nowhere).
struct MeterMarks {
    int peak = kNoRow; // top of the bar
    int hold = kNoRow;
    int trigger = kNoRow;
    bool holdShow = true;
    bool triggerShow = false;
};

// Whether row a is lit. Without the trigger mark: the bar and, when shown, the hold line one row
// above it. With the mark: the mark itself; above it, the rows up to the held level; below it,
// while the held level stays under the mark, the rows from the current peak up to the mark (the
// distance still missing).
bool MeterRowLit(int a, const MeterMarks& marks);

class LevelMeterRows {
public:
    const MeterMarks& Marks() const { return marks_; }
    void SetHoldShow(bool show) { marks_.holdShow = show; }
    void SetTriggerShow(bool show) { marks_.triggerShow = show; }

    // One timer tick: the bar falls by decayRows, rises at once to peakRow, the hold and trigger
    // rows follow their levels. Returns whether any mark moved since the rows were last drawn
    // (then the caller draws them).
    bool Tick(int peakRow, int holdRow, int triggerRow, std::int64_t decayRows);
    // The bar reaches at least row (a level arriving between ticks), or is set to it outright.
    void RaisePeak(int row);
    void SetPeak(int row);
    void SetTrigger(int row) { marks_.trigger = row; }

    // Brings every row to the colour its marks ask for and returns the rows whose colour
    // changed, bottom first. The returned list is reused by the next call.
    const std::vector<int>& UpdateRows(const DbRows& rows, TDXdb warningDb, const MeterColours& c);
    // The colour row a was last drawn in (valid after UpdateRows covered it).
    TColor DrawnColour(int a) const { return drawn_[static_cast<std::size_t>(a)]; }
    // Forgets what was drawn (the picture was cleared or resized): every row counts as changed
    // next.
    void ForgetDrawn() { drawn_.clear(); }

private:
    MeterMarks marks_;
    int lastPeak_ = 0;
    int lastHold_ = 0;
    int lastTrigger_ = 0;
    std::vector<TColor> drawn_;
    std::vector<bool> known_;
    std::vector<int> changed_;
};

} // namespace nd
