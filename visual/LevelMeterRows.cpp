/*
 * Holds a level meter's marks and the colour each row was last drawn in. Tick moves the marks and
 * reports whether they changed. UpdateRows then recolours rows only where the wanted colour
 * differs and returns those rows.
 */
#include "visual/LevelMeterRows.h"

#include <algorithm>

namespace nd {

bool MeterRowLit(int a, const MeterMarks& m)
{
    // Without the trigger mark, a row is lit up to the peak, plus the hold row when it is shown.
    if (!m.triggerShow)
        return a <= m.peak || (a == m.hold && m.holdShow);
    if (a == m.trigger)
        return true;
    if (a > m.trigger)
        return a <= m.hold;
    return a >= m.peak && m.hold < m.trigger;
}

bool LevelMeterRows::Tick(int peakRow, int holdRow, int triggerRow, std::int64_t decayRows)
{
    // Computed in 64 bits so a huge decay cannot overflow, and a negative decay counts as 0. For
    // example, peak 10 with decay 3 gives 7, then rises to peakRow if that is higher.
    const std::int64_t fallen
        = static_cast<std::int64_t>(marks_.peak) - std::max<std::int64_t>(decayRows, 0);
    marks_.peak = fallen < 0 ? kNoRow : static_cast<int>(fallen);
    marks_.peak = std::max(marks_.peak, peakRow);
    marks_.hold = holdRow;
    if (marks_.triggerShow)
        marks_.trigger = triggerRow;
    // The last values start at 0, so the first tick with every mark at kNoRow still reports a
    // change.
    if (marks_.peak == lastPeak_ && marks_.hold == lastHold_
        && (!marks_.triggerShow || marks_.trigger == lastTrigger_))
        return false;
    lastPeak_ = marks_.peak;
    lastHold_ = marks_.hold;
    lastTrigger_ = marks_.trigger;
    return true;
}

void LevelMeterRows::RaisePeak(int row) { marks_.peak = std::max(marks_.peak, row); }

void LevelMeterRows::SetPeak(int row) { marks_.peak = row; }

const std::vector<int>& LevelMeterRows::UpdateRows(
    const DbRows& rows, TDXdb warningDb, const MeterColours& c)
{
    const auto count = static_cast<std::size_t>(rows.RowCount());
    // A new row count, or a cleared drawn_ after ForgetDrawn, resets all knowledge, so every row
    // is reported.
    if (drawn_.size() != count) {
        drawn_.assign(count, 0);
        known_.assign(count, false);
    }
    changed_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const int a = static_cast<int>(i);
        const bool warning = rows.DbOfRow(a) >= warningDb;
        const bool lit = MeterRowLit(a, marks_);
        const TColor wanted
            = warning ? (lit ? c.litWarning : c.darkWarning) : (lit ? c.litLow : c.darkLow);
        // Rows already in the wanted colour are skipped, which keeps repaints to the changed rows.
        if (known_[i] && drawn_[i] == wanted)
            continue;
        drawn_[i] = wanted;
        known_[i] = true;
        changed_.push_back(a);
    }
    return changed_;
}

} // namespace nd
