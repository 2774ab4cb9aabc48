/*
 * Converts text between UTF-8 and Windows-1252, and from UTF-16, one character at a time.
 * DecodeUtf8 and AppendUtf8 handle UTF-8, and ByteToCodePoint and CodePointToByte map single
 * bytes. EncodeFileText and DecodeFileText test the whole text first, then choose a conversion.
 */
#include "support/Cp1252.h"

#include <array>
#include <cstdint>

namespace nd {
namespace {

    // Code points of bytes 0x80..0x9F; 0 marks the five unassigned bytes.
    constexpr std::array<char32_t, 32> kHighControls
        = { 0x20AC, 0, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
              0x2039, 0x0152, 0, 0x017D, 0, 0, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013,
              0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0, 0x017E, 0x0178 };

    char32_t ByteToCodePoint(unsigned char b)
    {
        // Every byte outside 0x80..0x9F is its own code point. Inside that range the table
        // decides, and its zero entries become U+FFFD.
        if (b >= 0x80 && b <= 0x9F) {
            char32_t cp = kHighControls[b - 0x80];
            return cp ? cp : 0xFFFD;
        }
        return b;
    }

    // Returns the byte for a code point, or -1 when Windows-1252 has none.
    int CodePointToByte(char32_t cp)
    {
        if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF))
            return static_cast<int>(cp);
        // Any other code point is searched for among the 32 entries, and its byte is 0x80 plus the
        // index.
        for (std::size_t i = 0; i < kHighControls.size(); ++i)
            if (kHighControls[i] == cp && cp != 0)
                return static_cast<int>(0x80 + i);
        return -1;
    }

    void AppendUtf8(std::string& out, char32_t cp)
    {
        // Example: U+00E9 is below 0x800, so it takes two bytes: 0xC0|(0xE9>>6) = 0xC3 and
        // 0x80|(0xE9&0x3F) = 0xA9.
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }

    // Decodes one UTF-8 sequence at text[pos]; returns its length, 0 when it is not valid.
    std::size_t DecodeUtf8(std::string_view text, std::size_t pos, char32_t& cp)
    {
        auto b0 = static_cast<unsigned char>(text[pos]);
        std::size_t length;
        char32_t minimum;
        if (b0 < 0x80) {
            cp = b0;
            return 1;
        } else if ((b0 & 0xE0) == 0xC0) {
            length = 2, cp = b0 & 0x1F, minimum = 0x80;
        } else if ((b0 & 0xF0) == 0xE0) {
            length = 3, cp = b0 & 0x0F, minimum = 0x800;
        } else if ((b0 & 0xF8) == 0xF0) {
            length = 4, cp = b0 & 0x07, minimum = 0x10000;
        } else {
            return 0;
        }
        // A sequence cut off by the end of the text counts as invalid instead of reading past the
        // view.
        if (pos + length > text.size())
            return 0;
        for (std::size_t i = 1; i < length; ++i) {
            auto b = static_cast<unsigned char>(text[pos + i]);
            if ((b & 0xC0) != 0x80)
                return 0;
            cp = (cp << 6) | (b & 0x3F);
        }
        // Rejects overlong forms, values past U+10FFFF and surrogates. For example, C0 80 decodes
        // to 0, which is below the two-byte minimum of 0x80.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
            return 0;
        return length;
    }

} // namespace

bool FitsCp1252(std::string_view utf8)
{
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp;
        std::size_t n = DecodeUtf8(utf8, pos, cp);
        // One invalid sequence or unmappable character makes the whole text unfit, so
        // EncodeFileText keeps the UTF-8 bytes.
        if (n == 0 || CodePointToByte(cp) < 0)
            return false;
        pos += n;
    }
    return true;
}

std::string Utf8ToCp1252(std::string_view utf8)
{
    std::string out;
    out.reserve(utf8.size());
    for (std::size_t pos = 0; pos < utf8.size();) {
        char32_t cp;
        std::size_t n = DecodeUtf8(utf8, pos, cp);
        // Decoding resumes one byte later, so each stray byte of a broken sequence becomes its own
        // '?'.
        if (n == 0) {
            out += '?';
            pos += 1;
            continue;
        }
        int b = CodePointToByte(cp);
        out += b < 0 ? '?' : static_cast<char>(b);
        pos += n;
    }
    return out;
}

std::string Cp1252ToUtf8(std::string_view cp1252)
{
    std::string out;
    out.reserve(cp1252.size() + cp1252.size() / 4);
    for (char c : cp1252)
        AppendUtf8(out, ByteToCodePoint(static_cast<unsigned char>(c)));
    return out;
}

bool IsMultiByteUtf8(std::string_view bytes)
{
    bool multiByte = false;
    for (std::size_t pos = 0; pos < bytes.size();) {
        char32_t cp;
        std::size_t n = DecodeUtf8(bytes, pos, cp);
        if (n == 0)
            return false;
        // Pure ASCII or empty input answers false, so DecodeFileText sends it through
        // Cp1252ToUtf8, which leaves ASCII unchanged.
        multiByte = multiByte || n > 1;
        pos += n;
    }
    return multiByte;
}

std::string EncodeFileText(std::string_view utf8)
{
    return FitsCp1252(utf8) ? Utf8ToCp1252(utf8) : std::string(utf8);
}

std::string DecodeFileText(std::string_view bytes)
{
    return IsMultiByteUtf8(bytes) ? std::string(bytes) : Cp1252ToUtf8(bytes);
}

std::string Utf16ToUtf8(std::string_view bytes, bool bigEndian)
{
    const auto unitAt = [&](std::size_t i) -> char32_t {
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? (first << 8 | second) : (second << 8 | first);
    };
    constexpr char32_t kReplacement = 0xFFFD;
    std::string out;
    out.reserve(bytes.size() / 2);
    // The condition i + 1 < size stops before an odd last byte.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        const char32_t unit = unitAt(i);
        // A high surrogate pairs only when a whole unit follows and that unit is a low surrogate.
        // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        if (unit >= 0xD800 && unit < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unitAt(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                i += 2;
                continue;
            }
        }
        // An unpaired surrogate of either kind becomes U+FFFD. The unit after an unpaired high
        // surrogate is read on its own in the next round.
        AppendUtf8(out, unit >= 0xD800 && unit < 0xE000 ? kReplacement : unit);
    }
    return out;
}

} // namespace nd
