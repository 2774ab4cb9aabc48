/*
 * Splits the "|"-joined filter into description and pattern pairs, tidies each pattern list and
 * rebuilds Qt's ";;"-joined form. DefaultSuffix reads only the first pair's first pattern. The
 * helpers work on string_views into the input, and text is copied only into the results.
 */
#include "app/FileDialogFilter.h"

#include <vector>

namespace nd {
namespace FileDialogFilterFile {

    // Strips spaces only, not tabs, from both ends; an empty or all-blank text gives an empty
    // view.
    std::string_view Trimmed(std::string_view text)
    {
        const std::size_t first = text.find_first_not_of(' ');
        if (first == std::string_view::npos)
            return {};
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    }

    // Always yields at least one part, so n separators give n + 1 parts: "" gives [""] and "a|"
    // gives ["a", ""].
    std::vector<std::string_view> Split(std::string_view text, char separator)
    {
        std::vector<std::string_view> parts;
        while (true) {
            const std::size_t at = text.find(separator);
            parts.push_back(text.substr(0, at));
            if (at == std::string_view::npos)
                return parts;
            text.remove_prefix(at + 1);
        }
    }

    // The description without a closing "(...)".
    std::string_view BareDescription(std::string_view description)
    {
        description = Trimmed(description);
        if (description.ends_with(')')) {
            const std::size_t open = description.rfind('(');
            if (open != std::string_view::npos)
                description = Trimmed(description.substr(0, open));
        }
        return description;
    }

    std::string QtPatterns(std::string_view patterns)
    {
        std::string joined;
        for (std::string_view pattern : Split(patterns, ';')) {
            pattern = Trimmed(pattern);
            if (pattern.empty())
                continue;
            if (!joined.empty())
                joined += ' ';
            joined += pattern == "*.*" ? std::string_view("*") : pattern;
        }
        return joined;
    }

} // namespace FileDialogFilterFile

using namespace FileDialogFilterFile;

std::string QtFileDialogFilter(std::string_view filter)
{
    const std::vector<std::string_view> parts = Split(filter, '|');
    std::string qt;
    // Steps over whole pairs only; an odd last part, a description with no pattern field, is
    // ignored because i + 1 must be in range.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        const std::string patterns = QtPatterns(parts[i + 1]);
        if (patterns.empty())
            continue;
        std::string_view description = BareDescription(parts[i]);
        // A description that was nothing but its pattern list, such as "(*.txt)", falls back to
        // the patterns and gives "*.txt (*.txt)".
        if (description.empty())
            description = patterns;
        if (!qt.empty())
            qt += ";;";
        qt += std::string(description) + " (" + patterns + ")";
    }
    return qt;
}

std::string DefaultSuffix(std::string_view filter)
{
    const std::vector<std::string_view> parts = Split(filter, '|');
    if (parts.size() < 2)
        return {};
    const std::string_view first = Trimmed(Split(parts[1], ';').front());
    // Rejects "*", "*." and anything not starting with "*."; "*.nbx" passes with the extension
    // "nbx".
    if (!first.starts_with("*.") || first.size() == 2)
        return {};
    const std::string_view extension = first.substr(2);
    // Wildcards or a second dot, as in "*.tar.gz" or "*.n?x", give no suffix.
    if (extension.find_first_of("*?[.") != std::string_view::npos)
        return {};
    return std::string(extension);
}

} // namespace nd
