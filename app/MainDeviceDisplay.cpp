/*
 * Turns the sound engine's state into what the main window shows for it. DeviceFactsOf reads the
 * form's bridge, ASIO or DirectX objects and its output nodes into a DeviceFacts.
 * ComputeDeviceDisplay then works out slider enables and captions from those facts alone, through
 * a TextLookup, so it runs the same with program texts or a test table. DeviceLabelFor picks the
 * CPU window's label key and colour from the device kind.
 */
#include "app/MainDeviceDisplay.h"

#include "app/TfDSP.h"
#include "bridge/device/TzmDXVSTBridge.h"
#include "devices/TDXDSPDevices.h"
#include "devices/TzmDXASIO.h"
#include "devices/TzmDXDSP.h"
#include "engine/TzmDXOut.h"
#include "support/LanguageTables.h"

namespace nd {
namespace MainDeviceDisplayFile {

    constexpr const char* kOutputNodes[kOutputSliders]
        = { "OutL", "OutR", "Out2", "Out3", "Out4", "Out5", "Out6", "Out7", "Out8", "Out9" };

    // A chosen device; before the first start the first pair is still "automatic", which starts
    // on the "default" device, so it counts as one.
    bool PairHasDevice(int deviceNo, int pair)
    {
        return deviceNo >= 0 || (pair == 0 && deviceNo == kDXDeviceAutomatic);
    }

} // namespace MainDeviceDisplayFile

using namespace MainDeviceDisplayFile;

// The default TextLookup: each key goes straight to LangText.
std::string ProgramText(std::string_view key) { return LangText(key); }

std::string ChannelCaption(int n, std::string_view captionKey, std::string_view notAssignedKey,
    bool assigned, bool withPrefix, const TextLookup& text)
{
    // An unassigned channel shows only the not-assigned text, with neither prefix nor number.
    if (!assigned)
        return text(notAssignedKey);
    std::string caption = withPrefix ? text(captionKey) + " " : std::string();
    caption += std::to_string(n + 1);
    // Even numbers are left and odd are right: n = 3 gives "4R", or with the prefix the caption
    // key's text, a space, then "4R".
    caption += n % 2 != 0 ? "R" : "L";
    return caption;
}

DeviceDisplay ComputeDeviceDisplay(const DeviceFacts& facts, const TextLookup& text)
{
    DeviceDisplay d;
    int inputOffset = 0;
    if (facts.kind == DeviceKind::DirectSound) {
        // DirectSound gives no channel count here, so both input sliders follow whether the first
        // input pair has a device.
        d.leftInput = d.rightInput = facts.firstInputPairHasDevice;
    } else {
        d.leftInput = facts.inputChannels > 0;
        d.rightInput = facts.inputChannels > 1;
        // Only ASIO shifts the input numbering: with inputOffset 2 the captions end in 3L and 4R.
        if (facts.kind == DeviceKind::Asio)
            inputOffset = facts.inputOffset;
    }
    d.link = d.leftInput && d.rightInput;
    d.leftInputCaption = ChannelCaption(
        inputOffset, "nbl_InpCaption", "nbl_InpCaptionNotAssigned", d.leftInput, true, text);
    d.rightInputCaption = ChannelCaption(
        inputOffset + 1, "nbl_InpCaption", "nbl_InpCaptionNotAssigned", d.rightInput, true, text);
    for (int i = 0; i < kOutputSliders; ++i) {
        // The channel the i-th output node plays on; a node the form lacks leaves the array's 0
        // here.
        const int c = facts.outputNodeChannels[static_cast<std::size_t>(i)];
        bool assigned = false;
        int shown = c;
        switch (facts.kind) {
        case DeviceKind::Bridge:
            // Assigned only below the device's output count: with 2 outputs, only channels 0 and
            // 1.
            assigned = c < facts.outputChannels;
            break;
        case DeviceKind::Asio:
            assigned = c < facts.outputChannels;
            // The check uses the raw channel but the caption is shifted: c = 1 with outputOffset 4
            // checks 1 and shows "6R".
            shown = c + facts.outputOffset;
            break;
        case DeviceKind::DirectSound:
            // An empty callback makes every output unassigned instead of being called.
            assigned = facts.hasOutputChannel && facts.hasOutputChannel(c);
            break;
        }
        d.outputCaptions[static_cast<std::size_t>(i)] = ChannelCaption(
            shown, "nbl_OutCaption", "nbl_OutNotAssigned", assigned, i < kPrefixedOutputs, text);
    }
    return d;
}

DeviceFacts DeviceFactsOf(const TfDSP& form, bool useAsio)
{
    DeviceFacts f;
    const TzmDXVSTBridge& bridge = form.VST();
    const TzmDXASIO& asio = form.ASIO();
    // The bridge wins over useAsio: while it is on, the ASIO counts and offsets are not read.
    if (bridge.GetzmDXDSPOn()) {
        f.kind = DeviceKind::Bridge;
        f.inputChannels = bridge.zmDXCountInputChannels();
        f.outputChannels = bridge.zmDXCountOutputChannels();
    } else if (useAsio) {
        f.kind = DeviceKind::Asio;
        f.inputChannels = asio.zmDXCountInputChannels();
        f.outputChannels = asio.zmDXCountOutputChannels();
        f.inputOffset = asio.zmDXOffsetInputChannels();
        f.outputOffset = asio.zmDXOffsetOutputChannels();
    } else {
        const TzmDXDSP& dx = form.DirectX();
        f.kind = DeviceKind::DirectSound;
        f.firstInputPairHasDevice
            = dx.zmDXDeviceCountInput() > 0 && PairHasDevice(dx.GetInputDeviceNo(0), 0);
        // The callback holds a reference to the form's DirectX object, so these facts must not
        // outlive it.
        f.hasOutputChannel = [&dx](int channel) {
            // Two channels share one device pair: channel 5 is pair 2 and needs at least three
            // output devices.
            const int pair = channel / 2;
            return channel >= 0 && pair < dx.zmDXDeviceCountOutput()
                && PairHasDevice(dx.GetOutputDeviceNo(pair), pair);
        };
    }
    for (int i = 0; i < kOutputSliders; ++i)
        if (const auto* out = form.Node<TzmDXOut>(kOutputNodes[i]))
            f.outputNodeChannels[static_cast<std::size_t>(i)] = out->zmDXChannel();
    return f;
}

DeviceLabel DeviceLabelFor(DeviceKind kind)
{
    switch (kind) {
    case DeviceKind::Bridge:
        return { "nbl_VSTOn", clRed };
    case DeviceKind::Asio:
        return { "nbl_ASIOOn", clAqua };
    case DeviceKind::DirectSound:
        // DirectSound, and any value outside the three cases, falls through to the label below.
        break;
    }
    return { "nbl_ASIOOff", clTeal };
}

} // namespace nd
