/*
 * Drives one JACK client through the loaded JackApi. Open loads the library when needed, opens a
 * client without starting a server and registers static trampolines that carry this;
 * RegisterPorts, Activate and the Connect calls then build the graph, and Close shuts the callback
 * gate before deactivating and closing. Each trampoline enters the gate and forwards to the
 * JackBackendEvents given to Open only while the gate is open. The api_ pointer survives Close and
 * reopening; the client, ports and active flag belong to one open.
 */
#include "platform/jack/JackLibraryBackend.h"

#include "platform/jack/JackPeriodOrder.h"

#include <algorithm>

namespace nd {

// Closing here ends the library's callbacks before the members they read are destroyed.
JackLibraryBackend::~JackLibraryBackend() { Close(); }

bool JackLibraryBackend::LibraryLoaded()
{
    // A failed load leaves api_ null and caches nothing, so the next call tries again.
    if (!api_)
        api_ = JackLoadLibrary();
    return api_ != nullptr;
}

JackOpenResult JackLibraryBackend::Open(
    const std::string& serverName, const std::string& clientName, JackBackendEvents& events)
{
    // The previous client is closed first, so gate_.Open below resets the count only after that
    // client's threads are gone.
    Close();
    if (!LibraryLoaded())
        return JackOpenResult::NoLibrary;
    jack_status_t status {};
    // An empty name sends JackNoStartServer alone and reaches the default server; "studio" adds
    // JackServerName and the name follows as the extra argument.
    const auto options = static_cast<jack_options_t>(
        JackNoStartServer | (serverName.empty() ? 0 : JackServerName));
    client_ = api_->clientOpen(clientName.c_str(), options, &status, serverName.c_str());
    // status is filled but not examined: any null client is reported as NoServer.
    if (!client_)
        return JackOpenResult::NoServer;
    // The release store pairs with the acquire load in Events, so a callback that sees the pointer
    // sees the object behind it.
    events_.store(&events, std::memory_order_release);
    shutDown_.store(false);
    gate_.Open();
    api_->setProcessCallback(client_, &OnProcess, this);
    api_->setBufferSizeCallback(client_, &OnBufferSize, this);
    api_->setSampleRateCallback(client_, &OnSampleRate, this);
    api_->setXrunCallback(client_, &OnXrun, this);
    api_->onInfoShutdown(client_, &OnShutdown, this);
    return JackOpenResult::Opened;
}

void JackLibraryBackend::Close()
{
    // Close on a backend that was never opened, or is already closed, does nothing.
    if (!client_)
        return;
    // After this no handler is inside and any new one sees the gate shut, so the process callback
    // only writes silence while the client leaves.
    gate_.Close();
    // A dead client cannot be deactivated; closing it still frees what the library holds.
    if (active_ && !shutDown_.load())
        api_->deactivate(client_);
    api_->clientClose(client_);
    client_ = nullptr;
    // Cleared only after clientClose, when no callback is left to read it.
    events_.store(nullptr, std::memory_order_relaxed);
    active_ = false;
    // These handles belonged to the closed client; clearing them keeps index checks and buffers
    // from reaching them after a reopen.
    inputs_.clear();
    outputs_.clear();
}

std::uint32_t JackLibraryBackend::SampleRate() const
{
    return client_ ? api_->getSampleRate(client_) : 0;
}

std::uint32_t JackLibraryBackend::BufferSize() const
{
    return client_ ? api_->getBufferSize(client_) : 0;
}

std::vector<std::string> JackLibraryBackend::PhysicalPorts(JackPhysical which) const
{
    std::vector<std::string> names;
    if (!client_)
        return names;
    // The server's capture ports are outputs of the graph, its playback ports inputs.
    const unsigned long flags = JackPortIsPhysical
        | (which == JackPhysical::Capture ? JackPortIsOutput : JackPortIsInput);
    // A null pattern matches every name; the type limits the list to audio ports, and a null
    // answer means none matched.
    const char** ports = api_->getPorts(client_, nullptr, JACK_DEFAULT_AUDIO_TYPE, flags);
    if (!ports)
        return names;
    for (const char** p = ports; *p; ++p)
        names.emplace_back(*p);
    // The array came from the library, so the library's own free releases it.
    api_->free(ports);
    return names;
}

std::uint32_t JackLibraryBackend::PhysicalLatency(JackPhysical which) const
{
    // With capture ports ["system:capture_1", "system:capture_2"] only the first port's range is
    // read.
    const std::vector<std::string> ports = PhysicalPorts(which);
    if (ports.empty())
        return 0;
    jack_port_t* port = api_->portByName(client_, ports.front().c_str());
    if (!port)
        return 0;
    jack_latency_range_t range {};
    // Capture ports are asked for capture latency and playback ports for playback latency; the
    // upper end of the range is answered.
    api_->portGetLatencyRange(
        port, which == JackPhysical::Capture ? JackCaptureLatency : JackPlaybackLatency, &range);
    return range.max;
}

std::string JackLibraryBackend::LibraryVersion() const
{
    // Works before Open too: a const method cannot store into api_, so it loads, or finds the
    // cached table, on its own.
    const JackApi* api = api_ ? api_ : JackLoadLibrary();
    const char* version = api ? api->getVersionString() : nullptr;
    return version ? version : "";
}

bool JackLibraryBackend::RegisterPorts(int inputs, int outputs)
{
    if (!client_)
        return false;
    // Stops at the first refusal; ports already registered stay with the client and in the vector,
    // and outputs are tried only when every input registered. With 2 and 2 the names are in_1,
    // in_2, out_1, out_2.
    auto add = [this](std::vector<jack_port_t*>& ports, const char* prefix, unsigned long flags,
                   int count) {
        for (int i = 0; i < count; ++i) {
            const std::string name = prefix + std::to_string(i + 1);
            jack_port_t* port
                = api_->portRegister(client_, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, flags, 0);
            if (!port)
                return false;
            ports.push_back(port);
        }
        return true;
    };
    return add(inputs_, "in_", JackPortIsInput, inputs)
        && add(outputs_, "out_", JackPortIsOutput, outputs);
}

bool JackLibraryBackend::Activate()
{
    // active_ records a successful activation so Close deactivates only a client that was
    // activated.
    if (!client_ || api_->activate(client_) != 0)
        return false;
    active_ = true;
    return true;
}

bool JackLibraryBackend::ConnectInput(int index, const std::string& physicalPort)
{
    // The index must name a registered input; connect takes the source first, so the physical
    // capture port leads.
    if (!client_ || index < 0 || index >= static_cast<int>(inputs_.size()))
        return false;
    return api_->connect(client_, physicalPort.c_str(),
               api_->portName(inputs_[static_cast<std::size_t>(index)]))
        == 0;
}

bool JackLibraryBackend::ConnectOutput(int index, const std::string& physicalPort)
{
    if (!client_ || index < 0 || index >= static_cast<int>(outputs_.size()))
        return false;
    // Here the client's output is the source and the physical playback port the destination.
    return api_->connect(client_, api_->portName(outputs_[static_cast<std::size_t>(index)]),
               physicalPort.c_str())
        == 0;
}

const float* JackLibraryBackend::InputBuffer(int index, std::uint32_t frames) noexcept
{
    // Called only inside Process, with an index of a registered input; nothing is checked here.
    return static_cast<const float*>(
        api_->portGetBuffer(inputs_[static_cast<std::size_t>(index)], frames));
}

float* JackLibraryBackend::OutputBuffer(int index, std::uint32_t frames) noexcept
{
    return static_cast<float*>(
        api_->portGetBuffer(outputs_[static_cast<std::size_t>(index)], frames));
}

int JackLibraryBackend::OnProcess(jack_nframes_t frames, void* self)
{
    auto* backend = static_cast<JackLibraryBackend*>(self);
    // The Visit counts this thread as inside before reading shut_, so Close either waits for it or
    // it sees the gate shut.
    JackCallbackGate::Visit visit(backend->gate_);
    // Events is not called here, since Close clears events_; the output buffers are zeroed through
    // the library directly.
    if (!visit.Entered()) {
        // Closing: the last periods before the client leaves the graph are silent.
        for (jack_port_t* port : backend->outputs_)
            std::fill_n(
                static_cast<float*>(backend->api_->portGetBuffer(port, frames)), frames, 0.0f);
        return 0;
    }
    JackPeriodBegins();
    backend->Events().Process(frames);
    JackPeriodEnds();
    return 0;
}

int JackLibraryBackend::OnBufferSize(jack_nframes_t frames, void* self)
{
    auto* backend = static_cast<JackLibraryBackend*>(self);
    JackCallbackGate::Visit visit(backend->gate_);
    if (visit.Entered())
        backend->Events().BufferSizeChanged(frames);
    return 0;
}

int JackLibraryBackend::OnSampleRate(jack_nframes_t rate, void* self)
{
    auto* backend = static_cast<JackLibraryBackend*>(self);
    JackCallbackGate::Visit visit(backend->gate_);
    if (visit.Entered())
        backend->Events().SampleRateChanged(rate);
    return 0;
}

int JackLibraryBackend::OnXrun(void* self)
{
    auto* backend = static_cast<JackLibraryBackend*>(self);
    JackCallbackGate::Visit visit(backend->gate_);
    if (visit.Entered())
        backend->Events().Xrun();
    return 0;
}

void JackLibraryBackend::OnShutdown(jack_status_t, const char*, void* self)
{
    auto* backend = static_cast<JackLibraryBackend*>(self);
    // Set before the gate is checked, so a later Close skips deactivate on a dead client even when
    // the gate was already shut.
    backend->shutDown_.store(true);
    JackCallbackGate::Visit visit(backend->gate_);
    if (visit.Entered())
        backend->Events().ServerShutdown();
}

} // namespace nd
