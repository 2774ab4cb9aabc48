// What the main window shows of the sound device: the captions and enabled states of the input
// and output level sliders, and the device label of the CPU window. Kept free of widgets so its
// decisions are tested as tables; the window only copies the results onto its controls.
// Thread: GUI.
#pragma once

#include "engine/TColor.h"

#include <array>
#include <functional>
#include <string>
#include <string_view>

namespace nd {

class TfDSP;

// The text of a language key (LangText in the program, a table in tests).
using TextLookup = std::function<std::string(std::string_view key)>;
std::string ProgramText(std::string_view key);

// OutL, OutR, Out2 .. Out9: the output nodes and their sliders, in this order.
inline constexpr int kOutputSliders = 10;
// The outputs shown with the caption's prefix ("Out 1L"); the others show the number alone.
inline constexpr int kPrefixedOutputs = 2;

// n counts from 0: "Out 1L" for 0 with the prefix, "2R" for 1 without. A channel that is not
// assigned shows the text of notAssignedKey ("x").
std::string ChannelCaption(int n, std::string_view captionKey, std::string_view notAssignedKey,
    bool assigned, bool withPrefix, const TextLookup& text = ProgramText);

enum class DeviceKind { Bridge, Asio, DirectSound };

struct DeviceFacts {
    DeviceKind kind = DeviceKind::DirectSound;
    int inputChannels = 0; // the bridge's or ASIO's
    bool firstInputPairHasDevice = false; // DirectSound
    int inputOffset = 0; // ASIO
    int outputChannels = 0; // the bridge's or ASIO's
    int outputOffset = 0; // ASIO
    std::function<bool(int channel)> hasOutputChannel; // DirectSound
    std::array<int, kOutputSliders> outputNodeChannels {}; // zmDXChannel of OutL .. Out9
};

struct DeviceDisplay {
    bool leftInput = false; // tbInL, tbCTrigger and its label
    bool rightInput = false; // tbInR
    bool link = false; // "Link"
    std::string leftInputCaption;
    std::string rightInputCaption;
    std::array<std::string, kOutputSliders> outputCaptions; // also the nodes' structure captions
};

DeviceDisplay ComputeDeviceDisplay(const DeviceFacts& facts, const TextLookup& text = ProgramText);

// The facts of the device the form plays on: the bridge while a host drives it, else ASIO when
// useAsio, else DirectX.
DeviceFacts DeviceFactsOf(const TfDSP& form, bool useAsio);

// The CPU window's device label: its language key and colour.
struct DeviceLabel {
    std::string_view key;
    TColor colour;
};
DeviceLabel DeviceLabelFor(DeviceKind kind);

} // namespace nd
