// JackBackend: what the ASIO-style device needs of a JACK client, as a small interface, so the
// device logic runs against the real library or against a test double. JackBackendEvents is how
// the client's callbacks reach the device.
// Thread: Open, Close, ports, Activate and Connect on the GUI thread (may allocate, may block);
// InputBuffer and OutputBuffer on the process thread inside Process (lock-free, no allocation).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nd {

class JackBackendEvents {
public:
    virtual ~JackBackendEvents() = default;
    // One server period: read the inputs, write the outputs (process thread, real time).
    virtual void Process(std::uint32_t frames) noexcept = 0;
    // The server's notifications (JACK's notification thread, never the process thread).
    virtual void BufferSizeChanged(std::uint32_t frames) noexcept = 0;
    virtual void SampleRateChanged(std::uint32_t rate) noexcept = 0;
    virtual void Xrun() noexcept = 0;
    // The server went away or threw the client out; the client is dead but still to be closed.
    virtual void ServerShutdown() noexcept = 0;
};

enum class JackOpenResult { Opened, NoLibrary, NoServer };

// Which physical ports: the capture ports feed the client's inputs, the playback ports take its
// outputs.
enum class JackPhysical { Capture, Playback };

class JackBackend {
public:
    virtual ~JackBackend() = default;
    // Whether the client library can be used (loads it when needed).
    virtual bool LibraryLoaded() = 0;
    // Opens a client on the server (empty: the default server) without starting a server.
    virtual JackOpenResult Open(
        const std::string& serverName, const std::string& clientName, JackBackendEvents& events)
        = 0;
    // Deactivates and closes an open client, also after the server shut down; no callback runs
    // once it returns.
    virtual void Close() = 0;
    virtual bool IsOpen() const = 0;
    virtual std::uint32_t SampleRate() const = 0;
    virtual std::uint32_t BufferSize() const = 0;
    // Full names of the server's physical audio ports, in the server's order.
    virtual std::vector<std::string> PhysicalPorts(JackPhysical which) const = 0;
    // The most frames the server reports between its physical ports of that kind and the
    // outside world (the first port's latency range); 0 without ports.
    virtual std::uint32_t PhysicalLatency(JackPhysical which) const = 0;
    // The client library's version, e.g. "1.9.21"; empty when the library does not say.
    virtual std::string LibraryVersion() const = 0;
    // Registers inputs "in_1" ... and outputs "out_1" ...; false when the server refuses one.
    virtual bool RegisterPorts(int inputs, int outputs) = 0;
    virtual bool Activate() = 0;
    // Connects a physical capture port to input index, or output index to a physical playback
    // port (after Activate).
    virtual bool ConnectInput(int index, const std::string& physicalPort) = 0;
    virtual bool ConnectOutput(int index, const std::string& physicalPort) = 0;

    // Process thread, inside Process: the period's sample buffers of a registered port.
    virtual const float* InputBuffer(int index, std::uint32_t frames) noexcept = 0;
    virtual float* OutputBuffer(int index, std::uint32_t frames) noexcept = 0;
};

} // namespace nd
