/*
 * Implements the set-up dialog's logic on top of a TzmDXASIO device. It reads the device's driver,
 * rate and zero-based channel offsets and shows the offsets from 1. It writes the dialog's choices
 * back the other way. Apply switches the DSP off before storing and switches it on again only if
 * it had been running.
 */
#include "app/AsioSetupDialogLogic.h"

#include "devices/AsioSampleConversion.h"
#include "devices/DXSetupChoices.h"
#include "devices/TzmDXASIO.h"
#include "support/Dialogs.h"
#include "support/LanguageTables.h"

#include <algorithm>
#include <cstdio>

namespace nd {

AsioSetupEnabling AsioEnablingFor(bool running)
{
    // Field order is rate, offsets, options, info, start, stop: the first five follow "off", and
    // stop alone follows "running".
    return { !running, !running, !running, !running, !running, running };
}

std::string AsioVersionText(std::uint32_t version)
{
    char text[16];
    // Eight zero-padded uppercase hex digits after "$", e.g. 0x01091500 gives "$01091500".
    std::snprintf(text, sizeof text, "$%08X", static_cast<unsigned>(version));
    return text;
}

std::string AsioLatencyText(std::uint32_t frames, std::uint32_t rate)
{
    // 256 frames at 48000 Hz gives 5.33 ms, shown as "5.3 ms"; a rate of 0 shows "0.0 ms" instead
    // of dividing by zero.
    const double ms = rate == 0 ? 0.0 : static_cast<double>(frames) / rate * 1000.0;
    char text[32];
    std::snprintf(text, sizeof text, "%.1f ms", ms);
    return text;
}

std::string AsioSampleTypeText(int type)
{
    return std::string(AsioSampleTypeName(type)) + " "
        + LangText(
            AsioSampleTypeSupported(type) ? "CASIO_GoodChannelType" : "CASIO_BadChannelType");
}

AsioSetupDialogLogic::AsioSetupDialogLogic(TzmDXASIO& device)
    : device_(device)
{
}

std::vector<std::string> AsioSetupDialogLogic::DriverNames() const
{
    std::vector<std::string> names;
    for (const TAsioDriverEntry& entry : device_.Drivers())
        names.push_back(entry.Name);
    return names;
}

AsioSetupSettings AsioSetupDialogLogic::Shown() const
{
    // Offsets gain 1 so that device offset 0 appears as 1 in the spin boxes.
    return { device_.zmDXDeviceNo(), static_cast<int>(device_.GetzmDXSampleRate()),
        device_.zmDXOffsetInputChannels() + 1, device_.zmDXOffsetOutputChannels() + 1 };
}

std::vector<int> AsioSetupDialogLogic::Rates() const
{
    if (!Running())
        return DXRateList();
    // A server runs at one rate: the only one it can take.
    const int serverRate = static_cast<int>(device_.GetzmDXSampleRate());
    return DXRateList([serverRate](int rate) { return rate == serverRate; });
}

bool AsioSetupDialogLogic::Running() const { return device_.GetzmDXDSPOn(); }

void AsioSetupDialogLogic::DriverChanged() { device_.SetzmDXDSPOn(false); }

void AsioSetupDialogLogic::Apply(const AsioSetupSettings& settings)
{
    const bool wasOn = Running();
    device_.SetzmDXDSPOn(false);
    device_.SetzmDXDeviceNo(settings.driver);
    device_.SetzmDXSampleRate(settings.rate);
    const auto offset = [](int shown) {
        return static_cast<TDXChannel>(
            std::clamp(shown, kAsioOffsetShownMin, kAsioOffsetShownMax) - 1);
    };
    device_.SetzmDXOffsetInputChannels(offset(settings.inputOffset));
    device_.SetzmDXOffsetOutputChannels(offset(settings.outputOffset));
    if (wasOn)
        device_.SetzmDXDSPOn(true);
}

void AsioSetupDialogLogic::StartDSP(const AsioSetupSettings& settings)
{
    Apply(settings);
    // Apply only restores the previous on/off state, so the device is switched on explicitly
    // afterwards.
    device_.SetzmDXDSPOn(true);
}

void AsioSetupDialogLogic::StopDSP() { device_.SetzmDXDSPOn(false); }

void AsioSetupDialogLogic::ShowOptions() const
{
    CurrentDialogs().ShowError(LangText("CASIO_NotPresentText"),
        LangText("CASIO_NotPresentCaption"), device_.zmDXLanguage());
}

std::optional<TAsioDriverInfo> AsioSetupDialogLogic::Info(int driver, int& rate) const
{
    TAsioDriverInfo info;
    // When the query fails, rate is left untouched; it is overwritten only when the info reports a
    // nonzero sample rate.
    if (!device_.zmDXDriverInfo(driver, info))
        return std::nullopt;
    if (info.sampleRate != 0)
        rate = static_cast<int>(info.sampleRate);
    return info;
}

} // namespace nd
