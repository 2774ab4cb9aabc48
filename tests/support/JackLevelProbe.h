// A JACK audio client of the tests' own that listens to another client's output port and keeps
// the level of every period, so a test can follow what a program plays over time.
// Thread: construction, Connect and the readers on the test thread; the callback on JACK's
// process thread (lock-free, no allocation).
#pragma once

#include "engine/SpscRing.h"
#include "platform/jack/JackLibrary.h"
#include "platform/jack/JackPeriodOrder.h"

#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

namespace nd::test {

class JackLevelProbe {
public:
    explicit JackLevelProbe(const std::string& clientName)
    {
        api_ = JackLoadLibrary();
        if (!api_)
            return;
        jack_status_t status {};
        client_ = api_->clientOpen(clientName.c_str(), JackNoStartServer, &status, nullptr);
        if (!client_)
            return;
        in_ = api_->portRegister(client_, "in", JACK_DEFAULT_AUDIO_TYPE, JackPortIsInput, 0);
        api_->setProcessCallback(client_, &OnProcess, this);
        if (!in_ || api_->activate(client_) != 0) {
            api_->clientClose(client_);
            client_ = nullptr;
        }
    }
    ~JackLevelProbe()
    {
        if (client_)
            api_->clientClose(client_);
    }
    JackLevelProbe(const JackLevelProbe&) = delete;
    JackLevelProbe& operator=(const JackLevelProbe&) = delete;

    bool IsOpen() const { return client_ != nullptr; }

    // Connects the first output port whose full name matches the regular expression; false when
    // there is none.
    bool Connect(const std::string& outputPattern)
    {
        const char** ports = api_->getPorts(
            client_, outputPattern.c_str(), JACK_DEFAULT_AUDIO_TYPE, JackPortIsOutput);
        if (!ports)
            return false;
        const bool connected
            = ports[0] && api_->connect(client_, ports[0], api_->portName(in_)) == 0;
        api_->free(ports);
        return connected;
    }

    // The RMS level in dB (full scale 1.0) of what arrives over the next span; -200 for silence.
    double LevelDb(std::chrono::milliseconds span)
    {
        float ms = 0;
        while (levels_.TryPop(ms)) { } // what came before
        std::this_thread::sleep_for(span);
        double sum = 0;
        int periods = 0;
        while (levels_.TryPop(ms)) {
            sum += ms;
            ++periods;
        }
        const double meanSquare = periods ? sum / periods : 0.0;
        return meanSquare > 0 ? 10 * std::log10(meanSquare) : -200.0;
    }

private:
    static int OnProcess(jack_nframes_t frames, void* arg)
    {
        JackPeriodBegins();
        auto* self = static_cast<JackLevelProbe*>(arg);
        const auto* samples
            = static_cast<const float*>(self->api_->portGetBuffer(self->in_, frames));
        double sum = 0;
        for (jack_nframes_t i = 0; i < frames; ++i)
            sum += double(samples[i]) * samples[i];
        self->levels_.TryPush(frames ? static_cast<float>(sum / frames) : 0.0f);
        JackPeriodEnds();
        return 0;
    }

    const JackApi* api_ = nullptr;
    jack_client_t* client_ = nullptr;
    jack_port_t* in_ = nullptr;
    SpscRing<float> levels_ { 4096 }; // mean square per period
};

} // namespace nd::test
