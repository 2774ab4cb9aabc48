// The error the audio file reader raises: the decoder's result code and its text.
// Thread: any.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>

namespace nd {

class EAudioReadError : public std::runtime_error {
public:
    // message is the text of code (the decoder's own text for its result codes).
    EAudioReadError(std::int32_t code, const std::string& message)
        : std::runtime_error(message)
        , ErrorCode(code)
    {
    }

    // The result code of the failed decoder call: a negative FFmpeg error code (AVERROR).
    std::int32_t ErrorCode;
};

} // namespace nd
