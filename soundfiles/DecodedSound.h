// A whole sound file in memory: decoded by the audio file reader from any type it takes, and
// brought to another rate with a band-limited resampler. Samples are interleaved on the 16-bit
// scale, as the capture channels of the offline device take them.
// Thread: any but the audio thread; file I/O, allocates.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace nd {

struct DecodedSound {
    std::vector<std::int32_t> samples; // interleaved, channels per frame
    int channels = 0;
    int rate = 0; // frames per second
};

// Decodes every frame of the file's audio track. Raises EAudioReadError like the reader.
DecodedSound DecodeSoundFile(const std::string& fileName);

// Brings the sound to rate (no change when it is there already): the same length in seconds,
// the same pitch. Raises EAudioReadError when the resampler cannot be made.
void ResampleSound(DecodedSound& sound, int rate);

} // namespace nd
