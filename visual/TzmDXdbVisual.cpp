/*
 * Holds the dB range and warning level of the level controls and, with the height and border,
 * turns them into the row layout; each real change calls RangeChanged.
 */
#include "visual/TzmDXdbVisual.h"

#include <cmath>

namespace nd {

TzmDXdbVisual::TzmDXdbVisual(Component* owner, QWidget* parent)
    : TzmDXVisual(owner, parent)
{
    resize(20, 120);
}

void TzmDXdbVisual::SetzmDXdbWarning(TDXdb dB)
{
    // Repeating the current value skips RangeChanged and its repaint.
    if (!std::isfinite(dB) || dB == warningDb_)
        return;
    warningDb_ = dB;
    RangeChanged();
}

void TzmDXdbVisual::SetzmDXdBMax(TDXdb dB)
{
    if (range_.SetMax(dB))
        RangeChanged();
}

void TzmDXdbVisual::SetzmDXdBMin(TDXdb dB)
{
    if (range_.SetMin(dB))
        RangeChanged();
}

DbRows TzmDXdbVisual::Rows() const
{
    return { height(), zmDXBoarder(), range_.Min(), range_.Max() };
}

void TzmDXdbVisual::RangeChanged() { update(); }

} // namespace nd
