/*
 * Builds what the sound-card setup dialog lists without touching a widget. Rates come from
 * kDXSetupRates filtered by an optional test, device lines from the PCM entries, latency text from
 * DXLatencyMs. The channel count first asks the device for the entry's info and then asks its
 * backend for the maximum channels in that direction.
 */
#include "devices/DXSetupChoices.h"

#include "devices/DXPollArithmetic.h"
#include "support/LanguageTables.h"
#include "support/TextCase.h"

namespace nd {

std::vector<int> DXRateList(const std::function<bool(int rate)>& supported)
{
    // An empty function keeps every rate.
    std::vector<int> rates;
    for (int rate : kDXSetupRates)
        if (!supported || supported(rate))
            rates.push_back(rate);
    return rates;
}

int DXRateIndex(const std::vector<int>& rates, int rate)
{
    // The list runs from high to low, so the first entry not above the rate is the largest that
    // fits: 50000 on the full list gives index 1 (48000), 5000 gives 0 (96000).
    for (std::size_t i = 0; i < rates.size(); ++i)
        if (rates[i] <= rate)
            return static_cast<int>(i);
    return rates.empty() ? -1 : 0;
}

std::string DXRateText(int rate, const std::string& modeText)
{
    return std::to_string(rate) + " Hz" + modeText;
}

// E.g. 4410 frames at 44100 Hz give "100 msec".
std::string DXLatencyText(std::int64_t frames, int rate)
{
    return std::to_string(DXLatencyMs(frames, rate)) + " msec";
}

namespace {

    bool ContainsTotal(std::string_view text)
    {
        constexpr std::string_view word = "total";
        // Case-insensitive search at every position; text shorter than five characters never
        // matches.
        for (std::size_t i = 0; i + word.size() <= text.size(); ++i)
            if (EqualsNoCase(text.substr(i, word.size()), word))
                return true;
        return false;
    }

} // namespace

std::vector<DXComboItem> DXDeviceComboItems(
    const std::vector<PcmDeviceEntry>& entries, bool showNoDevice, bool showNotAllowed)
{
    std::vector<DXComboItem> items;
    if (showNoDevice)
        items.push_back({ LangText("CDX_SelectNoDevice"), kDXDeviceNone });
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::string& description = entries[i].description;
        if (!showNotAllowed && ContainsTotal(description))
            continue;
        // deviceNo is the entry's index, not the line's position, so hidden entries leave gaps; an
        // empty description falls back to the entry's name.
        items.push_back(
            { description.empty() ? entries[i].name : description, static_cast<int>(i) });
    }
    return items;
}

int zmDXDeviceChannels(TzmDXDSP& device, bool input, int deviceNo)
{
    if (deviceNo < 0)
        return 0;
    TDXDeviceInfo info;
    if (input)
        device.zmDXGetInputDeviceInfo(deviceNo, info);
    else
        device.zmDXGetOutputDeviceInfo(deviceNo, info);
    // A negative Index means the lookup found no such device.
    if (info.Index < 0)
        return 0;
    const int channels = device.Backend().MaxChannels(
        info.Name, input ? PcmDirection::Capture : PcmDirection::Playback);
    if (channels <= 0)
        return 0;
    // Outputs are capped at 2 however many channels the device has.
    return input ? channels : (channels >= 2 ? 2 : 1);
}

} // namespace nd
