/*
 * Loads a VST 2 plug-in library with dlopen, finds its entry and hands it the static Callback.
 * While the entry runs, Callback finds the host through a thread-local pointer; afterwards it uses
 * the record's user field. Every query and state change goes through Dispatch, which forgets the
 * record once Close is sent, so the destructor closes it only if no test did. Answer tallies what
 * the plug-in asks into public counters that tests read afterwards.
 */
#include "bridge/plugin/Vst2TestHost.h"

#include <dlfcn.h>

namespace nd::test {

namespace {

    // The host a plug-in's entry runs for: the entry calls back before its record exists.
    thread_local Vst2TestHost* loadingHost = nullptr;

    // The pointers stay valid only while no channel vector is resized, so callers build them right
    // before the process call.
    std::vector<float*> ChannelPointers(std::vector<std::vector<float>>& channels)
    {
        std::vector<float*> pointers;
        for (auto& channel : channels)
            pointers.push_back(channel.data());
        return pointers;
    }

} // namespace

Vst2TestHost::Vst2TestHost(const std::string& path, Options options)
    : options_(std::move(options))
{
    // RTLD_NOW resolves every symbol at load, so a library with unresolved references fails here
    // instead of mid-test. RTLD_LOCAL keeps its symbols from binding into the next library a test
    // loads.
    library_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (library_ == nullptr) {
        error_ = dlerror();
        return;
    }
    void* symbol = nullptr;
    // A named entry is looked up alone with no fallback, so a test can prove each name works by
    // itself.
    if (!options_.entryName.empty())
        symbol = dlsym(library_, options_.entryName.c_str());
    else if ((symbol = dlsym(library_, "VSTPluginMain")) == nullptr)
        symbol = dlsym(library_, "main");
    if (symbol == nullptr) {
        error_ = "no entry point";
        return;
    }
    const auto entry = reinterpret_cast<vst2::EntryProc>(symbol);
    // The entry may call back before it returns the record, when effect->user is not set yet. The
    // thread-local tells Callback which host is loading, and it is cleared right after.
    loadingHost = this;
    effect_ = entry(&Callback);
    loadingHost = nullptr;
    if (effect_ == nullptr) {
        error_ = "the entry returned no plug-in";
        return;
    }
    // From here Callback reaches this host through the record, so Open and later calls need no
    // thread-local.
    effect_->user = this;
    Dispatch(vst2::EffectOpcode::Open);
}

Vst2TestHost::~Vst2TestHost()
{
    // Close goes out before dlclose because the dispatcher's code lives in the library being
    // unloaded.
    if (effect_ != nullptr)
        Dispatch(vst2::EffectOpcode::Close);
    if (library_ != nullptr)
        dlclose(library_);
}

intptr_t Vst2TestHost::Callback(
    vst2::AEffect* effect, int32_t opcode, int32_t, intptr_t value, void*, float)
{
    // The record's user field wins once set; before that, or for a null record, the host whose
    // entry is running answers. With neither, every question gets 0.
    Vst2TestHost* host = effect != nullptr && effect->user != nullptr
        ? static_cast<Vst2TestHost*>(effect->user)
        : loadingHost;
    return host != nullptr ? host->Answer(opcode, value) : 0;
}

intptr_t Vst2TestHost::Answer(int32_t opcode, intptr_t value)
{
    switch (static_cast<vst2::HostOpcode>(opcode)) {
    case vst2::HostOpcode::Version:
        ++versionQuestions;
        return options_.versionAnswer;
    case vst2::HostOpcode::WantMidi:
        // Only requests with a nonzero value are counted, yet every request is acknowledged with
        // 1.
        wantMidiRequests += value != 0 ? 1 : 0;
        return 1;
    case vst2::HostOpcode::ProcessEvents:
        ++eventListsFromPlugin;
        return 1;
    case vst2::HostOpcode::GetSampleRate:
        // The float rate is truncated to a whole number: 48000.0f answers 48000.
        return static_cast<intptr_t>(options_.sampleRate);
    case vst2::HostOpcode::GetBlockSize:
        return options_.blockSize;
    default:
        return 0;
    }
}

intptr_t Vst2TestHost::Dispatch(
    vst2::EffectOpcode opcode, int32_t index, intptr_t value, void* ptr, float opt)
{
    const intptr_t result
        = effect_->dispatcher(effect_, static_cast<int32_t>(opcode), index, value, ptr, opt);
    // Dropping the record after Close keeps the destructor from closing it a second time.
    if (opcode == vst2::EffectOpcode::Close)
        effect_ = nullptr;
    return result;
}

std::string Vst2TestHost::ReadText(vst2::EffectOpcode opcode, std::size_t size)
{
    // A guard band past the buffer the interface promises catches a plug-in writing too much.
    std::string buffer(size + 64, '\x7f');
    Dispatch(opcode, 0, 0, buffer.data());
    // find returns npos when no terminator exists, which also fails this test. A terminator at
    // index size or later means the text filled the whole promised buffer, so it counts as
    // overlong.
    if (buffer.find('\0') >= size)
        return "<unterminated or overlong>";
    // c_str stops at the first terminator, leaving the 0x7f filler out.
    return buffer.c_str();
}

std::string Vst2TestHost::EffectName()
{
    return ReadText(vst2::EffectOpcode::GetEffectName, vst2::kMaxEffectNameLen);
}

std::string Vst2TestHost::VendorString()
{
    return ReadText(vst2::EffectOpcode::GetVendorString, vst2::kMaxVendorStrLen);
}

std::string Vst2TestHost::ProductString()
{
    return ReadText(vst2::EffectOpcode::GetProductString, vst2::kMaxProductStrLen);
}

intptr_t Vst2TestHost::CanDo(const std::string& question)
{
    return Dispatch(vst2::EffectOpcode::CanDo, 0, 0, const_cast<char*>(question.c_str()));
}

bool Vst2TestHost::OutputProperties(int32_t index, vst2::VstPinProperties& properties)
{
    // Cleared first, so a refused index leaves no stale fields from an earlier call.
    properties = {};
    return Dispatch(vst2::EffectOpcode::GetOutputProperties, index, 0, &properties) == 1;
}

void Vst2TestHost::Start()
{
    // Rate, then block size, then resume (MainsChanged with 1), so the plug-in knows both before
    // it starts.
    Dispatch(vst2::EffectOpcode::SetSampleRate, 0, 0, nullptr, options_.sampleRate);
    Dispatch(vst2::EffectOpcode::SetBlockSize, 0, options_.blockSize);
    Dispatch(vst2::EffectOpcode::MainsChanged, 0, 1);
}

void Vst2TestHost::Stop() { Dispatch(vst2::EffectOpcode::MainsChanged, 0, 0); }

intptr_t Vst2TestHost::SendMidi(const std::vector<std::vector<unsigned char>>& messages)
{
    std::vector<vst2::VstMidiEvent> midiEvents(messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i) {
        midiEvents[i].type = vst2::kVstMidiType;
        midiEvents[i].byteSize = vst2::kMidiEventByteSize;
        // Each event lands one frame later than the one before: three messages go to frames 0, 1
        // and 2. Bytes past the third are dropped.
        midiEvents[i].deltaFrames = static_cast<int32_t>(i);
        for (std::size_t b = 0; b < messages[i].size() && b < 3; ++b)
            midiEvents[i].midiData[b] = messages[i][b];
    }
    // The list holds as many pointers as there are events, as hosts allocate it.
    const std::size_t pointerSlots = messages.size() > 2 ? messages.size() - 2 : 0;
    // The record carries two pointer slots of its own, so only the extra messages need more room:
    // three messages add one slot.
    std::vector<std::byte> storage(sizeof(vst2::VstEvents) + pointerSlots * sizeof(void*));
    auto* list = reinterpret_cast<vst2::VstEvents*>(storage.data());
    list->numEvents = static_cast<int32_t>(messages.size());
    for (std::size_t i = 0; i < messages.size(); ++i)
        list->events[i] = reinterpret_cast<vst2::VstEvent*>(&midiEvents[i]);
    return Dispatch(vst2::EffectOpcode::ProcessEvents, 0, 0, list);
}

void Vst2TestHost::ProcessReplacing(std::vector<std::vector<float>>& inputs,
    std::vector<std::vector<float>>& outputs, int32_t frames)
{
    auto in = ChannelPointers(inputs);
    auto out = ChannelPointers(outputs);
    // The channel counts must match numInputs and numOutputs, and every channel needs at least
    // frames samples.
    effect_->processReplacing(effect_, in.data(), out.data(), frames);
}

void Vst2TestHost::ProcessAdding(std::vector<std::vector<float>>& inputs,
    std::vector<std::vector<float>>& outputs, int32_t frames)
{
    auto in = ChannelPointers(inputs);
    auto out = ChannelPointers(outputs);
    effect_->process(effect_, in.data(), out.data(), frames);
}

} // namespace nd::test
