// The bridge logic of the plug-ins: forwards every audio block, MIDI event and suspend or close
// notice of the host to the main program and returns its output channels; answers the host's
// questions with the variant's constants.
// Thread: construction, destruction, names, properties, Suspend and Resume on the host's main
// thread (may allocate); Process, ProcessReplacing and ProcessEvents on the host's audio thread
// (no allocation, no lock).
#pragma once

#include "bridge/plugin/BridgeLink.h"
#include "bridge/plugin/PluginVariant.h"
#include "platform/vst2/Vst2Plugin.h"

namespace nd {

class TBridgePlugCustom : public vst2::Vst2Plugin {
public:
    TBridgePlugCustom(vst2::HostCallback host, const PluginVariant& variant);
    ~TBridgePlugCustom() override;

    int32_t InstanceNo() const noexcept { return link_.InstanceNo(); }
    bool IsConnected() const noexcept { return link_.IsConnected(); }

protected:
    void Process(float** inputs, float** outputs, int32_t frames) noexcept override;
    void ProcessReplacing(float** inputs, float** outputs, int32_t frames) noexcept override;
    int32_t ProcessEvents(const vst2::VstEvents* events) noexcept override;
    void Suspend() override;
    void Resume() override;
    bool GetOutputProperties(int32_t index, vst2::VstPinProperties& properties) override;
    bool GetEffectName(char* name) override;
    bool GetVendorString(char* text) override;
    bool GetProductString(char* text) override;
    int32_t GetVendorVersion() override { return 1; }
    int32_t CanDo(std::string_view question) override;
    vst2::PlugCategory GetPlugCategory() override;

private:
    LinkAnswer ExchangeBlock(float** inputs, float** outputs, int32_t frames, OutputMode mode);
    void PassMidiToHost(uint32_t shortEvent) noexcept;

    PluginVariant variant_;
    BridgeLink link_;
};

} // namespace nd
