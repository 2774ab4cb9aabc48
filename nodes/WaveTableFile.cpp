/*
 * Checks that a wave file can serve as a table and reads its frames into table entries.
 * OpenWaveTable must return Ok before ReadWaveTable is used; the caller closes the file
 * afterwards.
 */
#include "nodes/WaveTableFile.h"

#include "soundfiles/WaveFile.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace nd {

WaveTableCheck OpenWaveTable(const std::string& fileName, TWaveFileInfo& info)
{
    if (!WaveOpenForRead(fileName, info))
        return WaveTableCheck::CannotOpen;
    // A block alignment other than 2 bytes would not be 16-bit mono frames, whatever the header
    // claims elsewhere.
    if (info.Format.Channels != 1 || info.Format.BitsPerSample != 16 || info.Format.BlockAlign != 2
        || info.FrameCount <= 0) {
        WaveClose(info);
        return WaveTableCheck::WrongFormat;
    }
    return WaveTableCheck::Ok;
}

bool ReadWaveTable(TWaveFileInfo& info, std::span<std::int32_t> table, std::int32_t db0Level)
{
    // A negative FrameCount counts as 0 frames; a file longer than the table is cut.
    const std::size_t frames
        = std::min(table.size(), static_cast<std::size_t>(std::max(info.FrameCount, 0)));
    std::vector<std::uint8_t> bytes(frames * 2);
    info.Stream->Seek(info.DataOffset);
    info.Stream->ReadExact(bytes.data(), bytes.size());
    bool bipolar = false;
    for (std::size_t i = 0; i < frames; ++i) {
        // Two little-endian bytes form each signed sample.
        const auto s = static_cast<std::int16_t>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
        // For example, s = 16384 with db0Level = 1000000 gives 16384000000 / 32767, truncated to
        // 500015.
        const std::int64_t v = std::int64_t { s } * db0Level / 32767;
        table[i] = static_cast<std::int32_t>(
            std::clamp<std::int64_t>(v, INT32_MIN, INT32_MAX)); // -32768 at the largest level
        bipolar = bipolar || table[i] < 0;
    }
    // Entries past the file's frames are silenced.
    std::fill(table.begin() + static_cast<std::ptrdiff_t>(frames), table.end(), 0);
    return bipolar;
}

} // namespace nd
