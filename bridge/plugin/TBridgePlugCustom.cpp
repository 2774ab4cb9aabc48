/*
 * Presents a BridgeLink to a VST 2 host as one plug-in. The constructor copies the variant's
 * channel counts, id and synth flag into the host-facing base and then connects the link with the
 * host's block size. Each audio callback packs the host's buffers, rate and block size into a
 * HostBlock for the link, and sends back to the host the one MIDI event the link may return.
 * Incoming MIDI is packed into three-byte words and reaches the link only while it is connected.
 * Name, vendor, product, category and CanDo answers come from the variant and the shared
 * constants.
 */
#include "bridge/plugin/TBridgePlugCustom.h"

#include <cstdio>

namespace nd {

namespace {

    // Status byte in bits 0-7, first data byte in 8-15, second in 16-23; e.g. 0x90, 0x3C, 0x64
    // gives 0x643C90. PassMidiToHost unpacks the same layout.
    uint32_t PackShortEvent(const unsigned char* bytes) noexcept
    {
        return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8)
            | (static_cast<uint32_t>(bytes[2]) << 16);
    }

} // namespace

// The link is built with the variant's channel counts, and the same counts are then given to the
// base, so the host and the link agree on the number of buffers.
TBridgePlugCustom::TBridgePlugCustom(vst2::HostCallback host, const PluginVariant& variant)
    : Vst2Plugin(host, 0, 0)
    , variant_(variant)
    , link_(kPluginBridgeBaseName, variant.numInputs, variant.numOutputs)
{
    SetNumInputs(variant_.numInputs);
    SetNumOutputs(variant_.numOutputs);
    SetCanMono(true);
    SetCanProcessReplacing(true);
    SetIsSynth(variant_.isSynth);
    // The variant's four-character id becomes the numeric id the host knows the plug-in by.
    SetUniqueId(vst2::FourCharCode(variant_.uniqueId));
    // A block that cannot be made leaves the plug-in "not connected"; the host still gets a
    // working plug-in that answers silence.
    link_.Connect(BlockSize());
}

// The link is closed in the body, while every member is still alive.
TBridgePlugCustom::~TBridgePlugCustom() { link_.Close(); }

// Returns NotConnected without touching the outputs for a frame count of zero or less, or for null
// outputs; otherwise the link fills the outputs by mode and may hand back one MIDI event.
LinkAnswer TBridgePlugCustom::ExchangeBlock(
    float** inputs, float** outputs, int32_t frames, OutputMode mode)
{
    if (frames <= 0 || outputs == nullptr)
        return LinkAnswer::NotConnected;
    // Rate and block size are read again for every block, so a change the host makes between
    // blocks reaches the link.
    HostBlock block;
    block.sampleRate = SampleRate();
    block.hostBlockSize = BlockSize();
    block.frames = frames;
    block.inputs = inputs;
    block.outputs = outputs;
    block.mode = mode;
    MidiForHost midiForHost;
    const LinkAnswer answer = link_.ProcessBlock(block, midiForHost);
    // At most one event per block goes back to the host.
    if (midiForHost.pending)
        PassMidiToHost(midiForHost.shortEvent);
    return answer;
}

void TBridgePlugCustom::PassMidiToHost(uint32_t shortEvent) noexcept
{
    // The event and its list live on the stack, so they are valid only during SendVstEventsToHost;
    // zero-initialising leaves every unused field at zero.
    vst2::VstMidiEvent event {};
    event.type = vst2::kVstMidiType;
    event.byteSize = vst2::kMidiEventByteSize;
    event.midiData[0] = static_cast<unsigned char>(shortEvent & 0xFF);
    event.midiData[1] = static_cast<unsigned char>((shortEvent >> 8) & 0xFF);
    event.midiData[2] = static_cast<unsigned char>((shortEvent >> 16) & 0xFF);
    vst2::VstEvents events {};
    events.numEvents = 1;
    events.events[0] = reinterpret_cast<vst2::VstEvent*>(&event);
    SendVstEventsToHost(&events);
}

void TBridgePlugCustom::Process(float** inputs, float** outputs, int32_t frames) noexcept
{
    // Without an answer the host's outputs stay as they are.
    ExchangeBlock(inputs, outputs, frames, OutputMode::Add);
}

void TBridgePlugCustom::ProcessReplacing(float** inputs, float** outputs, int32_t frames) noexcept
{
    // Without an answer the link leaves the outputs silent.
    ExchangeBlock(inputs, outputs, frames, OutputMode::Replace);
}

int32_t TBridgePlugCustom::ProcessEvents(const vst2::VstEvents* events) noexcept
{
    // Answers 1 in every case, even for a null list; null entries, non-MIDI events and any event
    // while the link is not connected are dropped, not queued.
    if (events == nullptr)
        return 1;
    for (int32_t i = 0; i < events->numEvents; ++i) {
        const vst2::VstEvent* event = events->events[i];
        if (event == nullptr || event->type != vst2::kVstMidiType || !link_.IsConnected())
            continue;
        const auto* midi = reinterpret_cast<const vst2::VstMidiEvent*>(event);
        link_.Midi(PackShortEvent(midi->midiData));
    }
    return 1;
}

void TBridgePlugCustom::Suspend() { link_.Suspend(); }

// Resume only asks for events again; it makes no call on the link.
void TBridgePlugCustom::Resume() { WantEvents(true); }

bool TBridgePlugCustom::GetOutputProperties(int32_t index, vst2::VstPinProperties& properties)
{
    // Valid indices run from 0 to numOutputs - 1; the label is the prefix and the 1-based number,
    // e.g. index 0 gives "nbl 1", and only pins 0 and 1 are marked stereo.
    if (index < 0 || index >= variant_.numOutputs)
        return false;
    properties = {};
    std::snprintf(properties.label, sizeof properties.label, "%.*s %d",
        static_cast<int>(kPluginOutputPrefix.size()), kPluginOutputPrefix.data(), index + 1);
    vst2::CopyName(properties.shortLabel, sizeof properties.shortLabel, properties.label);
    properties.flags = vst2::kPinIsActive | (index < 2 ? vst2::kPinIsStereo : 0);
    return true;
}

bool TBridgePlugCustom::GetEffectName(char* name)
{
    vst2::CopyName(name, vst2::kMaxEffectNameLen, variant_.effectName);
    return true;
}

bool TBridgePlugCustom::GetVendorString(char* text)
{
    vst2::CopyName(text, vst2::kMaxVendorStrLen, kPluginVendorName);
    return true;
}

bool TBridgePlugCustom::GetProductString(char* text)
{
    vst2::CopyName(text, vst2::kMaxProductStrLen, variant_.effectName);
    return true;
}

int32_t TBridgePlugCustom::CanDo(std::string_view question)
{
    // An effect answers 0 to every question; a synth answers 1 only to the two event-receiving
    // questions.
    if (!variant_.isSynth)
        return 0;
    return question == "receiveVstEvents" || question == "receiveVstMidiEvent" ? 1 : 0;
}

vst2::PlugCategory TBridgePlugCustom::GetPlugCategory()
{
    return variant_.isSynth ? vst2::PlugCategory::Synth : vst2::PlugCategory::Effect;
}

} // namespace nd
