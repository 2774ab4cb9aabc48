/*
 * Maps back-end statuses to the multimedia-style result codes and looks up their language texts by
 * fixed keys.
 */
#include "midi/MidiResultCodes.h"

#include "support/FormatText.h"
#include "support/LanguageTables.h"

#include <array>
#include <utility>

namespace nd {

std::uint32_t MidiResultCode(MidiStatus status) noexcept
{
    switch (status) {
    case MidiStatus::Ok:
        return kMidiNoError;
    case MidiStatus::NoSystem:
        return kMidiErrorNoDriver;
    case MidiStatus::NoSuchPort:
        return kMidiErrorNoDevice;
    case MidiStatus::OpenFailed:
        return kMidiErrorAllocated;
    case MidiStatus::NotReady:
        return kMidiErrorNotReady;
    case MidiStatus::SendFailed:
        break;
    }
    // SendFailed, and any status not listed, comes to the refused code.
    return kMidiErrorRefused;
}

std::string MidiErrorText(std::uint32_t code)
{
    static constexpr std::array<std::pair<std::uint32_t, const char*>, 8> keys { {
        { kMidiErrorBadDeviceId, "CDX_MidiErrorBadDeviceID" },
        { kMidiErrorAllocated, "CDX_MidiErrorAllocated" },
        { kMidiErrorNoDriver, "CDX_MidiErrorNoDriver" },
        { kMidiErrorNoMemory, "CDX_MidiErrorNoMemory" },
        { kMidiErrorInvalidMessage, "CDX_MidiErrorInvalidMessage" },
        { kMidiErrorRefused, "CDX_MidiErrorRefused" },
        { kMidiErrorNotReady, "CDX_MidiErrorNotReady" },
        { kMidiErrorNoDevice, "CDX_MidiErrorNoDevice" },
    } };
    // A linear search of the eight entries. kMidiNoError has no entry, so code 0 also gets the
    // out-of-range text.
    for (const auto& [known, key] : keys)
        if (known == code)
            return LangText(key);
    return LangText("CDX_MidiErrorOutOfRange");
}

std::string MidiPortGoneText(const std::string& portName)
{
    // FormatText fills the port name into the language template.
    return FormatText(LangText("CDX_MidiPortGone"), portName);
}

} // namespace nd
