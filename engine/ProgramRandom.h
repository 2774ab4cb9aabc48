// The program's pseudo-random generator: a 64-bit shift register with a fixed start state, so a
// render gives the same sound every time.
// Thread: one instance per thread (AudioRandom on the audio thread, GuiRandom on the GUI thread);
// lock-free, no allocation.
#pragma once

#include <cstdint>

namespace nd {

class ProgramRandom {
public:
    // Next raw value; the low bit is always 0.
    std::int32_t RandomRaw() noexcept;
    // A value in 0..x.
    double RandomFloat(double x) noexcept;
    // An integer in 0..n-1 (rounded to nearest, ties to even).
    std::int32_t RandomInt(std::int32_t n) noexcept;

    // Back to the program's start state, so the next values repeat a fresh start.
    void Restart() noexcept { state_ = 0; }

private:
    std::uint64_t state_ = 0;
};

// The generator of the processing cycle (cloud births, random lines). Its sequence depends only on
// what the audio path asked, so a render is reproducible.
ProgramRandom& AudioRandom() noexcept;

// The generator of the GUI thread (randomise, 3D view animation, noise tables built on the GUI
// side); separate so animation never shifts the audio path's sequence.
ProgramRandom& GuiRandom() noexcept;

} // namespace nd
