// The binding to the JACK client library, loaded by name at run time (never linked), so the
// program runs where JACK is absent: every function the program calls is looked up once, and a
// library that is missing or lacks one of them is refused as a whole. Once loaded it stays
// loaded for the life of the process (its threads and atexit handlers must not lose their code).
// Thread: loading on the GUI thread (may allocate, reads files); the functions are JACK's own
// and document their threads.
#pragma once

#include <jack/jack.h>
#include <jack/midiport.h>

#include <string>

namespace nd {

// The library's entry points, typed by the library's own header.
struct JackApi {
    decltype(&::jack_client_open) clientOpen = nullptr;
    decltype(&::jack_client_close) clientClose = nullptr;
    decltype(&::jack_get_client_name) getClientName = nullptr;
    decltype(&::jack_activate) activate = nullptr;
    decltype(&::jack_deactivate) deactivate = nullptr;
    decltype(&::jack_set_process_callback) setProcessCallback = nullptr;
    decltype(&::jack_set_buffer_size_callback) setBufferSizeCallback = nullptr;
    decltype(&::jack_set_sample_rate_callback) setSampleRateCallback = nullptr;
    decltype(&::jack_set_xrun_callback) setXrunCallback = nullptr;
    decltype(&::jack_on_info_shutdown) onInfoShutdown = nullptr;
    decltype(&::jack_get_sample_rate) getSampleRate = nullptr;
    decltype(&::jack_get_buffer_size) getBufferSize = nullptr;
    decltype(&::jack_port_register) portRegister = nullptr;
    decltype(&::jack_port_unregister) portUnregister = nullptr;
    decltype(&::jack_port_get_buffer) portGetBuffer = nullptr;
    decltype(&::jack_port_name) portName = nullptr;
    decltype(&::jack_get_ports) getPorts = nullptr;
    decltype(&::jack_port_by_name) portByName = nullptr;
    decltype(&::jack_port_get_latency_range) portGetLatencyRange = nullptr;
    decltype(&::jack_get_version_string) getVersionString = nullptr;
    decltype(&::jack_connect) connect = nullptr;
    decltype(&::jack_free) free = nullptr;
    decltype(&::jack_last_frame_time) lastFrameTime = nullptr;
    decltype(&::jack_set_error_function) setErrorFunction = nullptr;
    decltype(&::jack_set_info_function) setInfoFunction = nullptr;
    decltype(&::jack_midi_get_event_count) midiGetEventCount = nullptr;
    decltype(&::jack_midi_event_get) midiEventGet = nullptr;
    decltype(&::jack_midi_clear_buffer) midiClearBuffer = nullptr;
    decltype(&::jack_midi_event_write) midiEventWrite = nullptr;
};

// The file name the loader opens; "libjack.so.0" unless changed (tests name a missing one).
std::string JackLibraryName();
void SetJackLibraryName(const std::string& name);

// Loads the library unless it is loaded and answers its entry points; null when the library
// cannot be opened or lacks a function, with why (when given) saying which. The library's own
// error and info printing is silenced: the program reports failures in its own texts.
const JackApi* JackLoadLibrary(std::string* why = nullptr);

} // namespace nd
