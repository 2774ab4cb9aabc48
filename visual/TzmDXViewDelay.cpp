/*
 * Plots the trace of the delay node held in source_. Redraw collects the snapshot copy and
 * requests the next one, and PaintContent draws trace_ against the node's 0 dB level. Changing or
 * removing the node empties the trace.
 */
#include "visual/TzmDXViewDelay.h"

namespace nd {

TzmDXViewDelay::TzmDXViewDelay(Component* owner, QWidget* parent)
    : TzmDXVisual2D(owner, parent)
{
}

void TzmDXViewDelay::SetzmDXTransDelay(TzmDXTransDelayCustom* node)
{
    // The trace is cleared only when Set reports a change.
    if (source_.Set(node))
        ForgetTrace();
}

void TzmDXViewDelay::Redraw()
{
    if (TzmDXTransDelayCustom* node = source_.get()) {
        // The copy that arrived, then the next request; a stopped node answers that at once.
        node->TakeViewSnapshot(trace_);
        node->RequestViewSnapshot(node->zmDXSampleCountBuffer());
        node->TakeViewSnapshot(trace_);
        // Read at each redraw, so a change of the node's 0 dB level shows at once.
        fullScale_ = node->zmDXdb0Level();
    }
    TzmDXVisual2D::Redraw();
}

void TzmDXViewDelay::PaintContent(QPainter& painter)
{
    PaintOriginCross(painter);
    const auto n = static_cast<std::int64_t>(trace_.size());
    PaintSeries(painter, trace_, n, 0, fullScale_);
}

void TzmDXViewDelay::Notification(Component* component, Operation operation)
{
    TzmDXVisual2D::Notification(component, operation);
    // The trace is dropped when the removed component is the node being viewed.
    if (operation == Operation::Remove && source_.Forget(component))
        ForgetTrace();
}

void TzmDXViewDelay::ForgetTrace()
{
    trace_.clear();
    update();
}

} // namespace nd
