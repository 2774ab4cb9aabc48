/*
 * Reads the level the base class tracks, hold or peak depending on zmDXHoldLevelShow, and copies
 * it only when that level's changed flag was set. It paints the copy clamped to the dB range, with
 * the warning prefix and colour at and above zmDXdbWarning.
 */
#include "visual/TzmDXTextdBLevel.h"

#include "engine/LevelFunctions.h"
#include "visual/ControlFont.h"
#include "visual/StatusTextPainting.h"

#include <QPainter>

#include <algorithm>

namespace nd {

TzmDXTextdBLevel::TzmDXTextdBLevel(Component* owner, QWidget* parent)
    : TzmDXdbLevel(owner, parent)
{
    resize(60, 30);
    SetzmDXFont(ControlFont(kStatusTextPointSize));
}

void TzmDXTextdBLevel::TimerStep()
{
    // The base step runs first, so this tick's level queries are in before the changed flag is
    // taken.
    TzmDXdbLevel::TimerStep();
    TakeShownLevel();
}

void TzmDXTextdBLevel::LevelChanged() { TakeShownLevel(); }

void TzmDXTextdBLevel::TakeShownLevel()
{
    // Only the flag of the level on show is taken. With the hold shown, peak changes alone never
    // repaint.
    const bool changed = zmDXHoldLevelShow() ? TakeHoldChanged() : TakePeakChanged();
    if (!changed)
        return;
    shownDb_ = zmDXHoldLevelShow() ? zmDXHoldLeveldB() : zmDXPeakLeveldB();
    update();
}

std::optional<TDXdb> TzmDXTextdBLevel::ClampedLevel() const
{
    // Empty until the first changed level was taken, so ShownText stays "" and the colour stays
    // zmDXColor1.
    if (!shownDb_)
        return std::nullopt;
    // With a range of -60 .. 0, a level of -75 reads as -60 and one of +3 reads as 0.
    return std::clamp(*shownDb_, zmDXdBMin(), zmDXdBMax());
}

std::string TzmDXTextdBLevel::ShownText() const
{
    const auto dB = ClampedLevel();
    if (!dB)
        return {};
    // The prefix is chosen from the clamped level, so a level above the range is judged against
    // the warning at the range's top value.
    return (*dB >= zmDXdbWarning() ? zmDXText2() : zmDXText1()) + DbText(*dB, true, false);
}

TColor TzmDXTextdBLevel::ShownColour() const
{
    const auto dB = ClampedLevel();
    return dB && *dB >= zmDXdbWarning() ? zmDXColor2() : zmDXColor1();
}

void TzmDXTextdBLevel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    PaintStatusText(painter, rect(), InnerRect(), zmDXBackGroundColor(), zmDXFont(), ShownText(),
        ShownColour());
}

} // namespace nd
