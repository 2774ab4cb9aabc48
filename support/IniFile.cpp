/*
 * Turns INI bytes into sections of key/value entries. Parse first skips a UTF-8 byte-order mark or
 * converts UTF-16 text, then splits the bytes into lines and decodes each one. Each Key=Value line
 * is attached to the most recent section header. Load reads a whole regular file in chunks under a
 * size cap and hands the bytes to Parse. Lookups scan sections and entries in order with
 * case-blind names, so among duplicates the first one wins.
 */
#include "support/IniFile.h"

#include "support/Cp1252.h"
#include "support/RegularFile.h"
#include "support/ScopeExit.h"
#include "support/TextCase.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace nd {

const IniEntry* IniSection::Find(std::string_view key) const
{
    for (const IniEntry& entry : entries)
        if (EqualsNoCase(entry.key, key))
            return &entry;
    return nullptr;
}

namespace {

    // Takes the next line off text; CR LF, LF and a lone CR end it.
    std::string_view TakeLine(std::string_view& text)
    {
        // When no break is left, end is npos and substr takes the rest as the final line.
        const std::size_t end = text.find_first_of("\r\n");
        const std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            // CR followed by LF counts as one two-byte break. For example, "a\r\rb" yields "a",
            // then an empty line, then "b".
            const bool crLf = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (crLf ? 2 : 1));
        }
        return line;
    }

} // namespace

IniFile IniFile::Parse(std::string_view bytes)
{
    std::string utf16Text;
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        bytes.remove_prefix(3);
    } else if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
        // The flag is true only for the FE FF mark, so the first byte selects the byte order of
        // the conversion.
        utf16Text = Utf16ToUtf8(bytes.substr(2), bytes[0] == '\xFE');
        // From here on, bytes views utf16Text, which lives until Parse returns.
        bytes = utf16Text;
    }
    IniFile ini;
    IniSection* section = nullptr;
    while (!bytes.empty()) {
        const std::string line = DecodeFileText(TakeLine(bytes));
        const std::string_view trimmed = TrimBlanks(line);
        // A "[" line without "]" is not a header and falls through to be tried as an entry.
        if (trimmed.starts_with('[')) {
            const std::size_t close = trimmed.find(']');
            if (close != std::string_view::npos) {
                ini.sections_.push_back(
                    { std::string(TrimBlanks(trimmed.substr(1, close - 1))), {} });
                // The pointer is taken again after each push_back, because growing sections_ may
                // move the earlier sections.
                section = &ini.sections_.back();
                continue;
            }
        }
        const std::size_t equals = line.find('=');
        // Lines before the first header are dropped, and so are lines with no "=".
        if (!section || equals == std::string::npos)
            continue;
        // The key is trimmed but the value keeps its blanks, so "  = x" gives an empty key and the
        // value " x".
        section->entries.push_back(
            { std::string(TrimBlanks(std::string_view(line).substr(0, equals))),
                line.substr(equals + 1) });
    }
    return ini;
}

std::optional<IniFile> IniFile::Load(const std::filesystem::path& file)
{
    std::string why;
    const int fd = OpenRegularFile(file.string(), O_RDONLY, why);
    if (fd < 0)
        return std::nullopt;
    // Closes the descriptor on every return below, including the returns inside the loop.
    const ScopeExit closeFile([fd] { ::close(fd); });
    std::string bytes;
    char chunk[16384];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // An interrupted read is simply retried.
        if (n < 0 && errno == EINTR)
            continue;
        // Any other read error, or growth past kMaxFileBytes, gives nothing rather than a partial
        // file.
        if (n < 0 || bytes.size() + static_cast<std::size_t>(n) > kMaxFileBytes)
            return std::nullopt;
        // A read of zero bytes is end of file, so the whole text is parsed at once.
        if (n == 0)
            return Parse(bytes);
        bytes.append(chunk, static_cast<std::size_t>(n));
    }
}

const IniSection* IniFile::FindSection(std::string_view name) const
{
    for (const IniSection& section : sections_)
        if (EqualsNoCase(section.name, name))
            return &section;
    return nullptr;
}

std::optional<std::string> IniFile::Value(std::string_view section, std::string_view key) const
{
    const IniSection* s = FindSection(section);
    const IniEntry* entry = s ? s->Find(key) : nullptr;
    if (!entry)
        return std::nullopt;
    return entry->value;
}

} // namespace nd
