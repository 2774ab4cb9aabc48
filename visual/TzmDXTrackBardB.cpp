/*
 * A decibel slider on the integer slider. Positions run from 0 to DbSpanPositions(dBMin_, dBMax_);
 * position 0 stands for mute, reading as level 0 and the text "Mute". Levels convert to and from
 * dB through the db0Level of the chosen dB range row, and PositionOfDb maps a dB value onto a
 * position. Each position change also sends the dB value; a told dB value is posted and applied on
 * the tick with sending muted.
 */
#include "visual/TzmDXTrackBardB.h"

#include "engine/LevelFunctions.h"
#include "visual/TrackBarValues.h"

#include <cmath>

namespace nd {

TzmDXTrackBardB::TzmDXTrackBardB(Component* owner, QWidget* parent)
    : TzmDXTrackBarIntCustom(owner, parent)
{
    // The bounds must be set before the position is clamped to them; the mark is cleared so the
    // starting position counts as no change.
    ApplyDbBounds();
    SetzmDXPosition(0);
    ResetMark();
}

void TzmDXTrackBardB::SetzmDXdbRange(TDXdbRange range)
{
    // An invalid range is ignored and the previous one kept.
    if (IsValidDbRange(range))
        dbRange_ = range;
}

TDXSample32 TzmDXTrackBardB::zmDXValue() const
{
    if (zmDXPosition() == 0)
        return 0;
    return DbToLevel(DbRangeRow(dbRange_).db0Level, zmDXValuedB());
}

void TzmDXTrackBardB::SetzmDXValue(TDXSample32 value)
{
    SetzmDXValuedB(LevelToDb(value, DbRangeRow(dbRange_).db0Level));
}

void TzmDXTrackBardB::SetzmDXValuedB(TDXdb dB)
{
    // NaN is refused; other values are clamped by PositionOfDb into the range.
    if (std::isnan(dB))
        return;
    SetzmDXPosition(PositionOfDb(dB, dBMin_, zmDXMax()));
}

void TzmDXTrackBardB::SetzmDXdBMax(double dB)
{
    if (!std::isfinite(dB))
        return;
    dBMax_ = dB;
    // The bounds stay at least 1 dB apart; e.g. min -60 with max set to -70 moves min to -71.
    if (dBMax_ < dBMin_ + 1)
        dBMin_ = dBMax_ - 1;
    ApplyDbBounds();
}

void TzmDXTrackBardB::SetzmDXdBMin(double dB)
{
    if (!std::isfinite(dB))
        return;
    dBMin_ = dB;
    if (dBMin_ > dBMax_ - 1)
        dBMax_ = dBMin_ + 1;
    ApplyDbBounds();
}

void TzmDXTrackBardB::ApplyDbBounds()
{
    SetzmDXMin(0);
    SetzmDXMax(DbSpanPositions(dBMin_, dBMax_));
}

void TzmDXTrackBardB::SetzmDXMessageValuedB(const std::string& name)
{
    RebindMessage(messageValuedB_, name, pendingValue_);
}

void TzmDXTrackBardB::ValueText(std::string& s) const
{
    s = zmDXPosition() == 0 ? std::string("Mute") : DbText(zmDXValuedB(), true, true);
}

void TzmDXTrackBardB::PositionChanged()
{
    TzmDXTrackBarIntCustom::PositionChanged();
    zmDXMessagerLink().SendDB(messageValuedB_, zmDXValuedB());
}

void TzmDXTrackBardB::MessageReceive(Component* sender, TDXMsg& msg)
{
    // Only posted here; it is applied on the next timer tick.
    if (msg.Name == messageValuedB_)
        pendingValue_.Post(msg);
    if (msg.Name == kTimerMessage) {
        if (const auto told = pendingValue_.Take()) {
            const MutedSend muted(zmDXMessagerLink());
            SetzmDXValuedB(told->dB);
        }
    }
    // The base runs after, so its position and reset messages are applied after this value.
    TzmDXTrackBarIntCustom::MessageReceive(sender, msg);
}

} // namespace nd
