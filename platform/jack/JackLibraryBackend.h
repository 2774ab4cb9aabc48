// JackLibraryBackend: the JackBackend of the real JACK client library, loaded at run time.
// Thread: as JackBackend; the library's callbacks are forwarded to JackBackendEvents on JACK's
// threads.
#pragma once

#include "platform/jack/JackBackend.h"
#include "platform/jack/JackCallbackGate.h"
#include "platform/jack/JackLibrary.h"

#include <atomic>

namespace nd {

class JackLibraryBackend : public JackBackend {
public:
    JackLibraryBackend() = default;
    ~JackLibraryBackend() override;
    JackLibraryBackend(const JackLibraryBackend&) = delete;
    JackLibraryBackend& operator=(const JackLibraryBackend&) = delete;

    bool LibraryLoaded() override;
    JackOpenResult Open(const std::string& serverName, const std::string& clientName,
        JackBackendEvents& events) override;
    void Close() override;
    bool IsOpen() const override { return client_ != nullptr; }
    std::uint32_t SampleRate() const override;
    std::uint32_t BufferSize() const override;
    std::vector<std::string> PhysicalPorts(JackPhysical which) const override;
    std::uint32_t PhysicalLatency(JackPhysical which) const override;
    std::string LibraryVersion() const override;
    bool RegisterPorts(int inputs, int outputs) override;
    bool Activate() override;
    bool ConnectInput(int index, const std::string& physicalPort) override;
    bool ConnectOutput(int index, const std::string& physicalPort) override;
    const float* InputBuffer(int index, std::uint32_t frames) noexcept override;
    float* OutputBuffer(int index, std::uint32_t frames) noexcept override;

private:
    static int OnProcess(jack_nframes_t frames, void* self);
    static int OnBufferSize(jack_nframes_t frames, void* self);
    static int OnSampleRate(jack_nframes_t rate, void* self);
    static int OnXrun(void* self);
    static void OnShutdown(jack_status_t, const char*, void* self);
    // Set before any callback is registered, so callbacks always find it.
    JackBackendEvents& Events() const { return *events_.load(std::memory_order_acquire); }

    const JackApi* api_ = nullptr;
    jack_client_t* client_ = nullptr;
    // Read by the library's threads, some of which exist from the moment the client opens.
    std::atomic<JackBackendEvents*> events_ { nullptr };
    std::vector<jack_port_t*> inputs_;
    std::vector<jack_port_t*> outputs_;
    bool active_ = false;
    std::atomic<bool> shutDown_ { false };
    JackCallbackGate gate_;
};

} // namespace nd
