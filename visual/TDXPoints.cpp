/*
 * Implements the view points' setters and streaming. Each setter checks its index and values first
 * and returns without storing or firing when they fail. Otherwise it stores and then calls
 * OnChange through Fire, which skips an unset callback. The 2D point clamps single coordinates
 * into its fixed bounds, but SetUnclamped and stream loading store values as given. Loads read
 * every coordinate before storing through the all-at-once setter.
 */
#include "visual/TDXPoints.h"

#include "engine/StreamPrimitives.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace nd {

namespace TDXPoints {

    void Fire(const std::function<void()>& onChange)
    {
        if (onChange)
            onChange();
    }

    bool ValidIndex(int index, int count) { return index >= 0 && index < count; }

} // namespace TDXPoints

TDXPoint2DDouble::TDXPoint2DDouble(double x, double y, double lower, double upper)
    : v_ { x, y }
    , lower_(lower)
    , upper_(upper)
{
}

void TDXPoint2DDouble::SetValue(int index, double value)
{
    // Only NaN is refused here. An infinity passes and std::clamp turns it into a bound; e.g. +inf
    // with bounds [0, 10] stores 10.
    if (!TDXPoints::ValidIndex(index, 2) || std::isnan(value))
        return;
    v_[static_cast<std::size_t>(index)] = std::clamp(value, lower_, upper_);
    TDXPoints::Fire(OnChange);
}

void TDXPoint2DDouble::SetUnclamped(double x, double y)
{
    // If either value fails, neither is stored.
    if (!std::isfinite(x) || !std::isfinite(y))
        return;
    v_ = { x, y };
    TDXPoints::Fire(OnChange);
}

void TDXPoint2DDouble::SaveToStream(Stream& s) const
{
    WriteDouble(s, v_[0]);
    WriteDouble(s, v_[1]);
}

void TDXPoint2DDouble::LoadFromStream(Stream& s)
{
    // Both reads happen before SetUnclamped, so a read that throws leaves v_ untouched, and a NaN
    // that is read is then refused by SetUnclamped.
    const double x = ReadDouble(s);
    const double y = ReadDouble(s);
    SetUnclamped(x, y);
}

TDXPoint3DDouble::TDXPoint3DDouble(double x, double y, double z)
    : v_ { x, y, z }
{
}

void TDXPoint3DDouble::SetValue(int index, double value)
{
    // Unlike the 2D point, an infinity is refused here rather than clamped.
    if (!TDXPoints::ValidIndex(index, 3) || !std::isfinite(value))
        return;
    v_[static_cast<std::size_t>(index)] = value;
    TDXPoints::Fire(OnChange);
}

void TDXPoint3DDouble::SetAll(double x, double y, double z)
{
    if (!std::isfinite(x) || !std::isfinite(y) || !std::isfinite(z))
        return;
    v_ = { x, y, z };
    TDXPoints::Fire(OnChange);
}

void TDXPoint3DDouble::Clamp(double min, double max)
{
    // !(min <= max) also catches a NaN bound, because every comparison with NaN is false. OnChange
    // fires even if no coordinate moved.
    if (!(min <= max))
        return;
    for (double& v : v_)
        v = std::clamp(v, min, max);
    TDXPoints::Fire(OnChange);
}

void TDXPoint3DDouble::SaveToStream(Stream& s) const
{
    for (double v : v_)
        WriteDouble(s, v);
}

void TDXPoint3DDouble::LoadFromStream(Stream& s)
{
    const double x = ReadDouble(s);
    const double y = ReadDouble(s);
    const double z = ReadDouble(s);
    SetAll(x, y, z);
}

TDXPoint3DInt::TDXPoint3DInt(std::int32_t x, std::int32_t y, std::int32_t z)
    : v_ { x, y, z }
{
}

void TDXPoint3DInt::SetValue(int index, std::int32_t value)
{
    // Any value is accepted at index 0..2. An index outside that range stores nothing and fires
    // nothing.
    if (!TDXPoints::ValidIndex(index, 3))
        return;
    v_[static_cast<std::size_t>(index)] = value;
    TDXPoints::Fire(OnChange);
}

TDXPoint3DString::TDXPoint3DString(std::string x, std::string y, std::string z)
    : v_ { std::move(x), std::move(y), std::move(z) }
{
}

void TDXPoint3DString::SetValue(int index, const std::string& value)
{
    if (!TDXPoints::ValidIndex(index, 3))
        return;
    v_[static_cast<std::size_t>(index)] = value;
    TDXPoints::Fire(OnChange);
}

} // namespace nd
