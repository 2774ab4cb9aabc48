// TzmDXdbScale: the dB labels beside a meter, every zmDXCountdb from the warning level, in the
// warning colour at and above it.
// Thread: GUI.
#pragma once

#include "visual/TzmDXdbVisual.h"

namespace nd {

inline constexpr TDXdb kDefaultScaleStepDb = 20.0;

class TzmDXdbScale : public TzmDXdbVisual {
public:
    explicit TzmDXdbScale(Component* owner = nullptr, QWidget* parent = nullptr);

    TDXdb zmDXCountdb() const { return stepDb_; }
    // Steps below 1 dB become 1 dB; values that are not finite are refused.
    void SetzmDXCountdb(TDXdb stepDb);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    TDXdb stepDb_ = kDefaultScaleStepDb;
};

} // namespace nd
