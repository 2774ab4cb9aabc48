// What the MP3 encoder set-up dialog shows and stores, without widgets: the encoder library's
// version line, the bitrate and quality lists, the "Default" settings and storing into the
// recorder node.
// Thread: GUI; may allocate (loads the encoder library).
#pragma once

#include "soundfiles/TzmDXLameCoder.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nd {

class TzmDXTransFileOut;

// The lists in the dialog's order (kbit/s).
inline constexpr int kLameMinBitrates[] = { 320, 256, 192, 160, 128, 96 };
inline constexpr int kLameMaxBitrates[] = { 320, 256, 192, 160 };

struct LameSettings {
    int bitrate = 128; // the lowest with a variable rate, else the constant one
    MPEG_QUALITY quality = MPEG_QUALITY::NORMAL_QUALITY;
    int vbrQuality = 4;
    int maxBitrate = 256;
    bool vbr = true;

    bool operator==(const LameSettings&) const = default;
};

// What "Default" selects: 128 kbit/s, normal quality, VBR quality 4, at most 256 kbit/s, VBR on.
inline LameSettings LameDefaultSettings() { return {}; }
LameSettings LameSettingsOf(const TzmDXTransFileOut& node);
// Stores minimum bitrate, quality, VBR quality, maximum bitrate and VBR, in this order.
void StoreLameSettings(TzmDXTransFileOut& node, const LameSettings& settings);

// The quality names of the quality list, in MPEG_QUALITY's order.
std::vector<std::string> LameQualityNames();
// The line of a bitrate list showing kbps; -1 when none does.
int LameBitrateIndex(const int* first, const int* last, int kbps);
template <std::size_t N> int LameBitrateIndex(const int (&list)[N], int kbps)
{
    return LameBitrateIndex(list, list + N, kbps);
}

// "v 3.100.0" of the encoder library; none (with why) when the library cannot be loaded.
std::optional<std::string> LameVersionLine(std::string* why = nullptr);

} // namespace nd
