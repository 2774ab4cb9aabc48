// TzmDXTextValue: the base of the timed status texts: a value message and an interval counter
// that paces their queries to one per interval.
// Thread: GUI.
#pragma once

#include "visual/StatusTextTiming.h"
#include "visual/TzmDXVisual.h"

#include <string>

namespace nd {

class TzmDXTextValue : public TzmDXVisual {
public:
    explicit TzmDXTextValue(Component* owner = nullptr, QWidget* parent = nullptr);

    std::int32_t zmDXInterval() const { return counter_.Interval(); }
    // Ticks per interval, minus one; 0 or less is ignored. A new interval redraws the text.
    void SetzmDXInterval(std::int32_t ticks);
    std::string zmDXMessageValue() const { return messageValue_.Str(); }
    void SetzmDXMessageValue(const std::string& name) { messageValue_ = ShortString(name); }

    // Only while the window is shown.
    bool UpdateAllowed() const override { return IsOnVisibleForm(); }
    // Counts the tick; at the end of an interval, IntervalElapsed.
    void TimerStep() override;
    // Once every zmDXInterval + 1 ticks. Here: nothing.
    virtual void IntervalElapsed() { }

protected:
    const TDXMsgString& MessageValue() const { return messageValue_; }
    IntervalCounter& Counter() { return counter_; }

private:
    IntervalCounter counter_;
    TDXMsgString messageValue_ = "M_Value";
};

} // namespace nd
