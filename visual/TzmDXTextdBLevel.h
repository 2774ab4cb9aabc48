// TzmDXTextdBLevel: a dB readout of the hold level (or the peak level with the hold hidden),
// clamped to the range, with its own prefix and colour at and above the warning level. It
// changes only when the level it shows changed.
// Thread: GUI.
#pragma once

#include "visual/TzmDXdbLevel.h"

#include <optional>
#include <string>

namespace nd {

class TzmDXTextdBLevel : public TzmDXdbLevel {
public:
    explicit TzmDXTextdBLevel(Component* owner = nullptr, QWidget* parent = nullptr);

    // The text as it shows now ("" before the first level arrived).
    std::string ShownText() const;

    // After the level queries: takes the new level when the one shown changed.
    void TimerStep() override;
    void LevelChanged() override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    // Takes the level shown when its changed flag was set.
    void TakeShownLevel();
    // The level shown, clamped to the range.
    std::optional<TDXdb> ClampedLevel() const;
    TColor ShownColour() const;

    std::optional<TDXdb> shownDb_;
};

} // namespace nd
