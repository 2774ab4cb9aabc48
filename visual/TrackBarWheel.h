// TrackBarWheel: the ribbed wheel strip beside a slider's groove: its offset in pixels, the
// relative position it stands for, and the momentum that keeps it turning after a release.
// Qt-free so it can be tested as tables.
// Thread: GUI; no allocation.
#pragma once

#include <optional>

namespace nd {

class TrackBarWheel {
public:
    // Strip lengths per full range, inverted (0.1: ten lengths cross the range); 0.0001 .. 100.
    double Fakt() const { return fakt_; }
    void SetFakt(double fakt);
    // Momentum, 0 (none) .. 1.1; 1 keeps a released wheel turning at constant speed.
    double Damp() const { return damp_; }
    void SetDamp(double damp);
    // The factor a tick multiplies the measured speed by, from the damping.
    double DampingFactor() const { return factor_; }

    double Offset() const { return offset_; }
    double Momentum() const { return momentum_; }

    // Moves the strip to x pixels (kept within its travel of length / Fakt) and returns the
    // relative position 0 .. 1 it now stands for.
    double SetOffset(double x, int length);
    // Puts the strip where a relative position stands, at rest.
    void Resync(double relative, int length);
    // One GUI tick: while no drag runs and the strip still has speed, it turns on; returns the
    // relative position to apply then. The speed is measured during drags too, so a wheel let go
    // in motion coasts.
    std::optional<double> Tick(bool dragging, int length);

private:
    double fakt_ = 1.0;
    double damp_ = 0.0;
    double factor_ = 0.0;
    double offset_ = 0.0;
    double previous_ = 0.0;
    double momentum_ = 0.0;
};

} // namespace nd
