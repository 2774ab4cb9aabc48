// A streaming decoder for sound files of any common type (wav, aiff, au, mp3, flac, ogg, opus,
// m4a, wma and the audio track of avi, wmv and asf files): delivers interleaved 16-bit PCM frames
// at the file's own rate and channel count, with a frame position and frame-accurate seeking.
// Thread: created on the GUI thread, then used by one thread at a time (the file player's disk
// thread); does file I/O, may allocate; never the audio thread.
#pragma once

#include "soundfiles/EAudioReadError.h"
#include "soundfiles/TWaveFileInfo.h"

#include <cstdint>
#include <memory>
#include <string>

namespace nd {

class TzmDXAudioFileReader {
public:
    // Opens the file and prepares its main audio track for decoding (a film's picture is
    // ignored); a lossy file is decoded once to count its frames. Raises EAudioReadError (the
    // decoder's code and text) when the file is missing, unreadable, holds no audio track, no
    // decoder takes it or its data is damaged; nothing is left open then.
    explicit TzmDXAudioFileReader(const std::string& fileName);
    virtual ~TzmDXAudioFileReader();
    TzmDXAudioFileReader(const TzmDXAudioFileReader&) = delete;
    TzmDXAudioFileReader& operator=(const TzmDXAudioFileReader&) = delete;

    // The PCM format delivered: tag 1, 16 bits signed little-endian, interleaved, the file's own
    // sample rate and channel count; BlockAlign = 2 x Channels.
    const TWaveFormat& Format() const { return format_; }
    const std::string& FileName() const { return fileName_; }
    // Length of the file in frames: for uncompressed and lossless tracks whose container states
    // their frame count, that count; otherwise (lossy codecs add encoder delay and padding, some
    // containers state milliseconds or an estimate) counted by decoding the file once when it is
    // opened. Read delivers exactly Length frames from the start.
    std::int64_t Length() const { return length_; }
    // The frame the next Read starts at (0 .. Length).
    std::int64_t Position() const { return position_; }

    // Moves to the frame (clamped to 0 .. Length) so that the next Read starts exactly there:
    // the container seeks to a little before it and the frames up to it are decoded and dropped.
    // Where a codec's time stamps cannot place a seek exactly (Vorbis, Opus, WMA), it decodes
    // from the start instead, which costs time in proportion to the frame. Answers 0, or the
    // decoder's negative error code when the move failed (Position is then undefined until the
    // next successful Seek).
    std::int32_t Seek(std::int64_t frame);

    // Decodes whole frames into buffer, filling as many of the byteCount bytes as whole frames
    // fit; fewer only at the end of the file. Answers the bytes delivered and advances Position;
    // 0 at the end, where Position = Length (a byteCount below one frame answers 0 and moves
    // nothing). Raises EAudioReadError when the decoder fails or a file ends before the length
    // its header states: damaged data is never delivered as sound.
    std::uint32_t Read(void* buffer, std::uint32_t byteCount);

private:
    struct Decoder;

    std::unique_ptr<Decoder> decoder_;
    TWaveFormat format_;
    std::string fileName_;
    std::int64_t length_ = 0;
    std::int64_t position_ = 0;
};

} // namespace nd
