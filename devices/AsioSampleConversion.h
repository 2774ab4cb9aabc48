// The driver sample types of the ASIO-style device (their codes and names as the setup dialog
// shows them) and the conversions between them and the graph's 32-bit samples on the 16-bit
// scale. The JACK backend always uses Float32LSB; the other supported types are kept for
// drivers that deliver integers.
// Thread: audio for the conversions (lock-free, no allocation); names on any thread.
#pragma once

#include "engine/Numbers.h"

#include <cstdint>
#include <cstring>
#include <string_view>

namespace nd {

enum AsioSampleType : int {
    kAsioInt16MSB = 0,
    kAsioInt24MSB = 1,
    kAsioInt32MSB = 2,
    kAsioFloat32MSB = 3,
    kAsioFloat64MSB = 4,
    kAsioInt32MSB16 = 8,
    kAsioInt32MSB18 = 9,
    kAsioInt32MSB20 = 10,
    kAsioInt32MSB24 = 11,
    kAsioInt16LSB = 16,
    kAsioInt24LSB = 17,
    kAsioInt32LSB = 18,
    kAsioFloat32LSB = 19,
    kAsioFloat64LSB = 20,
    kAsioInt32LSB16 = 24,
    kAsioInt32LSB18 = 25,
    kAsioInt32LSB20 = 26,
    kAsioInt32LSB24 = 27,
};

// The dialog's name of a type code; empty for a code that is not a sample type.
std::string_view AsioSampleTypeName(int type);

constexpr bool AsioSampleTypeSupported(int type)
{
    return type == kAsioInt16LSB || type == kAsioInt24LSB || type == kAsioInt32LSB
        || type == kAsioFloat32LSB || type == kAsioInt32LSB24;
}

namespace detail {

    template <class T> inline T LoadSample(const std::uint8_t* p) noexcept
    {
        T v;
        std::memcpy(&v, p, sizeof v);
        return v;
    }
    template <class T> inline void StoreSample(std::uint8_t* p, T v) noexcept
    {
        std::memcpy(p, &v, sizeof v);
    }

    // Values at or beyond the 16-bit limits take the driver's extremes, the rest are scaled.
    inline std::int32_t ScaleClipped(
        std::int32_t v, std::int32_t high, std::int32_t low, std::int32_t factor) noexcept
    {
        if (v >= 32767)
            return high;
        if (v <= -32768)
            return low;
        return v * factor;
    }

} // namespace detail

// Driver samples to graph samples. Returns false, leaving dst as it is, for an unsupported type.
inline bool AsioToGraph(
    int type, const void* src, std::int32_t* dst, int count, bool shift16) noexcept
{
    const auto* p = static_cast<const std::uint8_t*>(src);
    switch (type) {
    case kAsioInt16LSB:
        for (int i = 0; i < count; ++i)
            dst[i] = detail::LoadSample<std::int16_t>(p + 2 * i);
        return true;
    case kAsioInt24LSB:
        for (int i = 0; i < count; ++i) {
            const std::uint8_t* s = p + 3 * i;
            // The top byte takes the sign; the arithmetic shift extends it.
            const std::int32_t v = static_cast<std::int32_t>(static_cast<std::uint32_t>(s[0]) << 8
                                       | static_cast<std::uint32_t>(s[1]) << 16
                                       | static_cast<std::uint32_t>(s[2]) << 24)
                >> 8;
            dst[i] = shift16 ? v / 256 : v;
        }
        return true;
    case kAsioInt32LSB:
        for (int i = 0; i < count; ++i) {
            const auto v = detail::LoadSample<std::int32_t>(p + 4 * i);
            dst[i] = shift16 ? v / 65536 : v;
        }
        return true;
    case kAsioInt32LSB24:
        for (int i = 0; i < count; ++i) {
            const auto v = detail::LoadSample<std::int32_t>(p + 4 * i);
            dst[i] = shift16 ? v / 256 : v;
        }
        return true;
    case kAsioFloat32LSB:
        // RoundToInt clamps first, so a wild or NaN input never becomes an undefined integer.
        for (int i = 0; i < count; ++i)
            dst[i]
                = RoundToInt(static_cast<double>(detail::LoadSample<float>(p + 4 * i)) * 32767.0);
        return true;
    default:
        return false;
    }
}

// Graph samples to driver samples. Returns false, leaving dst as it is, for an unsupported type.
inline bool GraphToAsio(
    int type, const std::int32_t* src, void* dst, int count, bool shift16) noexcept
{
    auto* p = static_cast<std::uint8_t*>(dst);
    switch (type) {
    case kAsioInt16LSB:
        for (int i = 0; i < count; ++i)
            detail::StoreSample(p + 2 * i,
                static_cast<std::int16_t>(src[i] >= 32767 ? 32767
                        : src[i] <= -32768                ? -32768
                                                          : src[i]));
        return true;
    case kAsioInt24LSB:
        for (int i = 0; i < count; ++i) {
            const std::int32_t v
                = shift16 ? detail::ScaleClipped(src[i], 0x7FFFFF, -8388608, 256) : src[i];
            const auto u = static_cast<std::uint32_t>(v);
            p[3 * i] = static_cast<std::uint8_t>(u);
            p[3 * i + 1] = static_cast<std::uint8_t>(u >> 8);
            p[3 * i + 2] = static_cast<std::uint8_t>(u >> 16);
        }
        return true;
    case kAsioInt32LSB:
        for (int i = 0; i < count; ++i)
            detail::StoreSample(p + 4 * i,
                shift16 ? detail::ScaleClipped(src[i], 0x7FFFFFFF, -2147483647, 65536) : src[i]);
        return true;
    case kAsioInt32LSB24:
        for (int i = 0; i < count; ++i)
            detail::StoreSample(p + 4 * i,
                shift16 ? detail::ScaleClipped(src[i], 0x7FFFFF, -8388608, 256) : src[i]);
        return true;
    case kAsioFloat32LSB:
        for (int i = 0; i < count; ++i)
            detail::StoreSample(p + 4 * i, static_cast<float>(src[i] / 32767.0));
        return true;
    default:
        return false;
    }
}

} // namespace nd
