// DbRows: a vertical dB range divided into one-pixel rows with one-pixel gaps, the geometry every
// meter, scale and readout of the level family shares; and the range rules of its setters.
// Thread: any; no allocation.
#pragma once

#include "engine/PropertyTypes.h"

namespace nd {

// The range a level control shows. Setting one end past the other moves the other end along, so
// the range stays at least one dB wide; values that are not finite are refused.
class DbRange {
public:
    DbRange(TDXdb minDb, TDXdb maxDb)
        : min_(minDb)
        , max_(maxDb)
    {
    }
    TDXdb Min() const { return min_; }
    TDXdb Max() const { return max_; }
    // Each returns whether the range changed.
    bool SetMax(TDXdb dB);
    bool SetMin(TDXdb dB);

private:
    TDXdb min_;
    TDXdb max_;
};

inline constexpr int kNoRow = -1;

// Rows counted from the bottom: row 0 is the lowest line inside the border.
struct DbRows {
    int height = 0;
    int border = 0;
    TDXdb minDb = 0.0;
    TDXdb maxDb = 0.0;

    // Each row is one pixel line and one pixel gap; no rows when the border leaves no room.
    int RowCount() const;
    // The pixel line of row a.
    int RowY(int a) const;
    // The row a level reaches: kNoRow for silence below the range, for an empty range and for NaN;
    // at most RowCount for levels above the range, so a bar never has to fall from far outside.
    int RowOfDb(TDXdb dB) const;
    // The level at the bottom of row a; 0 when there are no rows.
    TDXdb DbOfRow(int a) const;
};

} // namespace nd
