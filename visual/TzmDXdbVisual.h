// TzmDXdbVisual: the base of the level family: a vertical dB range divided into rows, with a
// warning level from which rows and labels take the warning colours.
// Thread: GUI.
#pragma once

#include "visual/DbRows.h"
#include "visual/TzmDXVisual.h"

namespace nd {

inline constexpr TDXdb kDefaultDbMax = 40.0;
inline constexpr TDXdb kDefaultDbMin = -96.0;

class TzmDXdbVisual : public TzmDXVisual {
public:
    explicit TzmDXdbVisual(Component* owner = nullptr, QWidget* parent = nullptr);

    TDXdb zmDXdbWarning() const { return warningDb_; }
    // Values that are not finite are refused.
    void SetzmDXdbWarning(TDXdb dB);
    TDXdb zmDXdBMax() const { return range_.Max(); }
    // A maximum at or below the minimum moves the minimum one dB below it.
    void SetzmDXdBMax(TDXdb dB);
    TDXdb zmDXdBMin() const { return range_.Min(); }
    // A minimum at or above the maximum moves the maximum one dB above it.
    void SetzmDXdBMin(TDXdb dB);

    // The rows of the control as it is now.
    DbRows Rows() const;
    int RowCount() const { return Rows().RowCount(); }
    int RowY(int a) const { return Rows().RowY(a); }
    int RowOfDb(TDXdb dB) const { return Rows().RowOfDb(dB); }
    TDXdb DbOfRow(int a) const { return Rows().DbOfRow(a); }

    // The range or the warning level changed. Here: repaint.
    virtual void RangeChanged();

private:
    TDXdb warningDb_ = 0.0;
    DbRange range_ { kDefaultDbMin, kDefaultDbMax };
};

} // namespace nd
