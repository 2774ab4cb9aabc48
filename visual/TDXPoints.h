// TDXPoints: the small persistent points a view owns (origin, scroll, scale, axis settings). Each
// setter stores and then fires OnChange, so the owning view rebuilds what depends on the point.
// Non-finite numbers never reach a position: a setter refuses NaN (the point keeps its value and
// fires nothing), the bounded 2D point clamps infinities to its bounds, the 3D point refuses them,
// and a stream holding NaN or an infinity is refused whole (StreamError, nothing stored).
// Thread: GUI.
#pragma once

#include "engine/Stream.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace nd {

namespace TDXPointsIndex {
    // Out-of-range indices read the nearest coordinate instead of outside the point.
    constexpr std::size_t Slot(int index) { return index < 0 ? 0 : index > 2 ? 2 : index; }
} // namespace TDXPointsIndex

// Bytes one double point writes per coordinate.
inline constexpr int kPointCoordinateBytes = 8;

class TDXPoint2DDouble {
public:
    // Setters clamp into [lower, upper]; the bounds never change.
    TDXPoint2DDouble(double x, double y, double lower, double upper);

    double zmDXx() const { return v_[0]; }
    double zmDXy() const { return v_[1]; }
    void SetzmDXx(double x) { SetValue(0, x); }
    void SetzmDXy(double y) { SetValue(1, y); }
    // index 0 is x, 1 is y; other indices are ignored.
    void SetValue(int index, double value);
    double Lower() const { return lower_; }
    double Upper() const { return upper_; }

    // Stores both as they are (a stored view is restored exactly as it was left) and fires
    // OnChange once; non-finite values are refused whole.
    void SetUnclamped(double x, double y);

    // Two doubles, x then y (16 bytes).
    void SaveToStream(Stream& s) const;
    // Reads both before storing anything, so a short or damaged stream throws StreamError and
    // leaves the point as it was. Stores unclamped and fires OnChange.
    void LoadFromStream(Stream& s);
    static constexpr int kStreamSize = 2 * kPointCoordinateBytes;

    std::function<void()> OnChange;

private:
    std::array<double, 2> v_;
    double lower_;
    double upper_;
};

class TDXPoint3DDouble {
public:
    TDXPoint3DDouble(double x = 0, double y = 0, double z = 0);

    double zmDXx() const { return v_[0]; }
    double zmDXy() const { return v_[1]; }
    double zmDXz() const { return v_[2]; }
    void SetzmDXx(double x) { SetValue(0, x); }
    void SetzmDXy(double y) { SetValue(1, y); }
    void SetzmDXz(double z) { SetValue(2, z); }
    double Value(int index) const { return v_[TDXPointsIndex::Slot(index)]; }
    // index 0..2 is x, y, z; stored without clamping; non-finite values are refused.
    void SetValue(int index, double value);
    // Stores all three and fires OnChange once; non-finite values are refused whole.
    void SetAll(double x, double y, double z);
    // Clamps all three into [min, max] and fires OnChange once; an empty or NaN range is ignored.
    void Clamp(double min, double max);

    // Three doubles, x, y, z (24 bytes); loading as for the 2D point.
    void SaveToStream(Stream& s) const;
    void LoadFromStream(Stream& s);
    static constexpr int kStreamSize = 3 * kPointCoordinateBytes;

    std::function<void()> OnChange;

private:
    std::array<double, 3> v_;
};

class TDXPoint3DInt {
public:
    TDXPoint3DInt(std::int32_t x = 0, std::int32_t y = 0, std::int32_t z = 0);

    std::int32_t zmDXx() const { return v_[0]; }
    std::int32_t zmDXy() const { return v_[1]; }
    std::int32_t zmDXz() const { return v_[2]; }
    void SetzmDXx(std::int32_t x) { SetValue(0, x); }
    void SetzmDXy(std::int32_t y) { SetValue(1, y); }
    void SetzmDXz(std::int32_t z) { SetValue(2, z); }
    std::int32_t Value(int index) const { return v_[TDXPointsIndex::Slot(index)]; }
    void SetValue(int index, std::int32_t value);

    std::function<void()> OnChange;

private:
    std::array<std::int32_t, 3> v_;
};

class TDXPoint3DString {
public:
    TDXPoint3DString(std::string x = {}, std::string y = {}, std::string z = {});

    const std::string& zmDXx() const { return v_[0]; }
    const std::string& zmDXy() const { return v_[1]; }
    const std::string& zmDXz() const { return v_[2]; }
    void SetzmDXx(const std::string& x) { SetValue(0, x); }
    void SetzmDXy(const std::string& y) { SetValue(1, y); }
    void SetzmDXz(const std::string& z) { SetValue(2, z); }
    const std::string& Value(int index) const { return v_[TDXPointsIndex::Slot(index)]; }
    void SetValue(int index, const std::string& value);

    std::function<void()> OnChange;

private:
    std::array<std::string, 3> v_;
};

} // namespace nd
