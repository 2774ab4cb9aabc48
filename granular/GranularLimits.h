// The fixed limits of the granular engine: how many grains may sound at once, how many generators
// a node can have, how many births wait for the cloud view, and how long the recording ring may
// grow. Everything the audio thread uses is sized from these when the node is created.
// Thread: any; constants only.
#pragma once

#include <cstdint>

namespace nd {

// Grains sounding at once in one node; a birth beyond this is dropped and counted.
inline constexpr int kGrainPoolCapacity = 8192;
// Generators of one node; larger zmDXGenerators values are held at this.
inline constexpr int kMaxGenerators = 256;
// Births waiting for the cloud view; when the view falls behind, later births are not shown.
inline constexpr int kBirthQueueCapacity = 2048;
// The longest recording ring, in seconds of the node's rate: extreme depths cannot ask for
// unbounded memory. Reads beyond the ring wrap inside it.
inline constexpr double kMaxRingSeconds = 180.0;

} // namespace nd
