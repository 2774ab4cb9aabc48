// The two fixed shapes of the dynamics stage's curve (the Scale node) the window's commands set:
// the straight line, and the straight line limited at -3 dB.
// Thread: GUI.
#pragma once

namespace nd {

class TfDSP;

// Back to the straight line from -90 dB to 40 dB (undoable). Nothing when the form has no Scale.
void ResetLimiterCurve(TfDSP& form);
// The straight line with its upper point moved to -3 dB in and out: everything above -3 dB comes
// out at -3 dB. Nothing when the form has no Scale.
void LimitCurveAtMinus3dB(TfDSP& form);

} // namespace nd
