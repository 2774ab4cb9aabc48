// A small VST 2 host for tests: loads a plug-in library, calls its entry with a host callback
// that records what the plug-in asks for, and wraps the dispatcher and process calls.
// Thread: the test's thread; may allocate.
#pragma once

#include "platform/vst2/AEffect.h"
#include "platform/vst2/Vst2Opcodes.h"
#include "platform/vst2/Vst2Properties.h"
#include "platform/vst2/VstEvents.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace nd::test {

// One of our plug-ins in the build's plug-in folder, by library name ("NimbuloSynth").
inline std::string OurPlugInPath(std::string_view library)
{
    std::string path = ND_PLUGIN_DIR;
    path.append("/").append(library).append(".so");
    return path;
}

// What the test host answers and which entry it calls.
struct Vst2HostOptions {
    // Empty: "VSTPluginMain", else "main", as hosts look for them.
    std::string entryName;
    intptr_t versionAnswer = vst2::kInterfaceVersion;
    float sampleRate = 48000.0f;
    int32_t blockSize = 256;
};

class Vst2TestHost {
public:
    using Options = Vst2HostOptions;

    // Loads the library and calls its entry. On failure Effect() is nullptr and Error() says
    // why.
    explicit Vst2TestHost(const std::string& path, Options options = {});
    ~Vst2TestHost(); // closes the plug-in and unloads the library
    Vst2TestHost(const Vst2TestHost&) = delete;
    Vst2TestHost& operator=(const Vst2TestHost&) = delete;

    vst2::AEffect* Effect() const noexcept { return effect_; }
    const std::string& Error() const noexcept { return error_; }
    bool LibraryLoaded() const noexcept { return library_ != nullptr; }

    intptr_t Dispatch(vst2::EffectOpcode opcode, int32_t index = 0, intptr_t value = 0,
        void* ptr = nullptr, float opt = 0.0f);
    std::string EffectName();
    std::string VendorString();
    std::string ProductString();
    intptr_t CanDo(const std::string& question);
    // The output pin's properties, or nothing when the plug-in refuses the index.
    bool OutputProperties(int32_t index, vst2::VstPinProperties& properties);

    // Opens the plug-in the way hosts do before playing: rate, block size, resume.
    void Start();
    void Stop();
    // Hands MIDI events (status, data 1, data 2) to the plug-in; answers its return value.
    intptr_t SendMidi(const std::vector<std::vector<unsigned char>>& messages);
    // One replacing call over channels of at least `frames` samples.
    void ProcessReplacing(std::vector<std::vector<float>>& inputs,
        std::vector<std::vector<float>>& outputs, int32_t frames);
    // One call of the old accumulating process.
    void ProcessAdding(std::vector<std::vector<float>>& inputs,
        std::vector<std::vector<float>>& outputs, int32_t frames);

    // What the plug-in asked of the host.
    int versionQuestions = 0;
    int wantMidiRequests = 0;
    int eventListsFromPlugin = 0;

private:
    static intptr_t Callback(
        vst2::AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
    intptr_t Answer(int32_t opcode, intptr_t value);
    std::string ReadText(vst2::EffectOpcode opcode, std::size_t size);

    Options options_;
    void* library_ = nullptr;
    vst2::AEffect* effect_ = nullptr;
    std::string error_;
};

} // namespace nd::test
