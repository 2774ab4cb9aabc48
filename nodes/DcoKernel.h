// DcoKernel: the arithmetic of the wavetable oscillator. Two oscillators, one per table slot,
// read their tables at a phase increment set by the frequency, optionally frequency-modulated by
// a control signal; while the table changes, the old and the new one crossfade.
// Thread: audio; lock-free, no allocation.
#pragma once

#include "engine/Numbers.h"
#include "nodes/GainKernel.h"
#include "nodes/KernelGlide.h"
#include "nodes/TableSlot.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <span>

namespace nd {

struct DcoOscillator {
    double phase = 0.0; // table position; only its value modulo the table length counts
    double targetIncrement = 0.0; // table entries per sample
    double factor = 0.0; // table entries per sample per Hz
    double glidedIncrement = 0.0;
    bool gliding = false;
    std::int32_t limit = 8; // largest modulated increment: half the table length

    // The entry the phase points at: Round(phase) modulo the table length.
    static std::int32_t Read(const TableSlot& table, double phase) noexcept
    {
        const auto index = static_cast<std::int64_t>(std::nearbyint(phase)) % table.length;
        return table.data[static_cast<std::size_t>(index)];
    }

    void Step() noexcept { phase += glidedIncrement; }
    // One step frequency-modulated by control sample x, kept within 0 .. limit.
    void Step(std::int32_t x, double depth) noexcept
    {
        const double increment = glidedIncrement + x * factor * depth;
        phase += increment < 0.0 ? 0.0 : (increment > limit ? limit : increment);
    }
    // Brings the phase back into the table: a phase that grew without bound would lose the
    // fraction that tunes the oscillator.
    void Wrap(const TableSlot& table) noexcept
    {
        if (phase >= table.length)
            phase = std::fmod(phase, table.length);
    }
};

class DcoKernel {
public:
    static constexpr std::int32_t kCrossfadeUnity = 1024; // 10 fractional bits
    static constexpr int kCrossfadeShift = 10;

    std::array<DcoOscillator, 2> osc;
    double glidedDepth = 0.0;
    std::int32_t crossfadeTarget = 0; // 0: slot 0 sounds, 1024: slot 1
    double glidedCrossfade = 0.0;
    std::int32_t g0 = kCrossfadeUnity;
    std::int32_t g1 = 0;

    // Factors and target increments of both oscillators for frequencyHz. A table from a file
    // plays at its own rate when frequencyHz equals fileFreq0Hz.
    void SetFrequency(const TableSlot& t0, const TableSlot& t1, double frequencyHz,
        double sampleRate, double fileFreq0Hz) noexcept
    {
        const TableSlot* tables[2] = { &t0, &t1 };
        for (int k = 0; k < 2; ++k) {
            const TableSlot& t = *tables[k];
            if (t.length == 0 || sampleRate == 0.0)
                continue;
            osc[k].factor
                = t.FromFile ? t.sampleRate / fileFreq0Hz / sampleRate : t.length / sampleRate;
            osc[k].targetIncrement = frequencyHz * osc[k].factor;
        }
    }

    // The oscillator of a table just switched to plays it from its start, with the modulation
    // limit of its length.
    void Restart(int slot, const TableSlot& table) noexcept
    {
        DcoOscillator& o = osc[slot & 1];
        o.phase = 0.0;
        o.limit = table.length / 2;
    }

    // Renders out from the tables; active is the slot in use (the crossfade moves toward it),
    // control the modulating block (empty without one; at least as long as out), depthTarget the
    // modulation depth in Hz per sample unit.
    template <KernelGlide Glide>
    void Process(const TableSlot& t0, const TableSlot& t1, int active,
        std::span<const std::int32_t> control, double depthTarget, std::span<std::int32_t> out,
        Glide& glide) noexcept
    {
        for (DcoOscillator& o : osc)
            o.gliding = glide.Gliding(o.glidedIncrement, 0.01, o.targetIncrement);
        depthTarget_ = depthTarget;
        depthGliding_ = glide.Gliding(glidedDepth, 0.001, depthTarget);
        if (control.size() < out.size() || !(glidedDepth > 0.0))
            control = {};
        if (glide.Gliding(glidedCrossfade, 2.0, crossfadeTarget))
            Crossfade(t0, t1, control, out, glide);
        else
            Single(active ? t1 : t0, osc[active ? 1 : 0], control, out, glide);
        osc[0].Wrap(t0);
        osc[1].Wrap(t1);
    }

private:
    void SetCrossfadeGains() noexcept
    {
        g1 = RoundToInt(glidedCrossfade);
        g0 = kCrossfadeUnity - g1;
    }

    template <class Glide>
    void Crossfade(const TableSlot& t0, const TableSlot& t1, std::span<const std::int32_t> control,
        std::span<std::int32_t> out, Glide& glide) noexcept
    {
        SetCrossfadeGains();
        for (std::size_t i = 0; i < out.size(); ++i) {
            if (glide.Tick()) {
                glide.Step64(glidedCrossfade, crossfadeTarget);
                SetCrossfadeGains();
                for (DcoOscillator& o : osc)
                    if (o.gliding)
                        glide.Step64(o.glidedIncrement, o.targetIncrement);
                if (depthGliding_)
                    glide.Step64(glidedDepth, depthTarget_);
            }
            out[i] = CrossfadeSample(DcoOscillator::Read(t0, osc[0].phase),
                DcoOscillator::Read(t1, osc[1].phase), g0, g1, kCrossfadeShift);
            if (control.empty()) {
                osc[0].Step();
                osc[1].Step();
            } else {
                osc[0].Step(control[i], glidedDepth);
                osc[1].Step(control[i], glidedDepth);
            }
        }
    }

    template <class Glide>
    void Single(const TableSlot& table, DcoOscillator& o, std::span<const std::int32_t> control,
        std::span<std::int32_t> out, Glide& glide) noexcept
    {
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] = DcoOscillator::Read(table, o.phase);
            if (glide.Tick()) {
                if (o.gliding)
                    glide.Step64(o.glidedIncrement, o.targetIncrement);
                if (depthGliding_)
                    glide.Step64(glidedDepth, depthTarget_);
            }
            if (control.empty())
                o.Step();
            else
                o.Step(control[i], glidedDepth);
        }
    }

    double depthTarget_ = 0.0; // this block's
    bool depthGliding_ = false; // this block's
};

} // namespace nd
