// A small JACK client of the tests' own: it listens to what reaches the system playback ports by
// connecting its inputs to the same sources, and counts the frames JACK has run. libjack is
// loaded with dlopen, so the tests build and skip where JACK is absent.
// Thread: Open/Close on the test thread; the process callback on JACK's thread.
#pragma once

#include <dlfcn.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <string>
#include <vector>

namespace nd::test {

class JackTap {
public:
    static constexpr int kChannels = 2;

    ~JackTap() { Close(); }

    // Connects as clientName to the running default server; false (with why) when it cannot.
    bool Open(const std::string& clientName, std::size_t framesToKeep, std::string& why)
    {
        lib_ = dlopen("libjack.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!lib_) {
            why = "libjack.so.0 not found";
            return false;
        }
        if (!Resolve()) {
            why = "libjack lacks a function";
            return false;
        }
        int status = 0;
        client_ = clientOpen_(clientName.c_str(), 1 /* JackNoStartServer */, &status);
        if (!client_) {
            why = "no JACK server is running";
            return false;
        }
        for (int c = 0; c < kChannels; ++c) {
            kept_[c].assign(framesToKeep, 0.0f);
            ports_[c] = portRegister_(client_, ("in_" + std::to_string(c + 1)).c_str(),
                "32 bit float mono audio", 1 /* JackPortIsInput */, 0);
        }
        setProcess_(client_, &JackTap::Process, this);
        if (activate_(client_) != 0) {
            why = "cannot activate the JACK client";
            return false;
        }
        rate_ = getSampleRate_(client_);
        return true;
    }

    // Connects input c to the sources feeding system:playback_(c+1) whose port names contain
    // only (tests running at the same time play there too); returns how many sources are
    // connected now (also those connected before).
    int FollowPlayback(const std::string& only)
    {
        int connected = 0;
        for (int c = 0; c < kChannels; ++c) {
            const std::string target = "system:playback_" + std::to_string(c + 1);
            void* port = portByName_(client_, target.c_str());
            if (!port)
                continue;
            const char** sources = portGetAllConnections_(client_, port);
            for (const char** s = sources; s && *s; ++s) {
                if (std::string(*s).find(only) == std::string::npos)
                    continue;
                const int r = connect_(client_, *s, portName_(ports_[c]));
                if (r == 0 || r == EEXIST)
                    ++connected;
            }
            if (sources)
                free_(sources);
        }
        return connected;
    }

    // Starts keeping frames from the next cycle on.
    void Record() { recording_.store(true); }
    std::size_t KeptFrames() const { return keptFrames_.load(); }
    std::vector<float> Kept(int c) const
    {
        return std::vector<float>(kept_[c].begin(), kept_[c].begin() + KeptFrames());
    }
    std::int64_t FramesRun() const { return framesRun_.load(); }
    int Rate() const { return static_cast<int>(rate_); }

    void Close()
    {
        if (client_) {
            close_(client_);
            client_ = nullptr;
        }
        if (lib_) {
            dlclose(lib_);
            lib_ = nullptr;
        }
    }

private:
    static int Process(std::uint32_t frames, void* arg)
    {
        auto* self = static_cast<JackTap*>(arg);
        self->framesRun_.fetch_add(frames);
        if (!self->recording_.load())
            return 0;
        const std::size_t at = self->keptFrames_.load();
        const std::size_t n = std::min<std::size_t>(frames, self->kept_[0].size() - at);
        for (int c = 0; c < kChannels; ++c) {
            const auto* in
                = static_cast<const float*>(self->portGetBuffer_(self->ports_[c], frames));
            for (std::size_t i = 0; i < n; ++i)
                self->kept_[c][at + i] = in[i];
        }
        self->keptFrames_.store(at + n);
        return 0;
    }

    template <class F> bool Load(F& f, const char* name)
    {
        f = reinterpret_cast<F>(dlsym(lib_, name));
        return f != nullptr;
    }
    bool Resolve()
    {
        return Load(clientOpen_, "jack_client_open") && Load(close_, "jack_client_close")
            && Load(portRegister_, "jack_port_register")
            && Load(setProcess_, "jack_set_process_callback") && Load(activate_, "jack_activate")
            && Load(portByName_, "jack_port_by_name")
            && Load(portGetAllConnections_, "jack_port_get_all_connections")
            && Load(connect_, "jack_connect") && Load(portName_, "jack_port_name")
            && Load(free_, "jack_free") && Load(portGetBuffer_, "jack_port_get_buffer")
            && Load(getSampleRate_, "jack_get_sample_rate");
    }

    void* lib_ = nullptr;
    void* client_ = nullptr;
    void* ports_[kChannels] {};
    std::vector<float> kept_[kChannels];
    std::atomic<std::size_t> keptFrames_ { 0 };
    std::atomic<bool> recording_ { false };
    std::atomic<std::int64_t> framesRun_ { 0 };
    std::uint32_t rate_ = 0;

    void* (*clientOpen_)(const char*, int, int*, ...) = nullptr;
    int (*close_)(void*) = nullptr;
    void* (*portRegister_)(void*, const char*, const char*, unsigned long, unsigned long) = nullptr;
    int (*setProcess_)(void*, int (*)(std::uint32_t, void*), void*) = nullptr;
    int (*activate_)(void*) = nullptr;
    void* (*portByName_)(void*, const char*) = nullptr;
    const char** (*portGetAllConnections_)(void*, void*) = nullptr;
    int (*connect_)(void*, const char*, const char*) = nullptr;
    const char* (*portName_)(void*) = nullptr;
    void (*free_)(void*) = nullptr;
    void* (*portGetBuffer_)(void*, std::uint32_t) = nullptr;
    std::uint32_t (*getSampleRate_)(void*) = nullptr;
};

} // namespace nd::test
