// The plug-in side of the VST 2 interface: owns the effect record, turns the host's dispatcher
// and process calls into virtual operations with the interface's defaults, and offers the few
// host services a plug-in asks for. A plug-in derives from it and overrides what it implements.
// Thread: construction, destruction and the dispatcher on the host's main thread (may allocate);
// Process, ProcessReplacing, ProcessEvents and SendVstEventsToHost on the host's audio thread.
#pragma once

#include "platform/vst2/AEffect.h"
#include "platform/vst2/Vst2Editor.h"
#include "platform/vst2/Vst2Properties.h"
#include "platform/vst2/VstEvents.h"

#include <atomic>
#include <memory>
#include <string_view>

namespace nd::vst2 {

// Copies text into a host's name buffer of the given size, cut to fit, always terminated.
void CopyName(char* buffer, std::size_t size, std::string_view text) noexcept;

class Vst2Plugin {
public:
    inline static constexpr float kDefaultSampleRate = 44100.0f;
    // The block size a plug-in assumes until the host announces its own.
    inline static constexpr int32_t kDefaultBlockSize = 1024;

    Vst2Plugin(HostCallback host, int32_t numPrograms, int32_t numParams);
    virtual ~Vst2Plugin();
    Vst2Plugin(const Vst2Plugin&) = delete;
    Vst2Plugin& operator=(const Vst2Plugin&) = delete;

    AEffect* Effect() noexcept { return &effect_; }
    // The plug-in behind a record this library made; nullptr for anything else.
    static Vst2Plugin* FromEffect(AEffect* effect) noexcept;

    // The host's answer to the version question; 0 means it is no VST 2 host.
    static intptr_t AskHostVersion(HostCallback host) noexcept;

    float SampleRate() const noexcept { return sampleRate_.load(std::memory_order_relaxed); }
    int32_t BlockSize() const noexcept { return blockSize_.load(std::memory_order_relaxed); }
    Vst2Editor* Editor() noexcept { return editor_.get(); }

protected:
    void SetNumInputs(int32_t count) noexcept { effect_.numInputs = count; }
    void SetNumOutputs(int32_t count) noexcept { effect_.numOutputs = count; }
    void SetUniqueId(int32_t id) noexcept { effect_.uniqueID = id; }
    void SetCanMono(bool on) noexcept { SetFlag(kFlagCanMono, on); }
    void SetCanProcessReplacing(bool on) noexcept { SetFlag(kFlagCanReplacing, on); }
    void SetIsSynth(bool on) noexcept { SetFlag(kFlagIsSynth, on); }
    void SetHasVu(bool on) noexcept { SetFlag(kFlagHasVu, on); }
    // Attaching an editor tells the host there is one; nullptr removes it.
    void SetEditor(std::unique_ptr<Vst2Editor> editor) noexcept;

    // Asks the host to send MIDI (or stop sending it).
    void WantEvents(bool on) noexcept;
    // Hands events to the host; audio thread. False when the host did not take them.
    bool SendVstEventsToHost(VstEvents* events) noexcept;

    // The operations, with the interface's defaults: outputs untouched, nothing supported.
    virtual void Process(float** inputs, float** outputs, int32_t frames) noexcept;
    virtual void ProcessReplacing(float** inputs, float** outputs, int32_t frames) noexcept;
    virtual int32_t ProcessEvents(const VstEvents* events) noexcept;
    virtual void SetSampleRate(float rate);
    virtual void SetBlockSize(int32_t frames);
    virtual void Suspend() { }
    virtual void Resume() { }
    virtual void SetProgram(int32_t program) { program_ = program; }
    virtual bool GetInputProperties(int32_t index, VstPinProperties& properties);
    virtual bool GetOutputProperties(int32_t index, VstPinProperties& properties);
    virtual bool GetEffectName(char* name);
    virtual bool GetVendorString(char* text);
    virtual bool GetProductString(char* text);
    virtual int32_t GetVendorVersion() { return 0; }
    virtual int32_t CanDo(std::string_view question);
    virtual PlugCategory GetPlugCategory();

private:
    void SetFlag(int32_t flag, bool on) noexcept
    {
        effect_.flags = on ? (effect_.flags | flag) : (effect_.flags & ~flag);
    }
    intptr_t Dispatch(int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);

    static intptr_t DispatchEntry(
        AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    static void ProcessEntry(AEffect* effect, float** inputs, float** outputs, int32_t frames);
    static void ProcessReplacingEntry(
        AEffect* effect, float** inputs, float** outputs, int32_t frames);
    static void SetParameterEntry(AEffect* effect, int32_t index, float value);
    static float GetParameterEntry(AEffect* effect, int32_t index);

    AEffect effect_ {};
    HostCallback host_;
    std::atomic<float> sampleRate_ { kDefaultSampleRate };
    std::atomic<int32_t> blockSize_ { kDefaultBlockSize };
    int32_t program_ = 0;
    std::unique_ptr<Vst2Editor> editor_;
};

} // namespace nd::vst2
