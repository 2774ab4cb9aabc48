/*
 * Implements the plug-in side of the VST 2 record. A Vst2Plugin fills in its own AEffect in the
 * constructor, pointing it at static entry functions and back at itself. Each entry that checks
 * first maps the record back to its plug-in through FromEffect, then calls a virtual member, whose
 * defaults here do nothing or answer no. Dispatch turns host opcodes into those member calls and
 * the editor's calls, and the Close opcode deletes the plug-in, record included. Calls toward the
 * host go through the stored callback.
 */
#include "platform/vst2/Vst2Plugin.h"

#include "platform/vst2/Vst2Opcodes.h"

#include <cstring>
#include <utility>

namespace nd::vst2 {

// Copies at most size-1 characters and terminates the buffer. With size 8 and a ten-character
// text, seven characters and a NUL are written. A null buffer or size 0 writes nothing.
void CopyName(char* buffer, std::size_t size, std::string_view text) noexcept
{
    if (buffer == nullptr || size == 0)
        return;
    const std::size_t length = text.size() < size ? text.size() : size - 1;
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

Vst2Plugin::Vst2Plugin(HostCallback host, int32_t numPrograms, int32_t numParams)
    : host_(host)
{
    effect_.magic = kEffectMagic;
    effect_.dispatcher = &DispatchEntry;
    effect_.process = &ProcessEntry;
    effect_.setParameter = &SetParameterEntry;
    effect_.getParameter = &GetParameterEntry;
    effect_.numPrograms = numPrograms;
    effect_.numParams = numParams;
    // The record starts with one input, two outputs, a unit ratio and version 1.
    effect_.numInputs = 1;
    effect_.numOutputs = 2;
    effect_.ioRatio = 1.0f;
    // object is how FromEffect gets from the record back to this plug-in.
    effect_.object = this;
    effect_.version = 1;
    effect_.processReplacing = &ProcessReplacingEntry;
}

Vst2Plugin::~Vst2Plugin() = default;

Vst2Plugin* Vst2Plugin::FromEffect(AEffect* effect) noexcept
{
    // Both the magic and the dispatcher pointer must match, so only records made by this class
    // resolve; for any other record, the entries that check do nothing.
    if (effect == nullptr || effect->magic != kEffectMagic || effect->dispatcher != &DispatchEntry)
        return nullptr;
    return static_cast<Vst2Plugin*>(effect->object);
}

intptr_t Vst2Plugin::AskHostVersion(HostCallback host) noexcept
{
    // Asked with no effect record; 0 when there is no host.
    if (host == nullptr)
        return 0;
    return host(nullptr, static_cast<int32_t>(HostOpcode::Version), 0, 0, nullptr, 0.0f);
}

void Vst2Plugin::SetEditor(std::unique_ptr<Vst2Editor> editor) noexcept
{
    editor_ = std::move(editor);
    // The editor flag follows whether an editor is attached, so passing nullptr clears it.
    SetFlag(kFlagHasEditor, editor_ != nullptr);
}

void Vst2Plugin::WantEvents(bool on) noexcept
{
    if (host_ != nullptr)
        host_(&effect_, static_cast<int32_t>(HostOpcode::WantMidi), 0, on ? 1 : 0, nullptr, 0.0f);
}

bool Vst2Plugin::SendVstEventsToHost(VstEvents* events) noexcept
{
    if (host_ == nullptr || events == nullptr)
        return false;
    // Only a reply of exactly 1 counts as the host taking the events.
    return host_(&effect_, static_cast<int32_t>(HostOpcode::ProcessEvents), 0, 0, events, 0.0f)
        == 1;
}

void Vst2Plugin::Process(float**, float**, int32_t) noexcept { }

void Vst2Plugin::ProcessReplacing(float**, float**, int32_t) noexcept { }

int32_t Vst2Plugin::ProcessEvents(const VstEvents*) noexcept { return 0; }

void Vst2Plugin::SetSampleRate(float rate)
{
    // A rate that is no rate keeps the last good one.
    if (rate > 0.0f)
        sampleRate_.store(rate, std::memory_order_relaxed);
}

void Vst2Plugin::SetBlockSize(int32_t frames)
{
    // Zero or negative frames keep the last good size.
    if (frames > 0)
        blockSize_.store(frames, std::memory_order_relaxed);
}

bool Vst2Plugin::GetInputProperties(int32_t, VstPinProperties&) { return false; }

bool Vst2Plugin::GetOutputProperties(int32_t, VstPinProperties&) { return false; }

bool Vst2Plugin::GetEffectName(char*) { return false; }

bool Vst2Plugin::GetVendorString(char*) { return false; }

bool Vst2Plugin::GetProductString(char*) { return false; }

int32_t Vst2Plugin::CanDo(std::string_view) { return 0; }

PlugCategory Vst2Plugin::GetPlugCategory()
{
    // The category follows only the synth flag: Synth when it is set, Unknown otherwise.
    return (effect_.flags & kFlagIsSynth) != 0 ? PlugCategory::Synth : PlugCategory::Unknown;
}

intptr_t Vst2Plugin::Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    switch (static_cast<EffectOpcode>(opcode)) {
    // Open needs nothing beyond what the constructor did.
    case EffectOpcode::Open:
        return 0;
    case EffectOpcode::SetProgram:
        SetProgram(static_cast<int32_t>(value));
        return 0;
    case EffectOpcode::GetProgram:
        return program_;
    case EffectOpcode::SetSampleRate:
        SetSampleRate(opt);
        return 0;
    case EffectOpcode::SetBlockSize:
        SetBlockSize(static_cast<int32_t>(value));
        return 0;
    case EffectOpcode::MainsChanged:
        // Any nonzero value resumes; only 0 suspends.
        if (value != 0)
            Resume();
        else
            Suspend();
        return 0;
    case EffectOpcode::EditGetRect:
        // With no editor or no pointer, the host gets 0 and its ERect* is left untouched.
        if (editor_ == nullptr || ptr == nullptr)
            return 0;
        *static_cast<const ERect**>(ptr) = &editor_->GetRect();
        // 1 after pointing the host's ERect* at the editor's rectangle, which stays valid as long
        // as the editor does.
        return 1;
    case EffectOpcode::EditOpen:
        // 1 only when an editor exists and accepts the parent window.
        return editor_ != nullptr && editor_->Open(ptr) ? 1 : 0;
    case EffectOpcode::EditClose:
        if (editor_ != nullptr)
            editor_->Close();
        return 0;
    case EffectOpcode::EditIdle:
        if (editor_ != nullptr)
            editor_->Idle();
        return 0;
    case EffectOpcode::ProcessEvents:
        return ProcessEvents(static_cast<const VstEvents*>(ptr));
    case EffectOpcode::GetInputProperties:
    case EffectOpcode::GetOutputProperties: {
        if (ptr == nullptr)
            return 0;
        auto& properties = *static_cast<VstPinProperties*>(ptr);
        // One case serves both directions; the opcode picks which member fills the properties.
        const bool known = static_cast<EffectOpcode>(opcode) == EffectOpcode::GetInputProperties
            ? GetInputProperties(index, properties)
            : GetOutputProperties(index, properties);
        return known ? 1 : 0;
    }
    case EffectOpcode::GetPlugCategory:
        return static_cast<intptr_t>(GetPlugCategory());
    case EffectOpcode::GetEffectName:
        return ptr != nullptr && GetEffectName(static_cast<char*>(ptr)) ? 1 : 0;
    case EffectOpcode::GetVendorString:
        return ptr != nullptr && GetVendorString(static_cast<char*>(ptr)) ? 1 : 0;
    case EffectOpcode::GetProductString:
        return ptr != nullptr && GetProductString(static_cast<char*>(ptr)) ? 1 : 0;
    case EffectOpcode::GetVendorVersion:
        return GetVendorVersion();
    case EffectOpcode::CanDo:
        // CanDo's answer is passed on as it is; a null question gets 0.
        return ptr != nullptr ? CanDo(static_cast<const char*>(ptr)) : 0;
    case EffectOpcode::GetVstVersion:
        return kInterfaceVersion;
    default:
        // Any opcode not listed answers 0.
        return 0;
    }
}

intptr_t Vst2Plugin::DispatchEntry(
    AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    // A record that is not this class's gets 0 for every opcode, Close included.
    Vst2Plugin* plugin = FromEffect(effect);
    if (plugin == nullptr)
        return 0;
    // Nothing may unwind into the host's C code.
    try {
        // Close deletes the plug-in and effect_ with it, so the host must not touch the record
        // after the 1 is returned.
        if (static_cast<EffectOpcode>(opcode) == EffectOpcode::Close) {
            delete plugin;
            return 1;
        }
        return plugin->Dispatch(opcode, index, value, ptr, opt);
    } catch (...) {
        // An exception from any handler becomes 0 for the host.
        return 0;
    }
}

void Vst2Plugin::ProcessEntry(AEffect* effect, float** inputs, float** outputs, int32_t frames)
{
    // Forwards only when the record resolves to a plug-in of this class.
    if (Vst2Plugin* plugin = FromEffect(effect))
        plugin->Process(inputs, outputs, frames);
}

void Vst2Plugin::ProcessReplacingEntry(
    AEffect* effect, float** inputs, float** outputs, int32_t frames)
{
    if (Vst2Plugin* plugin = FromEffect(effect))
        plugin->ProcessReplacing(inputs, outputs, frames);
}

// Parameters are not forwarded: setting one does nothing and reading one gives 0.
void Vst2Plugin::SetParameterEntry(AEffect*, int32_t, float) { }

float Vst2Plugin::GetParameterEntry(AEffect*, int32_t) { return 0.0f; }

} // namespace nd::vst2
