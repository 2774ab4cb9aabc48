// What a VST 2 plug-in tells its host about itself besides the effect record: the properties of
// an input or output pin, the editor's rectangle, its category and the sizes of the name buffers
// a host passes.
// Thread: any; plain data.
#pragma once

#include <cstddef>
#include <cstdint>

namespace nd::vst2 {

inline constexpr std::size_t kMaxEffectNameLen = 32;
inline constexpr std::size_t kMaxVendorStrLen = 64;
inline constexpr std::size_t kMaxProductStrLen = 64;
inline constexpr std::size_t kMaxLabelLen = 64;
inline constexpr std::size_t kMaxShortLabelLen = 8;

enum PinFlags : int32_t {
    kPinIsActive = 1 << 0,
    kPinIsStereo = 1 << 1, // this pin and the next one form a stereo pair
    kPinUseSpeaker = 1 << 2,
};

struct VstPinProperties {
    char label[kMaxLabelLen];
    int32_t flags;
    int32_t arrangementType;
    char shortLabel[kMaxShortLabelLen];
    char future[48];
};

// The editor's rectangle, in pixels.
struct ERect {
    int16_t top;
    int16_t left;
    int16_t bottom;
    int16_t right;
};

enum class PlugCategory : int32_t {
    Unknown = 0,
    Effect = 1,
    Synth = 2,
    Analysis = 3,
    Mastering = 4,
    Spacializer = 5,
    RoomFx = 6,
    SurroundFx = 7,
    Restoration = 8,
    OfflineProcess = 9,
    Shell = 10,
    Generator = 11,
};

static_assert(offsetof(VstPinProperties, flags) == 64);
static_assert(offsetof(VstPinProperties, shortLabel) == 72);
static_assert(sizeof(VstPinProperties) == 128);
static_assert(sizeof(ERect) == 8);

} // namespace nd::vst2
