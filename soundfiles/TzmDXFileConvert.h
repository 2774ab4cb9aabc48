// TzmDXFileConvert: splits a multichannel wave file into one mono wave file per channel, named
// after the source with "#" and the channel number before the extension (take.wav gives
// take#1.wav, take#2.wav, ...). Only the source's data chunk is read.
// Thread: GUI (reads and writes files, may allocate); its events fire on the calling thread.
#pragma once

#include "engine/Component.h"
#include "engine/PropertyTypes.h"
#include "engine/TDXErrorProc.h"
#include "engine/TzmWStream.h"
#include "soundfiles/TWaveFileInfo.h"

#include <cstdint>
#include <string>

namespace nd {

// The most bytes read from the source at once; a frame larger than this cannot be split.
inline constexpr int kMonoSplitPieceBytes = 1000;

// The file that channel (0-based) of source is split into.
std::string MonoSplitFileName(const std::string& source, int channel);

class TzmDXFileConvert : public Component {
    ND_COMPONENT_CLASS
public:
    explicit TzmDXFileConvert(Component* owner);

    TDXErrorProc OnzmDXError;
    TNotifyEvent OnzmDXExportNotify; // after every piece, and once more when a channel is done
    TNotifyEvent OnzmDXExportStart;
    TNotifyEvent OnzmDXExportStop;

    // Published.
    std::string zmDXFilename() const { return fileName_; }
    // Opens the file to read its format: a file that cannot be read is reported and the name
    // cleared. Ignored while exporting.
    void SetzmDXFilename(const std::string& fileName);
    std::int32_t zmDXFileSampleRate() const
    {
        return static_cast<std::int32_t>(Source().Format.SampleRate);
    }
    std::int32_t zmDXFileSampleCount() const { return Source().FrameCount; }
    std::int32_t zmDXFileChannels() const { return Source().Format.Channels; }
    std::int32_t zmDXBitsPerSample() const { return Source().Format.BitsPerSample; }
    // Progress of the current channel in percent.
    std::int32_t zmDXConvertPerCent() const;
    bool zmDXExport() const { return exporting_; }
    // true converts every channel in order (events Start, Notify ..., Stop); false, typically
    // from a notify handler, cancels after the current piece: its file is finished as usual and
    // no further channel is converted.
    void SetzmDXExport(bool on);

    const TWaveFileInfo& Source() const { return source_; }
    // Frames converted of the current channel.
    std::int32_t Total() const { return total_; }

private:
    // Answers false when the export has to stop (an error was reported).
    bool ConvertChannel(int channel);
    void Notify(const TNotifyEvent& event)
    {
        if (event)
            event(this);
    }

    std::string fileName_;
    TWaveFileInfo source_; // format and frame count of the file; never left open
    std::int32_t total_ = 0;
    bool exporting_ = false;
    bool cancel_ = false;
};

} // namespace nd
