// TzmDXViewDelay: plots the newest zmDXSampleCountBuffer samples a delay node recorded (at most
// RingSnapshot::kLimit of them). The ring is written by the audio thread, so the view asks the
// node for a copy at every redraw and paints the copy it received last.
// Thread: GUI.
#pragma once

#include "nodes/TzmDXTransDelayCustom.h"
#include "visual/TzmDXVisual2D.h"
#include "visual/ViewSource.h"

#include <cstdint>
#include <vector>

namespace nd {

class TzmDXViewDelay : public TzmDXVisual2D {
public:
    explicit TzmDXViewDelay(Component* owner = nullptr, QWidget* parent = nullptr);

    TzmDXTransDelayCustom* zmDXTransDelay() const { return source_.get(); }
    void SetzmDXTransDelay(TzmDXTransDelayCustom* node);

    // Takes the copy that arrived and asks for the next, then repaints.
    void Redraw() override;
    void PaintContent(QPainter& painter) override;
    void Notification(Component* component, Operation operation) override;

    // The samples drawn now, oldest first.
    const std::vector<std::int32_t>& Trace() const { return trace_; }

private:
    void ForgetTrace();

    ViewSource<TzmDXTransDelayCustom> source_ { *this };
    std::vector<std::int32_t> trace_;
    double fullScale_ = 0;
};

} // namespace nd
