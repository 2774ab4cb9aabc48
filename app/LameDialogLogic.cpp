/*
 * Copies the encoder properties between the recorder node and the dialog's LameSettings, finds a
 * bitrate's line in the dialog's lists, and asks the encoder library for its version text.
 */
#include "app/LameDialogLogic.h"

#include "soundfiles/LameLibrary.h"
#include "soundfiles/TLameVersion.h"
#include "soundfiles/TzmDXTransFileOut.h"

namespace nd {

// The node keeps bitrates unsigned; the dialog's lists compare them as int.
LameSettings LameSettingsOf(const TzmDXTransFileOut& node)
{
    return { static_cast<int>(node.zmDXLameBitrate()), node.zmDXLameQuality(),
        node.zmDXLameVBRQuality(), static_cast<int>(node.zmDXLameMaxBitrate()),
        node.zmDXLameEnableVBR() };
}

void StoreLameSettings(TzmDXTransFileOut& node, const LameSettings& settings)
{
    node.SetzmDXLameBitrate(static_cast<std::uint32_t>(settings.bitrate));
    node.SetzmDXLameQuality(settings.quality);
    node.SetzmDXLameVBRQuality(settings.vbrQuality);
    node.SetzmDXLameMaxBitrate(static_cast<std::uint32_t>(settings.maxBitrate));
    node.SetzmDXLameEnableVBR(settings.vbr);
}

std::vector<std::string> LameQualityNames() { return { "Normal", "Low", "High", "Voice" }; }

// Linear search from first, where the first match wins; e.g. 160 in kLameMinBitrates gives 3, and
// 112 gives -1.
int LameBitrateIndex(const int* first, const int* last, int kbps)
{
    for (const int* p = first; p != last; ++p)
        if (*p == kbps)
            return static_cast<int>(p - first);
    return -1;
}

// The library is loaded on each call; when loading fails, why holds the reason and no line comes
// back.
std::optional<std::string> LameVersionLine(std::string* why)
{
    const std::shared_ptr<const LameApi> api = LameLoadDLL(why);
    if (!api)
        return std::nullopt;
    TLameVersion version;
    version.Fill(*api);
    return version.Text();
}

} // namespace nd
