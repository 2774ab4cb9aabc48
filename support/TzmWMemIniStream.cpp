/*
 * Parses INI text once into an ordered list of sections, each keeping its raw lines, and serves
 * every read and edit from that list. Find locates a section by case-insensitive name, and each
 * reader and writer goes through it. HasName matches a line's key the same way, with blanks around
 * the name ignored. Duplicate headers are kept as separate sections, but Find only ever reaches
 * the first of them, while EraseSection removes them all.
 */
#include "support/TzmWMemIniStream.h"

#include "support/TextCase.h"

#include <algorithm>
#include <utility>

namespace nd {
namespace TzmWMemIniStreamLines {

    // The name of a "name=value" line: the text before "=", blanks trimmed; the whole line
    // when it has no "=".
    std::string_view NameOf(std::string_view line)
    {
        // find gives npos when there is no '=', and substr(0, npos) keeps the whole line; e.g. "
        // Size = 8" gives "Size".
        return TrimBlanks(line.substr(0, line.find('=')));
    }

    bool HasName(std::string_view line, std::string_view name)
    {
        // A line without '=' never matches, even when its text equals name; both sides are
        // trimmed, so "Left =5" matches " left".
        return line.find('=') != std::string_view::npos
            && EqualsNoCase(NameOf(line), TrimBlanks(name));
    }

} // namespace TzmWMemIniStreamLines

using TzmWMemIniStreamLines::HasName;
using TzmWMemIniStreamLines::NameOf;

TzmWMemIniStream::TzmWMemIniStream(std::string_view text)
{
    while (!text.empty()) {
        // A CRLF pair is skipped as one break, so it does not yield an empty line; a lone CR or LF
        // is one break too. For "a\r\nb", end is 1, two characters go and "b" remains.
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos)
            text = {};
        else
            text.remove_prefix(end + (text.substr(end).starts_with("\r\n") ? 2 : 1));
        // A comment needs ';' in the first column: an indented ';' line is kept as a value line.
        if (TrimBlanks(line).empty() || line.starts_with(';'))
            continue;
        // A header must fill the whole line, so "[Name] " with a trailing blank is a value line;
        // "[]" starts a section with an empty name.
        if (line.size() >= 2 && line.front() == '[' && line.back() == ']')
            sections_.push_back({ std::string(line.substr(1, line.size() - 2)), {} });
        else if (!sections_.empty())
            sections_.back().lines.emplace_back(line);
    }
}

// Linear search that returns the first match.
const TzmWMemIniStream::Section* TzmWMemIniStream::Find(std::string_view section) const
{
    for (const Section& s : sections_)
        if (EqualsNoCase(s.name, section))
            return &s;
    return nullptr;
}

TzmWMemIniStream::Section* TzmWMemIniStream::Find(std::string_view section)
{
    return const_cast<Section*>(std::as_const(*this).Find(section));
}

std::vector<std::string> TzmWMemIniStream::ReadSectionValues(std::string_view section) const
{
    const Section* s = Find(section);
    return s ? s->lines : std::vector<std::string> {};
}

std::vector<std::string> TzmWMemIniStream::ReadSection(std::string_view section) const
{
    std::vector<std::string> names;
    // A line without '=' contributes its whole trimmed text as a name, although ReadString and
    // HasName never match such a line.
    if (const Section* s = Find(section))
        for (const std::string& line : s->lines)
            names.emplace_back(NameOf(line));
    return names;
}

std::string TzmWMemIniStream::ReadString(
    std::string_view section, std::string_view name, std::string_view fallback) const
{
    // The value after the first '=' comes back untrimmed: "Top = 5" gives " 5".
    if (const Section* s = Find(section))
        for (const std::string& line : s->lines)
            if (HasName(line, name))
                return line.substr(line.find('=') + 1);
    return std::string(fallback);
}

void TzmWMemIniStream::WriteString(
    std::string_view section, std::string_view name, std::string_view value)
{
    Section* s = Find(section);
    if (!s)
        s = &sections_.emplace_back(Section { std::string(section), {} });
    // The line keeps name as given, while matching trims it, so the blanks of " top" end up in the
    // file text.
    std::string line = std::string(name) + "=" + std::string(value);
    for (std::string& old : s->lines)
        if (HasName(old, name)) {
            // Only the first matching line is replaced; later duplicates stay, hidden from
            // ReadString.
            old = std::move(line);
            return;
        }
    s->lines.push_back(std::move(line));
}

void TzmWMemIniStream::EraseSection(std::string_view section)
{
    // Removes every section of that name, not only the one Find returns.
    std::erase_if(sections_, [&](const Section& s) { return EqualsNoCase(s.name, section); });
}

void TzmWMemIniStream::DeleteKey(std::string_view section, std::string_view name)
{
    // Removes every matching line, but only in the first section of that name; nothing happens
    // when the section is missing.
    if (Section* s = Find(section))
        std::erase_if(s->lines, [&](const std::string& line) { return HasName(line, name); });
}

} // namespace nd
