// A JackBackend for device tests: no server, no threads. The test plays the server: it runs
// periods with RunPeriod, fills the capture ports, reads the playback ports and fires the
// server's notifications; it can refuse to load, to open or to activate.
// Thread: test thread (it stands in for the GUI, process and notification threads in turn).
#pragma once

#include "platform/jack/JackBackend.h"

#include <memory>
#include <string>
#include <vector>

namespace nd::test {

// What the test controls and observes; shared, so it outlives the backend the device owns.
struct FakeJackServer {
    bool libraryPresent = true;
    bool serverRunning = true;
    bool activateFails = false;
    std::uint32_t rate = 48000;
    std::uint32_t bufferSize = 64;
    int physicalCapture = 2;
    int physicalPlayback = 2;
    std::uint32_t captureLatency = 64;
    std::uint32_t playbackLatency = 128;
    std::string version = "1.9.21";

    // Observations.
    std::string openedServer;
    std::string openedClient;
    int opens = 0;
    int closes = 0;
    bool open = false;
    bool active = false;
    std::vector<std::vector<float>> inputs; // per registered input port
    std::vector<std::vector<float>> outputs; // per registered output port
    std::vector<std::pair<std::string, std::string>> connections; // source, destination

    JackBackendEvents* events = nullptr;

    // One server period of the current buffer size; output ports start with stale garbage, so
    // what the device leaves unwritten shows.
    void RunPeriod(std::uint32_t frames = 0)
    {
        if (frames == 0)
            frames = bufferSize;
        for (auto& port : inputs)
            port.resize(frames);
        for (auto& port : outputs)
            port.assign(frames, 0.75f);
        if (active && events)
            events->Process(frames);
    }
    std::string PhysicalName(bool capture, int index) const
    {
        return std::string(capture ? "system:capture_" : "system:playback_")
            + std::to_string(index + 1);
    }
};

class FakeJackBackend : public JackBackend {
public:
    explicit FakeJackBackend(std::shared_ptr<FakeJackServer> server)
        : server_(std::move(server))
    {
    }

    bool LibraryLoaded() override { return server_->libraryPresent; }
    JackOpenResult Open(const std::string& serverName, const std::string& clientName,
        JackBackendEvents& events) override
    {
        Close();
        if (!server_->libraryPresent)
            return JackOpenResult::NoLibrary;
        if (!server_->serverRunning)
            return JackOpenResult::NoServer;
        ++server_->opens;
        server_->open = true;
        server_->openedServer = serverName;
        server_->openedClient = clientName;
        server_->events = &events;
        // As the real library does: the rate is reported while the client opens.
        events.SampleRateChanged(server_->rate);
        return JackOpenResult::Opened;
    }
    void Close() override
    {
        if (!server_->open)
            return;
        ++server_->closes;
        server_->open = false;
        server_->active = false;
        server_->events = nullptr;
        server_->inputs.clear();
        server_->outputs.clear();
        server_->connections.clear();
    }
    bool IsOpen() const override { return server_->open; }
    std::uint32_t SampleRate() const override { return server_->rate; }
    std::uint32_t BufferSize() const override { return server_->bufferSize; }
    std::vector<std::string> PhysicalPorts(JackPhysical which) const override
    {
        const bool capture = which == JackPhysical::Capture;
        std::vector<std::string> names;
        for (int i = 0; i < (capture ? server_->physicalCapture : server_->physicalPlayback); ++i)
            names.push_back(server_->PhysicalName(capture, i));
        return names;
    }
    std::uint32_t PhysicalLatency(JackPhysical which) const override
    {
        return which == JackPhysical::Capture ? server_->captureLatency : server_->playbackLatency;
    }
    std::string LibraryVersion() const override { return server_->version; }
    bool RegisterPorts(int inputs, int outputs) override
    {
        server_->inputs.assign(static_cast<std::size_t>(inputs), {});
        server_->outputs.assign(static_cast<std::size_t>(outputs), {});
        return true;
    }
    bool Activate() override
    {
        if (server_->activateFails)
            return false;
        server_->active = true;
        // As the real library does: the buffer size is reported on activation.
        server_->events->BufferSizeChanged(server_->bufferSize);
        return true;
    }
    bool ConnectInput(int index, const std::string& physicalPort) override
    {
        server_->connections.emplace_back(physicalPort, "in_" + std::to_string(index + 1));
        return true;
    }
    bool ConnectOutput(int index, const std::string& physicalPort) override
    {
        server_->connections.emplace_back("out_" + std::to_string(index + 1), physicalPort);
        return true;
    }
    const float* InputBuffer(int index, std::uint32_t) noexcept override
    {
        return server_->inputs[static_cast<std::size_t>(index)].data();
    }
    float* OutputBuffer(int index, std::uint32_t) noexcept override
    {
        return server_->outputs[static_cast<std::size_t>(index)].data();
    }

private:
    std::shared_ptr<FakeJackServer> server_;
};

} // namespace nd::test
