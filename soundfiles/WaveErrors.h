// Error codes of the wave file functions and their message texts.
// Thread: any; may allocate.
#pragma once

#include <cstdint>
#include <string>

namespace nd {

enum WaveError : std::uint32_t {
    kWaveErrorNone = 0,
    kWaveErrorNotOpen = 1,
    kWaveErrorNotFound = 2,
    kWaveErrorNoRiff = 3,
    kWaveErrorNoWave = 4,
    kWaveErrorCorrupt = 5,
    kWaveErrorBadFormatChunk = 6,
    kWaveErrorNoFormatChunk = 7,
    kWaveErrorUnknownFormat = 8,
    kWaveErrorNotSupported = 9,
    kWaveErrorCreateFailed = 10,
    kWaveErrorWriteFailed = 11,
    kWaveErrorOverload = 12,
    kWaveErrorResourceNotFound = 13,
    // The existing file has the wanted format, but its sample data is not the last thing in it,
    // so new frames cannot be added without rewriting the file.
    kWaveErrorCannotAppend = 14,
};

// The text of a code; empty for an unknown code (0 included).
const char* WaveErrorText(std::uint32_t code);
// "<fileName>: <text of code>".
std::string WaveErrorMessage(std::uint32_t code, const std::string& fileName);

} // namespace nd
