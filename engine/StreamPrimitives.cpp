/*
 * Encodes and decodes the sheet format's values by copying their in-memory bytes, which the
 * static_assert ties to a little-endian host. Strings pass through the file text encoding and
 * carry a 32-bit length prefix. Readers throw StreamError on short data, impossible lengths and
 * non-finite doubles, naming the byte where the value began.
 */
#include "engine/StreamPrimitives.h"

#include "support/Cp1252.h"

#include <bit>
#include <cmath>
#include <cstring>

namespace nd {
namespace {

    template <class T> void WriteLittle(Stream& s, T v)
    {
        static_assert(
            std::endian::native == std::endian::little, "the sheet format is little-endian");
        s.Write(&v, sizeof v);
    }

    template <class T> T ReadLittle(Stream& s)
    {
        T v;
        // ReadExact throws on short data, so a value is never returned partly filled.
        s.ReadExact(&v, sizeof v);
        return v;
    }

} // namespace

void WriteString(Stream& s, std::string_view text)
{
    // The length prefix counts the encoded bytes that follow, not the characters of text.
    std::string bytes = EncodeFileText(text);
    WriteInt(s, static_cast<std::int32_t>(bytes.size()));
    s.Write(bytes.data(), bytes.size());
}

std::string ReadString(Stream& s)
{
    std::int64_t at = s.Position();
    std::int32_t length = ReadInt(s);
    // Checked before allocating, so a damaged length cannot request more memory than the bytes
    // left. For example, length 1000 with 12 bytes left throws.
    if (length < 0 || length > s.Remaining())
        throw StreamError("string length " + std::to_string(length) + " at byte "
            + std::to_string(at) + " does not fit the data");
    std::string bytes(static_cast<std::size_t>(length), '\0');
    s.ReadExact(bytes.data(), bytes.size());
    return DecodeFileText(bytes);
}

void StringSize(std::string_view text, int& size)
{
    // Mirrors WriteString: 4 length bytes plus the encoded bytes, so text that encodes to 5 bytes
    // adds 9.
    size += 4 + static_cast<int>(EncodeFileText(text).size());
}

void WriteInt(Stream& s, std::int32_t v) { WriteLittle(s, v); }
std::int32_t ReadInt(Stream& s) { return ReadLittle<std::int32_t>(s); }
void WriteWord(Stream& s, std::uint16_t v) { WriteLittle(s, v); }
std::uint16_t ReadWord(Stream& s) { return ReadLittle<std::uint16_t>(s); }
void WriteBool(Stream& s, bool v) { WriteLittle<std::uint8_t>(s, v ? 1 : 0); }
// Any nonzero byte reads back as true.
bool ReadBool(Stream& s) { return ReadLittle<std::uint8_t>(s) != 0; }
void WriteDouble(Stream& s, double v) { WriteLittle(s, v); }

double ReadDouble(Stream& s)
{
    // Kept before reading so the error names where the double began.
    std::int64_t at = s.Position();
    double v = ReadLittle<double>(s);
    if (!std::isfinite(v))
        throw StreamError("invalid number at byte " + std::to_string(at));
    return v;
}

void WriteInt64(Stream& s, std::int64_t v) { WriteLittle(s, v); }
std::int64_t ReadInt64(Stream& s) { return ReadLittle<std::int64_t>(s); }

void WriteRect(Stream& s, const Rect& r)
{
    WriteInt(s, r.left);
    WriteInt(s, r.top);
    WriteInt(s, r.right);
    WriteInt(s, r.bottom);
}

Rect ReadRect(Stream& s)
{
    Rect r;
    r.left = ReadInt(s);
    r.top = ReadInt(s);
    r.right = ReadInt(s);
    r.bottom = ReadInt(s);
    return r;
}

void WriteWindowPlacement(Stream& s, const WindowPlacement& p)
{
    // Four 4-byte integers plus the one-byte flag make the 17 bytes of kWindowPlacementSize.
    WriteRect(s, p.bounds);
    WriteBool(s, p.visible);
}

WindowPlacement ReadWindowPlacement(Stream& s)
{
    WindowPlacement p;
    p.bounds = ReadRect(s);
    p.visible = ReadBool(s);
    return p;
}

// No length prefix is written, because the scanner recognises tokens by their exact bytes.
void WriteToken(Stream& s, std::string_view token) { s.Write(token.data(), token.size()); }

const char* BoolText(bool b) { return b ? "true" : "false"; }

} // namespace nd
