// Builders for the bytes of small RIFF/WAVE files, and little-endian readers for checking them.
// Thread: test main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace nd::test {

inline std::string Le16(std::uint16_t v)
{
    return { static_cast<char>(v & 0xFF), static_cast<char>(v >> 8) };
}

inline std::string Le32(std::uint32_t v)
{
    return Le16(static_cast<std::uint16_t>(v)) + Le16(static_cast<std::uint16_t>(v >> 16));
}

inline std::uint32_t Le32At(std::string_view bytes, std::size_t at)
{
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | static_cast<std::uint8_t>(bytes.at(at + i));
    return v;
}

inline std::uint16_t Le16At(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(
        static_cast<std::uint8_t>(bytes.at(at)) | static_cast<std::uint8_t>(bytes.at(at + 1)) << 8);
}

// A chunk whose stated size is its payload's.
inline std::string Chunk(std::string_view id, std::string_view payload)
{
    return std::string(id) + Le32(static_cast<std::uint32_t>(payload.size()))
        + std::string(payload);
}

// A chunk stating a size of its own, whatever follows.
inline std::string ChunkHeader(std::string_view id, std::uint32_t statedSize)
{
    return std::string(id) + Le32(statedSize);
}

// The 16 bytes of a format chunk; bytes per second and block align derived unless given.
inline std::string Fmt(std::uint16_t tag, std::uint16_t channels, std::uint32_t rate,
    std::uint16_t bits, int blockAlign = -1, std::int64_t bytesPerSecond = -1)
{
    std::uint16_t align = blockAlign >= 0 ? static_cast<std::uint16_t>(blockAlign)
                                          : static_cast<std::uint16_t>(channels * (bits / 8));
    std::uint32_t avg
        = bytesPerSecond >= 0 ? static_cast<std::uint32_t>(bytesPerSecond) : rate * align;
    return Le16(tag) + Le16(channels) + Le32(rate) + Le32(avg) + Le16(align) + Le16(bits);
}

// The 40 bytes of an extensible format chunk as sox and other tools write it: the plain fields
// with the container's bits, 22 more bytes, then valid bits, a channel mask and the sub-format
// GUID (the plain tag followed by guidTail, the standard one unless given).
inline std::string ExtensibleFmt(std::uint16_t subFormatTag, std::uint16_t channels,
    std::uint32_t rate, std::uint16_t bits, std::uint16_t validBits,
    std::string_view guidTail
    = std::string_view("\x00\x00\x00\x00\x10\x00\x80\x00\x00\xAA\x00\x38\x9B\x71", 14))
{
    const std::uint32_t mask = channels == 2 ? 3 : 4; // front left and right, or front centre
    return Fmt(0xFFFE, channels, rate, bits) + Le16(22) + Le16(validBits) + Le32(mask)
        + Le16(subFormatTag) + std::string(guidTail);
}

inline std::string Riff(std::string_view body)
{
    return "RIFF" + Le32(static_cast<std::uint32_t>(4 + body.size())) + "WAVE" + std::string(body);
}

// Frame bytes that differ from frame to frame, so a lost or shifted byte shows.
inline std::string Frames(std::size_t count, std::size_t frameBytes, int seed = 0)
{
    std::string bytes(count * frameBytes, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 7 + static_cast<std::size_t>(seed) * 13 + 1) & 0xFF);
    return bytes;
}

} // namespace nd::test
