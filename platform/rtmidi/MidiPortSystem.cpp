/*
 * Holds the process-wide choice of how port systems are made and which back end is preferred. The
 * factory sits behind a mutex and is copied out before it is called, so the factory's own work
 * never runs under the lock. With no factory set, RtMidi systems are made.
 */
#include "platform/rtmidi/MidiPortSystem.h"

#include "platform/rtmidi/RtMidiPortSystem.h"

#include <atomic>
#include <mutex>

namespace nd {

namespace midiportsystem {

    struct FactoryState {
        std::mutex mutex;
        MidiPortSystemFactory factory;
    };

    FactoryState& Factory()
    {
        // A function-local static is built on first use, and its initialization is thread-safe.
        static FactoryState state;
        return state;
    }

    std::atomic<MidiApi> preferredApi { MidiApi::AlsaSequencer };

} // namespace midiportsystem

std::unique_ptr<MidiPortSystem> CreateMidiPortSystem(MidiApi api)
{
    MidiPortSystemFactory factory;
    {
        std::lock_guard lock(midiportsystem::Factory().mutex);
        factory = midiportsystem::Factory().factory;
    }
    // An empty std::function counts as no factory, which is how setting nullptr brings back
    // RtMidi.
    return factory ? factory(api) : CreateRtMidiPortSystem(api);
}

void SetMidiPortSystemFactory(MidiPortSystemFactory factory)
{
    std::lock_guard lock(midiportsystem::Factory().mutex);
    midiportsystem::Factory().factory = std::move(factory);
}

// Relaxed ordering is enough because the value is read on its own and orders no other data.
MidiApi PreferredMidiApi() { return midiportsystem::preferredApi.load(std::memory_order_relaxed); }

void SetPreferredMidiApi(MidiApi api)
{
    midiportsystem::preferredApi.store(api, std::memory_order_relaxed);
}

const char* MidiApiName(MidiApi api)
{
    return api == MidiApi::JackMidi ? "JACK MIDI" : "ALSA sequencer";
}

} // namespace nd
