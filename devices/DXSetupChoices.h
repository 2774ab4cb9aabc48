// What the sound-card device's setup offers, without any widget: the rate list, the device lists
// of the combo boxes, the device-buffer and power settings and their latency text, and the
// channel count of a device.
// Thread: GUI; may allocate (the device lists and channel counts open PCMs).
#pragma once

#include "devices/TzmDXDSP.h"

#include <functional>
#include <string>
#include <vector>

namespace nd {

inline constexpr int kDXSetupRates[] = { 96000, 48000, 44100, 32000, 22050, 16000, 11025, 8000 };
inline constexpr int kDXDeviceBufferMin = 1102;
inline constexpr int kDXDeviceBufferMax = 33075;
inline constexpr int kDXDeviceBufferTick = 2205;
inline constexpr int kDXPowerMin = 2;
inline constexpr int kDXPowerMax = 16;

// The rates the rate combo lists, in order, leaving out those supported answers false for.
std::vector<int> DXRateList(const std::function<bool(int rate)>& supported = {});
// The entry a rate selects: the first not above it, else the first; -1 for an empty list.
int DXRateIndex(const std::vector<int>& rates, int rate);
// "44100 Hz" followed by modeText.
std::string DXRateText(int rate, const std::string& modeText);

// The power track bar runs reversed: position = 18 - interrupts.
inline int DXPowerPosition(int interrupts) { return 18 - interrupts; }
inline int DXInterruptsFromPower(int position) { return 18 - position; }
// The latency label: frames x 1000 / rate, then " msec".
std::string DXLatencyText(std::int64_t frames, int rate);

struct DXComboItem {
    std::string text;
    int deviceNo; // -1: the no-device line
};
// The lines of a device combo: the language text of "CDX_SelectNoDevice" first when
// showNoDevice; unless showNotAllowed, entries whose description contains "TOTAL" (any case)
// are hidden.
std::vector<DXComboItem> DXDeviceComboItems(
    const std::vector<PcmDeviceEntry>& entries, bool showNoDevice, bool showNotAllowed);

// The channels a device offers: capture, its channel count; output, 2 when it can play stereo,
// else 1; 0 for a negative number or a device that does not open.
int zmDXDeviceChannels(TzmDXDSP& device, bool input, int deviceNo);

} // namespace nd
