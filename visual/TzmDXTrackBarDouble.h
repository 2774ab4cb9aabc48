// TzmDXTrackBarDouble: a slider for a Double parameter, linear or logarithmic. A value set
// through the property is kept and sent exactly; a mouse move sends the value of the new position.
// Thread: GUI; MessageReceive from any thread (see TzmDXTrackBarMessager.h).
#pragma once

#include "visual/TrackBarValues.h"
#include "visual/TzmDXTrackBarIntCustom.h"

namespace nd {

class TzmDXTrackBarDouble : public TzmDXTrackBarIntCustom {
public:
    explicit TzmDXTrackBarDouble(Component* owner = nullptr, QWidget* parent = nullptr);

    // The value at the top of the range; never below zmDXMinDouble. No number is refused.
    double zmDXMaxDouble() const { return range_.maxDouble; }
    void SetzmDXMaxDouble(double max);
    // The value at position zmDXMin; never above zmDXMaxDouble.
    double zmDXMinDouble() const { return range_.minDouble; }
    void SetzmDXMinDouble(double min);
    // The range ends at zmDXMaxDouble * zmDXScale (at least 0.00001); a change keeps the value.
    double zmDXScale() const { return range_.scale; }
    void SetzmDXScale(double scale);
    bool zmDXLog10() const { return range_.log10; }
    void SetzmDXLog10(bool on);
    // Moves the thumb and sends the value; a value that is no finite number is refused.
    double zmDXValueDouble() const { return value_; }
    void SetzmDXValueDouble(double value);
    std::string zmDXMessageValueDouble() const { return messageValueDouble_.Str(); }
    void SetzmDXMessageValueDouble(const std::string& name);

    // The value a position stands for.
    double ValueOfPosition(std::int32_t position) const;

    void MessageReceive(Component* sender, TDXMsg& msg) override;
    void Loaded() override;

protected:
    void PositionChanged() override;
    void SetRelative(double relative) override;
    double GetRelative() const override;

private:
    DoubleTrackRange Range() const;
    // Stores the value and moves the position to it, without the change event.
    void StoreValue(double value);

    DoubleTrackRange range_;
    double value_ = 0.0;
    TDXMsgString messageValueDouble_ = "M_ValueDouble";
    PendingMessage pendingValue_;
    bool setFromValue_ = false;
};

} // namespace nd
