/*
 * Backs the sound device setup dialog. The constructor reads the DSP device's rate, device sample
 * count, power position and the device number of each input and output pair into shown_, and
 * builds the rate and device lists. Apply writes a DXSetupSettings back with the DSP stopped and
 * restarts it only if it was running. StartDSP applies the settings and then always turns the DSP
 * on; StopDSP turns it off.
 */
#include "app/DXSetupDialogLogic.h"

#include "devices/TzmDXDSP.h"

namespace nd {

DXSetupDialogLogic::DXSetupDialogLogic(TzmDXDSP& device)
    : device_(device)
{
    // This runs before any of the reads below, so shown_ holds the values as they are after it.
    device_.ResolveAutomaticNumbers();
    shown_.rate = static_cast<int>(device_.GetzmDXSampleRate());
    shown_.deviceSampleCount = static_cast<int>(device_.zmDXDeviceSampleCount());
    shown_.power = DXPowerPosition(device_.zmDXDeviceInterrupts());
    // Each entry's index is its pair number, matching what Apply passes back to SetOutputDeviceNo
    // and SetInputDeviceNo.
    for (int pair = 0; pair < device_.zmDXDeviceCountOutput(); ++pair)
        shown_.outputs.push_back(device_.GetOutputDeviceNo(pair));
    for (int pair = 0; pair < device_.zmDXDeviceCountInput(); ++pair)
        shown_.inputs.push_back(device_.GetInputDeviceNo(pair));
    rates_ = DXRateList();
    outputItems_ = DXDeviceComboItems(device_.OutputDevices(), true, false);
    inputItems_ = DXDeviceComboItems(device_.InputDevices(), true, false);
}

std::string DXSetupDialogLogic::PairLabel(int pair)
{
    // Pair 0 gives "1 + 2:" and pair 2 gives "5 + 6:".
    return std::to_string(2 * pair + 1) + " + " + std::to_string(2 * pair + 2) + ":";
}

int DXSetupDialogLogic::ItemIndex(const std::vector<DXComboItem>& items, int deviceNo)
{
    // A linear search that returns the first match, or -1 when no item carries deviceNo.
    for (std::size_t i = 0; i < items.size(); ++i)
        if (items[i].deviceNo == deviceNo)
            return static_cast<int>(i);
    return -1;
}

bool DXSetupDialogLogic::Running() const { return device_.GetzmDXDSPOn(); }

void DXSetupDialogLogic::Apply(const DXSetupSettings& settings)
{
    // One stop and one start around the whole change, not one per setting.
    const bool wasOn = Running();
    // Every setter after this runs on a stopped device. The restart at the end happens only when
    // the DSP was on, so a stopped device stays stopped.
    device_.SetzmDXDSPOn(false);
    device_.SetzmDXSampleRate(settings.rate);
    device_.SetzmDXDeviceSampleCount(settings.deviceSampleCount);
    device_.SetzmDXDeviceInterrupts(DXInterruptsFromPower(settings.power));
    // Only the pairs present in settings are written; pairs beyond their size keep their device
    // numbers.
    for (std::size_t pair = 0; pair < settings.outputs.size(); ++pair)
        device_.SetOutputDeviceNo(static_cast<int>(pair), settings.outputs[pair]);
    for (std::size_t pair = 0; pair < settings.inputs.size(); ++pair)
        device_.SetInputDeviceNo(static_cast<int>(pair), settings.inputs[pair]);
    if (wasOn)
        device_.SetzmDXDSPOn(true);
}

void DXSetupDialogLogic::StartDSP(const DXSetupSettings& settings)
{
    Apply(settings);
    // This runs after Apply, so it turns the DSP on even when it was off before.
    device_.SetzmDXDSPOn(true);
}

void DXSetupDialogLogic::StopDSP() { device_.SetzmDXDSPOn(false); }

} // namespace nd
