// TransferCurve: a level-to-level curve given by up to 100 points in dB (input, output), read by
// linear interpolation between them and held flat beyond the first and the last. It is built from
// the scale node's points off the audio thread and never changes afterwards.
// Thread: built on the GUI thread; Value and IsIdentity on any thread (lock-free, no
// allocation).
#pragma once

#include <array>
#include <span>

namespace nd {

struct CurvePoint {
    double inputDb = 0.0;
    double outputDb = 0.0;
    bool operator==(const CurvePoint&) const = default;
};

inline constexpr int kMaxCurvePoints = 100;

class TransferCurve {
public:
    // The identity: no points.
    TransferCurve() = default;
    // The first kMaxCurvePoints of points, in order of increasing input dB.
    explicit TransferCurve(std::span<const CurvePoint> points) noexcept;

    int Count() const noexcept { return count_; }
    // No points, or exactly (-90, -90) and (40, 40): the curve changes nothing.
    bool IsIdentity() const noexcept { return identity_; }

    // The output level in dB for the input level x in dB; x itself without points.
    double Value(double x) const noexcept
    {
        if (count_ == 0)
            return x;
        if (x <= points_[0].inputDb)
            return points_[0].outputDb;
        const CurvePoint& last = points_[static_cast<std::size_t>(count_ - 1)];
        if (x >= last.inputDb)
            return last.outputDb;
        int i = 1;
        while (x > points_[static_cast<std::size_t>(i)].inputDb)
            ++i;
        // x lies above point i - 1 and at or below point i, so the width is above 0.
        const CurvePoint& a = points_[static_cast<std::size_t>(i - 1)];
        const CurvePoint& b = points_[static_cast<std::size_t>(i)];
        return a.outputDb + (x - a.inputDb) / (b.inputDb - a.inputDb) * (b.outputDb - a.outputDb);
    }

private:
    std::array<CurvePoint, kMaxCurvePoints> points_ {};
    int count_ = 0;
    bool identity_ = true;
};

} // namespace nd
