// Table files: mono 16-bit wave files whose frames become a table node's entries, scaled to the
// node's 0 dB level.
// Thread: GUI; reads files, may allocate.
#pragma once

#include "soundfiles/TWaveFileInfo.h"

#include <cstdint>
#include <span>
#include <string>

namespace nd {

enum class WaveTableCheck {
    Ok, // open, positioned at the first frame
    CannotOpen, // info.ErrorCode says why
    WrongFormat, // not mono, not 16 bits per sample, or no frames
};

// Opens fileName and checks that it can be a table. Only an Ok answer leaves info open.
WaveTableCheck OpenWaveTable(const std::string& fileName, TWaveFileInfo& info);

// Reads table.size() frames (at most FrameCount) of an open table file into table, each 16-bit
// sample s as s * db0Level div 32767 (64-bit product, truncating division); entries beyond the
// file's frames become 0. Returns whether a value is negative. Throws StreamError when the file
// cannot be read.
bool ReadWaveTable(TWaveFileInfo& info, std::span<std::int32_t> table, std::int32_t db0Level);

} // namespace nd
