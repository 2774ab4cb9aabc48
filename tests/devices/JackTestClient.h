// A small JACK client of the tests' own: it listens to other clients' output ports and keeps
// what arrives, and with each period notes the server's frame time and a counter of the device
// under test, so tests can compare the device's periods with the server's clock. It can also
// stall its process callback once, to make the server report an xrun.
// Thread: construction, Connect and the readers on the test thread; the callback on JACK's
// process thread (lock-free, no allocation).
#pragma once

#include "engine/SpscRing.h"
#include "platform/jack/JackLibrary.h"
#include "platform/jack/JackPeriodOrder.h"

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace nd::test {

class JackTestClient {
public:
    struct Tick {
        std::uint32_t frameTime; // the server's frame time at the start of the period
        std::uint64_t counter; // what the counter read then
    };

    // Opens a client on the server (empty: the default one) with inputs "in_1" ...; IsOpen()
    // tells whether the server answered.
    JackTestClient(const std::string& serverName, const std::string& clientName, int inputs)
    {
        api_ = JackLoadLibrary();
        if (!api_)
            return;
        jack_status_t status {};
        const auto options = static_cast<jack_options_t>(
            JackNoStartServer | (serverName.empty() ? 0 : JackServerName));
        client_ = api_->clientOpen(clientName.c_str(), options, &status, serverName.c_str());
        if (!client_)
            return;
        for (int i = 0; i < inputs; ++i) {
            const std::string name = "in_" + std::to_string(i + 1);
            ports_.push_back(api_->portRegister(
                client_, name.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0));
            rings_.push_back(std::make_unique<SpscRing<float>>(1 << 17));
        }
    }
    ~JackTestClient()
    {
        if (client_)
            api_->clientClose(client_);
    }
    JackTestClient(const JackTestClient&) = delete;
    JackTestClient& operator=(const JackTestClient&) = delete;

    bool IsOpen() const { return client_ != nullptr; }
    std::uint32_t SampleRate() const { return api_->getSampleRate(client_); }
    std::uint32_t BufferSize() const { return api_->getBufferSize(client_); }
    std::string Name() const { return api_->getClientName(client_); }

    // Set before Start: read once per period on the process thread.
    std::function<std::uint64_t()> counter;

    bool Start()
    {
        api_->setProcessCallback(client_, &OnProcess, this);
        return api_->activate(client_) == 0;
    }
    // Connects source (a full port name) to input index.
    bool Connect(const std::string& source, int index)
    {
        return api_->connect(
                   client_, source.c_str(), api_->portName(ports_[static_cast<std::size_t>(index)]))
            == 0;
    }
    void StallOnce(std::chrono::milliseconds length)
    {
        stallMs_.store(static_cast<int>(length.count()));
    }

    // Waits until frames samples arrived on every input (false after timeout) and hands them
    // over.
    bool Collect(std::size_t frames, std::vector<std::vector<float>>& samples,
        std::chrono::seconds timeout = std::chrono::seconds(10))
    {
        samples.assign(rings_.size(), {});
        const auto deadline = std::chrono::steady_clock::now() + timeout;
        for (std::size_t p = 0; p < rings_.size(); ++p) {
            samples[p].resize(frames);
            std::size_t got = 0;
            while (got < frames) {
                got += rings_[p]->Read(std::span<float>(samples[p]).subspan(got));
                if (got < frames) {
                    if (std::chrono::steady_clock::now() > deadline)
                        return false;
                    std::this_thread::sleep_for(std::chrono::milliseconds(2));
                }
            }
        }
        return true;
    }
    SpscRing<Tick>& Ticks() { return ticks_; }

private:
    static int OnProcess(jack_nframes_t frames, void* arg)
    {
        auto* self = static_cast<JackTestClient*>(arg);
        JackPeriodBegins();
        for (std::size_t p = 0; p < self->ports_.size(); ++p) {
            const auto* in
                = static_cast<const float*>(self->api_->portGetBuffer(self->ports_[p], frames));
            self->rings_[p]->Write(std::span<const float>(in, frames));
        }
        if (self->counter)
            self->ticks_.TryPush({ self->api_->lastFrameTime(self->client_), self->counter() });
        // The period's work is done before a stall: the server moves on meanwhile.
        JackPeriodEnds();
        if (const int ms = self->stallMs_.exchange(0))
            std::this_thread::sleep_for(std::chrono::milliseconds(ms));
        return 0;
    }

    const JackApi* api_ = nullptr;
    jack_client_t* client_ = nullptr;
    std::vector<jack_port_t*> ports_;
    std::vector<std::unique_ptr<SpscRing<float>>> rings_;
    SpscRing<Tick> ticks_ { 4096 };
    std::atomic<int> stallMs_ { 0 };
};

} // namespace nd::test
