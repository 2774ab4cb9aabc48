/*
 * Plots the frame of a spectrum node. FrameValues reads each entry's two 32-bit patterns as floats
 * and rounds them to integers, and PaintContent draws that list as one series over the origin
 * cross. The node is held in source_, and a Set or Forget that returns true triggers a repaint.
 */
#include "visual/TzmDXViewFFT.h"

#include "engine/Numbers.h"

#include <bit>
#include <cmath>

namespace nd {

std::vector<std::int32_t> FrameValues(const std::vector<TDXFFTFrameEntry>& frame)
{
    std::vector<std::int32_t> values;
    values.reserve(frame.size() * 2);
    for (const TDXFFTFrameEntry& entry : frame) {
        for (std::int32_t bits : entry) {
            // Each int32 holds a float's bit pattern, and bit_cast reinterprets those bits without
            // a numeric conversion.
            const float v = std::bit_cast<float>(bits);
            // NaN and infinities are drawn as 0 and are never passed to RoundToInt.
            values.push_back(std::isfinite(v) ? RoundToInt(v) : 0);
        }
    }
    return values;
}

TzmDXViewFFT::TzmDXViewFFT(Component* owner, QWidget* parent)
    : TzmDXVisual2D(owner, parent)
{
    zmDXNullReset().SetzmDXx(5);
    zmDXScale().SetzmDXx(1.1);
    zmDXScale().SetzmDXy(0.4);
}

void TzmDXViewFFT::SetzmDXAnalyseFFT(TzmDXAnalyseFFT* node)
{
    // A repaint is requested only when source_ reports that the node changed.
    if (source_.Set(node))
        update();
}

void TzmDXViewFFT::PaintContent(QPainter& painter)
{
    PaintOriginCross(painter);
    if (const TzmDXAnalyseFFT* node = source_.get()) {
        const std::vector<std::int32_t> values = FrameValues(node->Frame());
        const auto n = static_cast<std::int64_t>(values.size());
        // Start 0 with a count equal to the list's size draws the whole frame once, from its first
        // value.
        PaintSeries(painter, values, n, 0, node->zmDXdb0Level());
    }
}

void TzmDXViewFFT::Notification(Component* component, Operation operation)
{
    TzmDXVisual2D::Notification(component, operation);
    if (operation == Operation::Remove && source_.Forget(component))
        update();
}

} // namespace nd
