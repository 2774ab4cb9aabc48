// The constants that tell the three bridge plug-ins apart, and those they share. One source
// builds all three; each library is compiled with the name of its variant.
// Thread: any; constants only.
#pragma once

#include <cstdint>
#include <string_view>

namespace nd {

struct PluginVariant {
    std::string_view effectName; // also the product name
    std::string_view uniqueId; // four characters, packed big-endian for the host
    int32_t numInputs;
    int32_t numOutputs;
    bool isSynth; // instrument; otherwise an effect
};

inline constexpr std::string_view kPluginVendorName = "kolu </tarvinex>";
inline constexpr std::string_view kPluginOutputPrefix = "nbl";
inline constexpr std::string_view kPluginBridgeBaseName = "NimbuloBridge";

inline constexpr PluginVariant kNimbuloSynth { "nblSynth3D", "zNS3", 2, 2, true };
inline constexpr PluginVariant kNimbuloSynth3D { "nblSynth", "zmNS", 2, 10, true };
inline constexpr PluginVariant kNimbuloFilter3D { "nblFilter3D", "zNF3", 2, 10, false };

} // namespace nd
