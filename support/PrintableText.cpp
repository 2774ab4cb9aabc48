/*
 * Escapes control bytes one at a time for terminal output, and writes text by its exact length.
 */
#include "support/PrintableText.h"

namespace nd {
namespace {

    void AppendEscape(std::string& out, unsigned code)
    {
        constexpr char kHex[] = "0123456789abcdef";
        out += "\\x";
        // Writes the byte as two lowercase hex digits; for example, 0x1B gives "\x1b".
        out += kHex[(code >> 4) & 0xF];
        out += kHex[code & 0xF];
    }

} // namespace

std::string PrintableText(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\t')
            out += "\\t";
        else if (byte == '\n')
            out += "\\n";
        else if (byte == '\r')
            out += "\\r";
        else if (byte < 0x20 || byte == 0x7F)
            AppendEscape(out, byte);
        else if (byte == 0xC2 && i + 1 < text.size()
            && static_cast<unsigned char>(text[i + 1]) >= 0x80
            && static_cast<unsigned char>(text[i + 1]) <= 0x9F)
            AppendEscape(out, static_cast<unsigned char>(text[++i]));
        else
            out += static_cast<char>(byte);
    }
    return out;
}

void WriteText(std::FILE* file, std::string_view text)
{
    std::fwrite(text.data(), 1, text.size(), file);
}

} // namespace nd
