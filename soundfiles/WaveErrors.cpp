/*
 * Maps each wave error code to a fixed message text, and builds the message shown for a file by
 * putting the file name before that text.
 */
#include "soundfiles/WaveErrors.h"

namespace nd {

const char* WaveErrorText(std::uint32_t code)
{
    switch (code) {
    case kWaveErrorNotOpen:
        return "File not open!";
    case kWaveErrorNotFound:
        return "File not found!";
    case kWaveErrorNoRiff:
        return "No Riff File!";
    case kWaveErrorNoWave:
        return "No Wave File!";
    case kWaveErrorCorrupt:
        return "File is corrupt!";
    case kWaveErrorBadFormatChunk:
        return "Bad Format Chunk!";
    case kWaveErrorNoFormatChunk:
        return "No Format Chunk!";
    case kWaveErrorUnknownFormat:
        return "Unknow File format!";
    case kWaveErrorNotSupported:
        return "File format is not supported!";
    case kWaveErrorCreateFailed:
        return "File creation failed!";
    case kWaveErrorWriteFailed:
        return "Data write failed, Disk may be full!";
    case kWaveErrorOverload:
        return "System Overload, can\u00B4t stream to File!";
    case kWaveErrorResourceNotFound:
        return "\"WAV\"-Resource not found!";
    // The only code whose text gives its cause, since an append refusal leaves the existing file
    // as it was.
    case kWaveErrorCannotAppend:
        return "Cannot append: the sample data is not at the end of the file!";
    default:
        return "";
    }
}

std::string WaveErrorMessage(std::uint32_t code, const std::string& fileName)
{
    // WaveErrorText always returns a string, so an unknown code gives just "<fileName>: ". Code 11
    // with "take.wav" gives "take.wav: Data write failed, Disk may be full!".
    return fileName + ": " + WaveErrorText(code);
}

} // namespace nd
