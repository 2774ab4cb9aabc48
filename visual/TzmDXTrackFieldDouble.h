// TzmDXTrackFieldDouble: the X/Y field whose axes are doubles: position kFieldMin shows
// zmDXMinDouble, kFieldMax shows zmDXMaxDouble x zmDXScale. Each axis moves the parameter named by
// its message, and the same messages move the thumb at the next tick when the parameter changes
// elsewhere (MIDI, sheets, morph, another field).
// Thread: GUI. MessageReceive may run on the sender's thread: X and Y values wait in
// PendingMessage slots for the tick; bowl and speed messages store their atomic values at once.
#pragma once

#include "visual/TrackFieldValues.h"
#include "visual/TzmDXTrackFieldIntCustom.h"

namespace nd {

class TzmDXTrackFieldDouble : public TzmDXTrackFieldIntCustom {
public:
    explicit TzmDXTrackFieldDouble(Component* owner = nullptr, QWidget* parent = nullptr);

    // The range of both axes. NaN and infinite settings are refused; the maximum never goes below
    // the minimum nor the minimum above the maximum; the scale is at least kFieldSmallestScale
    // and keeps both current values.
    double zmDXMaxDouble() const { return range_.maximum; }
    void SetzmDXMaxDouble(double maximum);
    double zmDXMinDouble() const { return range_.minimum; }
    void SetzmDXMinDouble(double minimum);
    double zmDXScale() const { return range_.scale; }
    void SetzmDXScale(double scale);

    // NaN is refused; values beyond the range put the thumb on the edge.
    double zmDXValueDoubleX() const;
    void SetzmDXValueDoubleX(double value);
    double zmDXValueDoubleY() const;
    void SetzmDXValueDoubleY(double value);

    std::string zmDXMessageValueDoubleX() const { return messageX_.Str(); }
    void SetzmDXMessageValueDoubleX(const std::string& name) { messageX_ = name; }
    std::string zmDXMessageValueDoubleY() const { return messageY_.Str(); }
    void SetzmDXMessageValueDoubleY(const std::string& name) { messageY_ = name; }
    std::string zmDXMessageBowlDepth() const { return messageBowlDepth_.Str(); }
    void SetzmDXMessageBowlDepth(const std::string& name) { messageBowlDepth_ = name; }
    std::string zmDXMessageSpeed() const { return messageSpeed_.Str(); }
    void SetzmDXMessageSpeed(const std::string& name) { messageSpeed_ = name; }

    void MessageReceive(Component* sender, TDXMsg& msg) override;

protected:
    void PositionChanged() override;
    void ApplyPendingValues() override;
    void BowlDepthChanged() override;
    void ThumbSpeedChanged() override;

private:
    bool TakeRange(const FieldValueRange& range);

    FieldValueRange range_;
    TDXMsgString messageX_ = "M_ValueDoubleX";
    TDXMsgString messageY_ = "M_ValueDoubleY";
    TDXMsgString messageBowlDepth_ = kNoMessage;
    TDXMsgString messageSpeed_ = kNoMessage;
    PendingMessage pendingX_;
    PendingMessage pendingY_;
};

} // namespace nd
