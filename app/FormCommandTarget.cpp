#include "app/FormCommandTarget.h"

#include "app/TfAction.h"
#include "nodes/TzmDXTransScale.h"

namespace nd {
namespace FormCommandTargetFile {

    constexpr char kScaleNode[] = "Scale";
    constexpr double kLimitDb = -3.0;

} // namespace FormCommandTargetFile

using namespace FormCommandTargetFile;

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
    form_.SetChannelOffset(form_.ChannelOffset() - 1);
}

void FormCommandTarget::ScaleReset()
{
    if (auto* scale = form_.Node<TzmDXTransScale>(kScaleNode))
        scale->ResetPoints();
}

void FormCommandTarget::Scale3dB()
{
    auto* scale = form_.Node<TzmDXTransScale>(kScaleNode);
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
