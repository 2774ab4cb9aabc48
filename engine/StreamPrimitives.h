// Little-endian values of the sheet format: Integer, Word, Boolean, Double, 64-bit integer,
// length-prefixed Windows-1252 strings, rectangles and window placements.
// Thread: GUI; may allocate.
#pragma once

#include "engine/Stream.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace nd {

struct Rect {
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    bool operator==(const Rect&) const = default;
};

// A window's bounds and visibility: 17 bytes in a stream.
struct WindowPlacement {
    Rect bounds;
    bool visible = false;
    bool operator==(const WindowPlacement&) const = default;
};

inline constexpr int kWindowPlacementSize = 17;

void WriteString(Stream& s, std::string_view text);
std::string ReadString(Stream& s);
// Adds the bytes WriteString writes for text: 4 + its encoded length.
void StringSize(std::string_view text, int& size);

void WriteInt(Stream& s, std::int32_t v);
std::int32_t ReadInt(Stream& s);
void WriteWord(Stream& s, std::uint16_t v);
std::uint16_t ReadWord(Stream& s);
void WriteBool(Stream& s, bool v);
bool ReadBool(Stream& s);
void WriteDouble(Stream& s, double v);
// Throws StreamError for NaN and infinities: no such value may reach the engine.
double ReadDouble(Stream& s);
void WriteInt64(Stream& s, std::int64_t v);
std::int64_t ReadInt64(Stream& s);
void WriteRect(Stream& s, const Rect& r);
Rect ReadRect(Stream& s);
void WriteWindowPlacement(Stream& s, const WindowPlacement& p);
WindowPlacement ReadWindowPlacement(Stream& s);
// Writes raw text without a length (the sheet's tokens).
void WriteToken(Stream& s, std::string_view token);

const char* BoolText(bool b);

} // namespace nd
