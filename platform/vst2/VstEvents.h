// The event records that carry MIDI between a VST 2 host and a plug-in: the generic event, the
// MIDI event and the list that hands a batch of them over in one call.
// Thread: any; plain data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nd::vst2 {

inline constexpr int32_t kVstMidiType = 1;
inline constexpr int32_t kVstSysExType = 6;
inline constexpr int32_t kMidiEventIsRealtime = 1 << 0;

// What every event starts with; byteSize counts the bytes after the first two fields.
struct VstEvent {
    int32_t type;
    int32_t byteSize;
    int32_t deltaFrames; // offset into the current block
    int32_t flags;
    char data[16];
};

struct VstMidiEvent {
    int32_t type; // kVstMidiType
    int32_t byteSize; // 24
    int32_t deltaFrames;
    int32_t flags;
    int32_t noteLength;
    int32_t noteOffset;
    unsigned char midiData[4]; // status, data 1, data 2, unused
    char detune;
    unsigned char noteOffVelocity;
    char reserved1;
    char reserved2;
};

// The list is declared with two pointers; hosts allocate as many as numEvents needs.
struct VstEvents {
    int32_t numEvents;
    intptr_t reserved;
    VstEvent* events[2];
};

inline constexpr int32_t kMidiEventByteSize = sizeof(VstMidiEvent) - 2 * sizeof(int32_t);

static_assert(sizeof(VstEvent) == 32);
static_assert(sizeof(VstMidiEvent) == 32);
static_assert(offsetof(VstMidiEvent, midiData) == 24);
static_assert(kMidiEventByteSize == 24);
static_assert(offsetof(VstEvents, reserved) == 8);
static_assert(offsetof(VstEvents, events) == 16);
static_assert(sizeof(VstEvents) == 32);

} // namespace nd::vst2
