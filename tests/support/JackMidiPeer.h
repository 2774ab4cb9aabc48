// A JACK MIDI client of the tests' own, standing for another program on the same server: it
// plays messages the test queues out of its port "out", keeps what arrives at its port "in" (with
// the steady-clock time of the period it arrived in), and may echo "in" to "out" in the same
// period. Closing it mid-play is how a test unplugs a port.
// Thread: construction, Send, Take and Close on the test thread; the callback on JACK's process
// thread (lock-free, no allocation).
#pragma once

#include "engine/SpscRing.h"
#include "platform/jack/JackLibrary.h"
#include "platform/jack/JackPeriodOrder.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace nd::test {

class JackMidiPeer {
public:
    // The longest message the peer carries.
    static constexpr std::size_t kMaxBytes = 4096;
    struct Message {
        std::uint32_t size = 0;
        std::int64_t steadyNs = 0; // when it was written to "out", or when its period began
        std::uint8_t bytes[kMaxBytes];
        std::vector<std::uint8_t> Bytes() const { return { bytes, bytes + size }; }
    };

    explicit JackMidiPeer(const std::string& clientName, bool echo = false)
        : echo_(echo)
    {
        api_ = JackLoadLibrary();
        if (!api_)
            return;
        jack_status_t status {};
        client_ = api_->clientOpen(clientName.c_str(), JackNoStartServer, &status, nullptr);
        if (!client_)
            return;
        in_ = api_->portRegister(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        out_ = api_->portRegister(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        name_ = api_->getClientName(client_);
        api_->setProcessCallback(client_, &OnProcess, this);
        if (!in_ || !out_ || api_->activate(client_) != 0)
            Close();
    }
    ~JackMidiPeer() { Close(); }
    JackMidiPeer(const JackMidiPeer&) = delete;
    JackMidiPeer& operator=(const JackMidiPeer&) = delete;

    bool IsOpen() const { return client_ != nullptr; }
    std::string OutPort() const { return name_ + ":out"; }
    std::string InPort() const { return name_ + ":in"; }

    // Queues a message for the next period; false when the queue is full or it is too long.
    bool Send(const std::vector<std::uint8_t>& bytes)
    {
        if (bytes.empty() || bytes.size() > kMaxBytes)
            return false;
        outgoing_.size = static_cast<std::uint32_t>(bytes.size());
        std::memcpy(outgoing_.bytes, bytes.data(), bytes.size());
        return toSend_.TryPush(outgoing_);
    }
    // The oldest message that arrived at "in", or (with sent) the oldest one written to "out".
    bool Take(Message& message) { return received_.TryPop(message); }
    bool TakeSent(Message& message) { return sent_.TryPop(message); }

    // Deactivates and closes the client: its ports go away.
    void Close()
    {
        if (client_)
            api_->clientClose(client_);
        client_ = nullptr;
    }

private:
    static std::int64_t NowNs()
    {
        return std::chrono::duration_cast<std::chrono::nanoseconds>(
            std::chrono::steady_clock::now().time_since_epoch())
            .count();
    }

    static int OnProcess(jack_nframes_t frames, void* arg)
    {
        JackPeriodBegins();
        static_cast<JackMidiPeer*>(arg)->Process(frames);
        JackPeriodEnds();
        return 0;
    }

    void Process(jack_nframes_t frames)
    {
        const std::int64_t now = NowNs();
        void* out = api_->portGetBuffer(out_, frames);
        api_->midiClearBuffer(out);
        {
            // What arrives was written by the sender's process thread, which may be RtMidi's.
            const JackUnseenScope<JackUnseenAccess::Reads> unseen;
            void* in = api_->portGetBuffer(in_, frames);
            const std::uint32_t count = api_->midiGetEventCount(in);
            for (std::uint32_t i = 0; i < count; ++i) {
                jack_midi_event_t event;
                if (api_->midiEventGet(&event, in, i) != 0)
                    continue;
                const std::size_t size = std::min(event.size, kMaxBytes);
                arrived_.size = static_cast<std::uint32_t>(size);
                arrived_.steadyNs = now;
                std::memcpy(arrived_.bytes, event.buffer, size);
                received_.TryPush(arrived_);
                if (echo_)
                    api_->midiEventWrite(out, 0, event.buffer, event.size);
            }
        }
        while (toSend_.TryPop(playing_)) {
            playing_.steadyNs = NowNs();
            if (api_->midiEventWrite(out, 0, playing_.bytes, playing_.size) == 0)
                sent_.TryPush(playing_);
        }
    }

    const bool echo_;
    const JackApi* api_ = nullptr;
    jack_client_t* client_ = nullptr;
    jack_port_t* in_ = nullptr;
    jack_port_t* out_ = nullptr;
    std::string name_;
    Message outgoing_; // test thread's scratch
    Message arrived_; // process thread's scratch
    Message playing_; // process thread's scratch
    SpscRing<Message> toSend_ { 256 };
    SpscRing<Message> received_ { 256 };
    SpscRing<Message> sent_ { 256 };
};

} // namespace nd::test
