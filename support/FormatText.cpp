/*
 * Copies the text in one pass, putting the next argument in place of each "%s" and a single "%" in
 * place of "%%". Any other "%", including a final lone one, is copied as it is.
 */
#include "support/FormatText.h"

namespace nd {

std::string FormatTextList(std::string_view text, std::initializer_list<std::string_view> args)
{
    std::string out;
    out.reserve(text.size());
    auto next = args.begin();
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 1 < text.size()) {
            if (text[i + 1] == '%') {
                out += '%';
                ++i;
                continue;
            }
            // When the arguments have run out, "%s" falls through and both characters are copied
            // unchanged.
            if (text[i + 1] == 's' && next != args.end()) {
                out += *next++;
                ++i;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

} // namespace nd
