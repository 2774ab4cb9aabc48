// Reading and writing uncompressed RIFF/WAVE files through a TWaveFileInfo: open and find the
// sample data, create with a canonical 44-byte header, append, rewrite the header, close. The
// caller reads or writes the sample bytes itself through info.Stream.
// Thread: any one thread at a time (never the audio thread); does file I/O, may allocate.
#pragma once

#include "soundfiles/TWaveFileInfo.h"
#include "soundfiles/WaveErrors.h"

#include <string>

namespace nd {

// The sample formats a reader takes. Integer PCM is what the program's files use; the offline
// render device also reads back the 32-bit float files it writes.
enum class WaveSampleFormats { Pcm, PcmOrFloat };

// Opens an existing file read-only (a shared lock keeps the program's writers out) and parses it.
// On success the stream stands at the first sample byte. On failure the record is closed and
// ErrorCode says why (2 for a missing or unreadable file).
bool WaveOpenForRead(const std::string& fileName, TWaveFileInfo& info,
    WaveSampleFormats accepted = WaveSampleFormats::Pcm);

// Parses the open stream: clears every field but the stream, finds the format and the "data"
// chunk, and computes FrameCount. A failure sets ErrorCode (left 0 when the data chunk comes
// before any format chunk) and closes the record. Throws StreamError when the file ends early;
// WaveOpenForRead and WaveCreate turn that into their own codes.
bool WaveReadHeader(TWaveFileInfo& info, WaveSampleFormats accepted = WaveSampleFormats::Pcm);

// info carries the wanted Format.Channels and Format.SampleRate and is not changed, except that
// ErrorCode gets the code of the parse. True when the file does not exist, or when it parses and
// has the wanted channels and rate; a file whose sample data is not last also answers true, so
// that WaveCreate refuses it with kWaveErrorCannotAppend instead of a caller replacing it on a
// false answer. Throws StreamError when an existing file cannot be opened or
// read to its end.
bool WaveCanAppend(const std::string& fileName, TWaveFileInfo& info);

// The caller has filled Format.Channels, Format.SampleRate, Format.BitsPerSample and set
// FrameCount to 0. Without append, or when the file does not exist, the file is created
// (replacing any other) and its header written. With append and an existing file that parses with
// the wanted channels and rate, the record describes that file and its stream stands at the end,
// ready for more frames; if its sample data is not the last thing in the file, nothing is changed
// and the call fails with kWaveErrorCannotAppend. With any other existing file the file is created
// anew. Failures: 10 (cannot create, an invalid format, or an error while parsing), 11 (header
// write), 14; the record is closed.
bool WaveCreate(const std::string& fileName, TWaveFileInfo& info, bool append);

// Sets FormatTag (1, or 3 for a float record), derives BlockAlign and AvgBytesPerSec, and writes
// the 44 header bytes at the stream's position. A failed write closes the record with code 11.
bool WaveWriteHeader(TWaveFileInfo& info);

// Rewrites the header so its size fields describe FrameCount frames. When writing ends, before
// WaveClose. A file appended to whose header is not the canonical one keeps its chunks: only its
// two size fields are rewritten.
bool WaveUpdateHeader(TWaveFileInfo& info);

// Frees the stream; answers whether one was open.
bool WaveClose(TWaveFileInfo& info);

// Our extension for the offline render device: creates a file of 32-bit IEEE float frames (format
// tag 3) with the same 44-byte layout. The caller fills Format.Channels and Format.SampleRate and
// sets FrameCount to 0; BitsPerSample becomes 32 and IeeeFloat is set, so WaveUpdateHeader keeps
// the tag. Never appends.
bool WaveCreateFloat(const std::string& fileName, TWaveFileInfo& info);

} // namespace nd
