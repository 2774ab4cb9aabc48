// The effect record a VST 2 plug-in hands to its host, the entry and callback signatures, the
// record's flag bits and the four-character codes, laid out as the interface fixes them for
// x86-64 Linux (checked below field by field).
// Thread: any; plain data, no operations of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace nd::vst2 {

struct AEffect;

// Every call between host and plug-in goes through one of these, in the platform's C calling
// convention.
using HostCallback = intptr_t (*)(
    AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
using DispatcherProc = intptr_t (*)(
    AEffect* effect, int32_t opcode, int32_t index, intptr_t value, void* ptr, float opt);
using ProcessProc = void (*)(AEffect* effect, float** inputs, float** outputs, int32_t frames);
using ProcessDoubleProc
    = void (*)(AEffect* effect, double** inputs, double** outputs, int32_t frames);
using SetParameterProc = void (*)(AEffect* effect, int32_t index, float value);
using GetParameterProc = float (*)(AEffect* effect, int32_t index);

// The library entry ("VSTPluginMain", and "main" for older hosts).
using EntryProc = AEffect* (*)(HostCallback host);

// Four characters packed big-endian: the first character in the highest byte.
constexpr int32_t FourCharCode(std::string_view chars) noexcept
{
    uint32_t code = 0;
    for (std::size_t i = 0; i < 4; ++i)
        code = (code << 8) | (i < chars.size() ? static_cast<unsigned char>(chars[i]) : 0u);
    return static_cast<int32_t>(code);
}

inline constexpr int32_t kEffectMagic = FourCharCode("VstP");
// The interface version a host or plug-in of the 2.4 generation reports.
inline constexpr int32_t kInterfaceVersion = 2400;

enum EffectFlags : int32_t {
    kFlagHasEditor = 1 << 0,
    kFlagHasVu = 1 << 2, // long obsolete; kept so it can be cleared on purpose
    kFlagCanMono = 1 << 3,
    kFlagCanReplacing = 1 << 4,
    kFlagProgramChunks = 1 << 5,
    kFlagIsSynth = 1 << 8,
    kFlagNoSoundInStop = 1 << 9,
    kFlagCanDoubleReplacing = 1 << 12,
};

struct AEffect {
    int32_t magic;
    DispatcherProc dispatcher;
    ProcessProc process; // the old accumulating call: adds into the outputs
    SetParameterProc setParameter;
    GetParameterProc getParameter;
    int32_t numPrograms;
    int32_t numParams;
    int32_t numInputs;
    int32_t numOutputs;
    int32_t flags;
    intptr_t resvd1;
    intptr_t resvd2;
    int32_t initialDelay;
    int32_t realQualities;
    int32_t offQualities;
    float ioRatio;
    void* object; // the plug-in's own
    void* user; // the host's own
    int32_t uniqueID;
    int32_t version;
    ProcessProc processReplacing;
    ProcessDoubleProc processDoubleReplacing;
    char future[56];
};

static_assert(sizeof(void*) == 8, "these definitions are laid out for x86-64");
static_assert(offsetof(AEffect, magic) == 0);
static_assert(offsetof(AEffect, dispatcher) == 8);
static_assert(offsetof(AEffect, process) == 16);
static_assert(offsetof(AEffect, setParameter) == 24);
static_assert(offsetof(AEffect, getParameter) == 32);
static_assert(offsetof(AEffect, numPrograms) == 40);
static_assert(offsetof(AEffect, numParams) == 44);
static_assert(offsetof(AEffect, numInputs) == 48);
static_assert(offsetof(AEffect, numOutputs) == 52);
static_assert(offsetof(AEffect, flags) == 56);
static_assert(offsetof(AEffect, resvd1) == 64);
static_assert(offsetof(AEffect, resvd2) == 72);
static_assert(offsetof(AEffect, initialDelay) == 80);
static_assert(offsetof(AEffect, ioRatio) == 92);
static_assert(offsetof(AEffect, object) == 96);
static_assert(offsetof(AEffect, user) == 104);
static_assert(offsetof(AEffect, uniqueID) == 112);
static_assert(offsetof(AEffect, version) == 116);
static_assert(offsetof(AEffect, processReplacing) == 120);
static_assert(offsetof(AEffect, processDoubleReplacing) == 128);
static_assert(offsetof(AEffect, future) == 136);
static_assert(sizeof(AEffect) == 192);
static_assert(kEffectMagic == 0x56737450);

} // namespace nd::vst2
