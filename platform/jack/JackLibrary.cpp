/*
 * Loads the JACK client library by its current file name under one mutex, looks up every entry
 * point into a JackApi, and keeps each loaded table in a list for the life of the process, so
 * later calls answer the same pointer. A library that fails to open or lacks a function is closed
 * again and cached nowhere, so the next call tries anew. The name may change between calls; a
 * table loaded under an earlier name stays valid and is answered again if that name comes back.
 */
#include "platform/jack/JackLibrary.h"

#include "support/DynamicSymbol.h"

#include <dlfcn.h>
#include <list>
#include <mutex>

namespace nd {
namespace {

    // The one mutex guards both the name and the loaded list; JackLibraryName, SetJackLibraryName
    // and JackLoadLibrary each take it before touching either.
    struct LoaderState {
        std::mutex mutex;
        std::string name = "libjack.so.0";
        // Every library loaded so far, by file name; a list keeps the answered pointers valid.
        std::list<std::pair<std::string, JackApi>> loaded;
    };

    LoaderState& State()
    {
        // A function-local static is built on first use, so any caller at any time finds the same
        // state without depending on the order of static initialisation.
        static LoaderState state;
        return state;
    }

    // Adds the library's label to ResolveSymbol's failure text.
    template <class F> bool Resolve(void* handle, const char* symbol, F& function, std::string& why)
    {
        return ResolveSymbol(handle, symbol, function, why, "the JACK library");
    }

    bool ResolveAll(void* h, JackApi& api, std::string& why)
    {
        // Every lookup runs, so why names the first missing function.
        bool ok = Resolve(h, "jack_client_open", api.clientOpen, why);
        ok &= Resolve(h, "jack_client_close", api.clientClose, why);
        ok &= Resolve(h, "jack_get_client_name", api.getClientName, why);
        ok &= Resolve(h, "jack_activate", api.activate, why);
        ok &= Resolve(h, "jack_deactivate", api.deactivate, why);
        ok &= Resolve(h, "jack_set_process_callback", api.setProcessCallback, why);
        ok &= Resolve(h, "jack_set_buffer_size_callback", api.setBufferSizeCallback, why);
        ok &= Resolve(h, "jack_set_sample_rate_callback", api.setSampleRateCallback, why);
        ok &= Resolve(h, "jack_set_xrun_callback", api.setXrunCallback, why);
        ok &= Resolve(h, "jack_on_info_shutdown", api.onInfoShutdown, why);
        ok &= Resolve(h, "jack_get_sample_rate", api.getSampleRate, why);
        ok &= Resolve(h, "jack_get_buffer_size", api.getBufferSize, why);
        ok &= Resolve(h, "jack_port_register", api.portRegister, why);
        ok &= Resolve(h, "jack_port_unregister", api.portUnregister, why);
        ok &= Resolve(h, "jack_port_get_buffer", api.portGetBuffer, why);
        ok &= Resolve(h, "jack_port_name", api.portName, why);
        ok &= Resolve(h, "jack_get_ports", api.getPorts, why);
        ok &= Resolve(h, "jack_port_by_name", api.portByName, why);
        ok &= Resolve(h, "jack_port_get_latency_range", api.portGetLatencyRange, why);
        ok &= Resolve(h, "jack_get_version_string", api.getVersionString, why);
        ok &= Resolve(h, "jack_connect", api.connect, why);
        ok &= Resolve(h, "jack_free", api.free, why);
        ok &= Resolve(h, "jack_last_frame_time", api.lastFrameTime, why);
        ok &= Resolve(h, "jack_set_error_function", api.setErrorFunction, why);
        ok &= Resolve(h, "jack_set_info_function", api.setInfoFunction, why);
        ok &= Resolve(h, "jack_midi_get_event_count", api.midiGetEventCount, why);
        ok &= Resolve(h, "jack_midi_event_get", api.midiEventGet, why);
        ok &= Resolve(h, "jack_midi_clear_buffer", api.midiClearBuffer, why);
        ok &= Resolve(h, "jack_midi_event_write", api.midiEventWrite, why);
        return ok;
    }

    // Takes the library's error and info text and drops it.
    void Quiet(const char*) { }

} // namespace

std::string JackLibraryName()
{
    std::lock_guard lock(State().mutex);
    return State().name;
}

void SetJackLibraryName(const std::string& name)
{
    std::lock_guard lock(State().mutex);
    State().name = name;
}

// A file name loaded before answers its cached table without a second dlopen; for example, after a
// test sets a missing name and fails, setting the default name back finds the first table again.
const JackApi* JackLoadLibrary(std::string* why)
{
    LoaderState& state = State();
    std::lock_guard lock(state.mutex);
    for (const auto& [name, api] : state.loaded)
        if (name == state.name)
            return &api;
    // RTLD_NOW binds all of the library's own symbols at open, so a broken library fails here
    // rather than inside a later call; RTLD_LOCAL keeps its symbols out of the global namespace.
    void* handle = ::dlopen(state.name.c_str(), RTLD_NOW | RTLD_LOCAL);
    std::string reason;
    if (!handle) {
        // dlerror can answer null, so a text is built from the name instead.
        const char* text = ::dlerror();
        reason = text ? text : state.name + ": cannot be loaded";
    } else {
        JackApi api;
        if (ResolveAll(handle, api, reason)) {
            // The silencing is set once per file, on its first load.
            api.setErrorFunction(&Quiet);
            api.setInfoFunction(&Quiet);
            // A list never moves its elements on emplace_back, so pointers handed out earlier stay
            // valid; the handle is never closed.
            return &state.loaded.emplace_back(state.name, api).second;
        }
        ::dlclose(handle);
    }
    // why is written only on failure; a successful load leaves it as the caller gave it.
    if (why)
        *why = reason;
    return nullptr;
}

} // namespace nd
