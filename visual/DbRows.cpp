/*
 * Keeps a dB range at least 1 dB wide and maps levels to one-pixel rows with one-pixel gaps,
 * counted up from the bottom border.
 */
#include "visual/DbRows.h"

#include "engine/Numbers.h"

#include <algorithm>
#include <cmath>

namespace nd {

bool DbRange::SetMax(TDXdb dB)
{
    // Refusing an unchanged value makes the return value mean a real change.
    if (!std::isfinite(dB) || dB == max_)
        return false;
    max_ = dB;
    // An equal minimum would leave no range at all: every level would map to no row.
    if (max_ <= min_)
        min_ = max_ - 1.0;
    return true;
}

bool DbRange::SetMin(TDXdb dB)
{
    if (!std::isfinite(dB) || dB == min_)
        return false;
    min_ = dB;
    if (min_ >= max_)
        max_ = min_ + 1.0;
    return true;
}

// Height 100 with border 10 gives 40 rows.
int DbRows::RowCount() const { return std::max(0, (height - 2 * border) / 2); }

// Row 0 lies at height - border - 1; with height 100 and border 10 that is y 89.
int DbRows::RowY(int a) const { return height - border - 2 * a - 1; }

int DbRows::RowOfDb(TDXdb dB) const
{
    const double span = maxDb - minDb;
    if (span == 0.0 || std::isnan(dB))
        return kNoRow;
    const int rows = RowCount();
    // With a range of -60 to 0 dB and 40 rows, -30 dB gives position 20.
    const double position = rows * (dB - minDb) / span;
    if (std::isnan(position))
        return kNoRow;
    // A level below the range rounds negative and clamps to kNoRow; a level above it clamps to
    // rows.
    return std::clamp(RoundToInt(position), kNoRow, rows);
}

TDXdb DbRows::DbOfRow(int a) const
{
    const int rows = RowCount();
    return rows == 0 ? 0.0 : minDb + (maxDb - minDb) * a / rows;
}

} // namespace nd
