// TzmDXTextInt: a percentage asked for once per interval ("CPU: 42%"), in the warning colour from
// the warning value on. Answers outside 0 .. 100 are ignored.
// Thread: GUI.
#pragma once

#include "visual/TzmDXTextValue.h"

namespace nd {

inline constexpr std::int32_t kDefaultPercentWarning = 95;

class TzmDXTextInt : public TzmDXTextValue {
public:
    explicit TzmDXTextInt(Component* owner = nullptr, QWidget* parent = nullptr);

    std::int32_t zmDXWarning() const { return warning_; }
    // Only 0 .. 100 is taken.
    void SetzmDXWarning(std::int32_t percent);
    std::int32_t zmDXValue() const { return value_; }
    // Only 0 .. 100 is taken.
    void SetzmDXValue(std::int32_t percent);

    // The text as it shows now.
    std::string ShownText() const;

    // Asks for the value; a new one in range shows.
    void IntervalElapsed() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::int32_t warning_ = kDefaultPercentWarning;
    std::int32_t value_ = 0;
};

} // namespace nd
