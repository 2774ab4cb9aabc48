// TzmDXViewTriggerBuffer: the oscilloscope. It follows the timer only when its capture node holds
// a complete capture (zmDXBufferReady); it then copies the capture, releases the node to capture
// again, and paints the copy until the next one, so a repaint in between shows the same trace.
// Thread: GUI.
#pragma once

#include "nodes/TzmDXAnalyseTriggerBuffer.h"
#include "visual/TzmDXVisual2D.h"
#include "visual/ViewSource.h"

#include <cstdint>
#include <vector>

namespace nd {

class TzmDXViewTriggerBuffer : public TzmDXVisual2D {
public:
    explicit TzmDXViewTriggerBuffer(Component* owner = nullptr, QWidget* parent = nullptr);

    TzmDXAnalyseTriggerBuffer* zmDXAnalyseTriggerBuffer() const { return source_.get(); }
    void SetzmDXAnalyseTriggerBuffer(TzmDXAnalyseTriggerBuffer* node);

    // Also needs a source holding a complete capture.
    bool UpdateAllowed() const override;
    // Takes the capture, releases the source, redraws.
    void TimerStep() override;
    void PaintContent(QPainter& painter) override;
    void Notification(Component* component, Operation operation) override;

    // The trace drawn now: the last capture taken.
    const std::vector<std::int32_t>& Trace() const { return trace_; }

private:
    void ForgetTrace();

    ViewSource<TzmDXAnalyseTriggerBuffer> source_ { *this };
    std::vector<std::int32_t> trace_;
    double fullScale_ = 0;
};

} // namespace nd
