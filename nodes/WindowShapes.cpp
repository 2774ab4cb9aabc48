#include "nodes/WindowShapes.h"

#include "engine/Numbers.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace nd {
namespace {

    constexpr double kPi = std::numbers::pi;

    // A raised-cosine ramp of r + 1 entries up to the peak, a flat top, and a falling edge that
    // mirrors entries r .. 1 (not 0), so the table ends one step above zero. With no room for a
    // ramp (r = 0) the table is flat: a soft rectangle without edges is a sharp one.
    void FillSoftRect(std::span<std::int32_t> t, int divisor, double peak) noexcept
    {
        const int length = static_cast<int>(t.size());
        const int r = (length - 1) / divisor;
        std::fill(t.begin(), t.end(), RoundToInt(peak));
        if (r == 0)
            return;
        for (int j = 0; j <= r; ++j)
            t[j] = RoundToInt((0.5 - 0.5 * std::cos(j * kPi / r)) * peak);
        for (int k = 0; k < r; ++k)
            t[length - r + k] = t[r - k];
    }

    // a consecutive raised-cosine bumps, each of period L / a - 1 entries.
    void FillHanning(std::span<std::int32_t> t, int bumps, double peak) noexcept
    {
        const double period = static_cast<double>(t.size()) / bumps - 1.0;
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = RoundToInt((0.5 - 0.5 * std::cos(i * 2.0 * kPi / period)) * peak);
    }

    // A sum of cosines over theta = i 2 pi / (L - 1): the Hamming and Blackman family.
    void FillCosineSum(std::span<std::int32_t> t, std::span<const double> a, double peak) noexcept
    {
        const double step = 2.0 * kPi / static_cast<double>(t.size() - 1);
        for (std::size_t i = 0; i < t.size(); ++i) {
            const double theta = static_cast<double>(i) * step;
            double v = 0.0;
            double sign = 1.0;
            for (std::size_t k = 0; k < a.size(); ++k) {
                v += sign * a[k] * std::cos(static_cast<double>(k) * theta);
                sign = -sign;
            }
            t[i] = RoundToInt(v * peak);
        }
    }

    // A soft rectangle times n periods of a sine over the table: a bipolar window.
    void FillPhase(std::span<std::int32_t> t, int periods, double peak) noexcept
    {
        FillSoftRect(t, 4, peak);
        const double length = static_cast<double>(t.size());
        for (std::size_t i = 0; i < t.size(); ++i)
            t[i] = RoundToInt(
                t[i] * std::sin(2.0 * periods * kPi * static_cast<double>(i) / length));
    }

} // namespace

bool FillWindow(
    TDXWindowingtype type, std::span<std::int32_t> table, std::int32_t peakLevel) noexcept
{
    const double peak = peakLevel;
    const double length = static_cast<double>(table.size());
    if (table.size() < 2 || !IsValidWindowType(type)) {
        std::fill(table.begin(), table.end(), peakLevel);
        return false;
    }
    static constexpr double kHamming[] = { 0.46, 0.46 };
    static constexpr double kBlackman[] = { 0.42, 0.5, 0.08 };
    static constexpr double kBlackmanHarris[] = { 0.35875, 0.48829, 0.14128, 0.01168 };

    switch (type) {
    case TDXWindowingtype::grwSharpRect:
        std::fill(table.begin(), table.end(), peakLevel);
        break;
    case TDXWindowingtype::grwSoftRect32:
        FillSoftRect(table, 32, peak);
        break;
    case TDXWindowingtype::grwSoftRect16:
        FillSoftRect(table, 16, peak);
        break;
    case TDXWindowingtype::grwSoftRect8:
        FillSoftRect(table, 8, peak);
        break;
    case TDXWindowingtype::grwSoftRect4:
        FillSoftRect(table, 4, peak);
        break;
    case TDXWindowingtype::grwTriangle:
        for (std::size_t i = 0; i < table.size(); ++i) {
            const double x = static_cast<double>(i) / length;
            table[i] = RoundToInt(x < 0.5 ? 2.0 * peak * x : peak - 2.0 * peak * (x - 0.5));
        }
        break;
    case TDXWindowingtype::grwHanning:
        FillHanning(table, 1, peak);
        break;
    case TDXWindowingtype::grwHanning2:
        FillHanning(table, 2, peak);
        break;
    case TDXWindowingtype::grwHanning3:
        FillHanning(table, 3, peak);
        break;
    case TDXWindowingtype::grwHamming:
        FillCosineSum(table, kHamming, peak);
        break;
    case TDXWindowingtype::grwBlackman:
        FillCosineSum(table, kBlackman, peak);
        break;
    case TDXWindowingtype::grwBlackmanHarris:
        FillCosineSum(table, kBlackmanHarris, peak);
        break;
    case TDXWindowingtype::grwSin:
        for (std::size_t i = 0; i < table.size(); ++i)
            table[i] = RoundToInt(std::sin(kPi * static_cast<double>(i) / length) * peak);
        break;
    case TDXWindowingtype::grwPhase:
        FillPhase(table, 1, peak);
        return true;
    case TDXWindowingtype::grwPhase2:
        FillPhase(table, 2, peak);
        return true;
    case TDXWindowingtype::grwPhase3:
        FillPhase(table, 3, peak);
        return true;
    }
    return false;
}

} // namespace nd
