/*
 * Forwards each command straight to the form it wraps, except three. The two limiter-curve
 * commands call the curve helpers with the form, and channel rotation reads the form's channel
 * offset and then sets it.
 */
#include "app/FormCommandTarget.h"

#include "app/LimiterCurve.h"
#include "app/TfAction.h"

namespace nd {

FormCommandTarget::FormCommandTarget(TfAction& form)
    : form_(form)
{
}

void FormCommandTarget::ExecuteAction(int action, double value)
{
    form_.ExecuteAction(action, value);
}

void FormCommandTarget::LoadBuiltInSheet(const std::string& name) { form_.LoadBuiltInSheet(name); }

void FormCommandTarget::OpenSheet() { form_.OpenSheet(); }

void FormCommandTarget::SaveSheet() { form_.SaveSheet(); }

void FormCommandTarget::SaveSheetAs() { form_.SaveSheetAs(); }

void FormCommandTarget::ToggleNewbieMode() { form_.ToggleNewbieMode(); }

void FormCommandTarget::SetLanguage(int language) { form_.SetLanguage(language); }

void FormCommandTarget::RotateOutputChannels()
{
    // Each rotation lowers the current offset by one.
    form_.SetChannelOffset(form_.ChannelOffset() - 1);
}

void FormCommandTarget::ScaleReset() { ResetLimiterCurve(form_); }

void FormCommandTarget::Scale3dB() { LimitCurveAtMinus3dB(form_); }

} // namespace nd
