// TzmDXTrackBardB: a level slider in whole decibels from zmDXdBMin (position 0, "Mute") to
// zmDXdBMax; it reads the level also as a sample value on the scale of its dB range.
// Thread: GUI; MessageReceive from any thread (see TzmDXTrackBarMessager.h).
#pragma once

#include "engine/PropertyTypes.h"
#include "visual/TzmDXTrackBarIntCustom.h"

namespace nd {

class TzmDXTrackBardB : public TzmDXTrackBarIntCustom {
public:
    explicit TzmDXTrackBardB(Component* owner = nullptr, QWidget* parent = nullptr);

    TDXdbRange zmDXdbRange() const { return dbRange_; }
    // An unknown range is refused.
    void SetzmDXdbRange(TDXdbRange range);
    // The level as a sample value (0 at "Mute"); setting it sets the level in dB.
    TDXSample32 zmDXValue() const;
    void SetzmDXValue(TDXSample32 value);
    // The level in dB: position + zmDXdBMin. Setting it moves the thumb to the nearest whole dB
    // (anything at or below zmDXdBMin is "Mute"); no number is refused.
    TDXdb zmDXValuedB() const { return zmDXPosition() + dBMin_; }
    void SetzmDXValuedB(TDXdb dB);
    // The bounds stay at least 1 dB apart; a change keeps the position.
    double zmDXdBMax() const { return dBMax_; }
    void SetzmDXdBMax(double dB);
    double zmDXdBMin() const { return dBMin_; }
    void SetzmDXdBMin(double dB);
    std::string zmDXMessageValuedB() const { return messageValuedB_.Str(); }
    void SetzmDXMessageValuedB(const std::string& name);

    // What a value label shows: "Mute", else the signed whole dB with "dB".
    virtual void ValueText(std::string& s) const;

    void MessageReceive(Component* sender, TDXMsg& msg) override;

protected:
    void PositionChanged() override;

private:
    void ApplyDbBounds();

    TDXdbRange dbRange_ = TDXdbRange::dBr60dB;
    double dBMax_ = 20.0;
    double dBMin_ = -60.0;
    TDXMsgString messageValuedB_ = "M_VolumedB";
    PendingMessage pendingValue_;
};

} // namespace nd
