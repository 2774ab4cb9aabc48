/*
 * Shows the latest capture of a trigger-buffer node as an oscilloscope trace. TimerStep runs only
 * when UpdateAllowed sees a ready buffer. It then copies the capture into trace_, keeps the node's
 * 0 dB level with it, clears the node's ready flag and redraws. PaintContent draws only trace_, so
 * changing or removing the source empties the view at once.
 */
#include "visual/TzmDXViewTriggerBuffer.h"

namespace nd {

TzmDXViewTriggerBuffer::TzmDXViewTriggerBuffer(Component* owner, QWidget* parent)
    : TzmDXVisual2D(owner, parent)
{
    zmDXNullReset().SetzmDXx(5);
    zmDXScale().SetzmDXy(0.4);
}

void TzmDXViewTriggerBuffer::SetzmDXAnalyseTriggerBuffer(TzmDXAnalyseTriggerBuffer* node)
{
    if (source_.Set(node))
        ForgetTrace();
}

bool TzmDXViewTriggerBuffer::UpdateAllowed() const
{
    const TzmDXAnalyseTriggerBuffer* node = source_.get();
    // The base test is kept, so a view that is hidden or not following the timer takes no captures
    // and the node stays ready.
    return TzmDXVisual2D::UpdateAllowed() && node && node->zmDXBufferReady();
}

void TzmDXViewTriggerBuffer::TimerStep()
{
    if (TzmDXAnalyseTriggerBuffer* node = source_.get()) {
        const auto captured = node->CapturedSamples();
        // An empty capture keeps the previous trace and leaves the node's ready flag set, but the
        // view still redraws.
        if (!captured.empty()) {
            trace_.assign(captured.begin(), captured.end());
            // The level is stored with the copy, so the trace keeps the scale it was captured with
            // even if the node's level changes later.
            fullScale_ = node->zmDXdb0Level();
            // The copy is ours: the node may record the next capture over the held one.
            node->SetzmDXBufferReady(false);
        }
    }
    Redraw();
}

void TzmDXViewTriggerBuffer::PaintContent(QPainter& painter)
{
    PaintOriginCross(painter);
    const auto n = static_cast<std::int64_t>(trace_.size());
    PaintSeries(painter, trace_, n, 0, fullScale_);
}

void TzmDXViewTriggerBuffer::Notification(Component* component, Operation operation)
{
    TzmDXVisual2D::Notification(component, operation);
    if (operation == Operation::Remove && source_.Forget(component))
        ForgetTrace();
}

void TzmDXViewTriggerBuffer::ForgetTrace()
{
    // Clearing the trace keeps the old source's capture from being drawn after the source changed.
    trace_.clear();
    update();
}

} // namespace nd
