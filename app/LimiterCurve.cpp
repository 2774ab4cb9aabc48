#include "app/LimiterCurve.h"

#include "app/TfDSP.h"
#include "nodes/TzmDXTransScale.h"

namespace nd {
namespace LimiterCurveFile {

    constexpr char kScaleNode[] = "Scale";
    constexpr double kLimitDb = -3.0;

} // namespace LimiterCurveFile

using namespace LimiterCurveFile;

void ResetLimiterCurve(TfDSP& form)
{
    if (auto* scale = form.Node<TzmDXTransScale>(kScaleNode))
        scale->ResetPoints();
}

void LimitCurveAtMinus3dB(TfDSP& form)
{
    auto* scale = form.Node<TzmDXTransScale>(kScaleNode);
    if (!scale)
        return;
    scale->ResetPoints();
    TzmDXScalePoint& upper = scale->zmDXPoints().Item(1);
    upper.SetzmDXInputdB(kLimitDb);
    upper.SetzmDXOutputdB(kLimitDb);
    // Moved points take effect when the node reads its points again.
    scale->RequestReread();
}

} // namespace nd
