// IniFile: the sections and Key=Value lines of an INI text in the Windows layout (language
// files), decoded to UTF-8 line by line.
// Thread: any; an IniFile is a plain value.
#pragma once

#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace nd {

struct IniEntry {
    std::string key; // without surrounding blanks
    std::string value; // everything after the first "=", as written
};

struct IniSection {
    std::string name;
    std::vector<IniEntry> entries; // in file order

    // The first entry with that key, compared without regard to case; null when none.
    const IniEntry* Find(std::string_view key) const;
};

class IniFile {
public:
    // Files larger than this are not read: a language file is a few hundred kilobytes.
    static constexpr std::size_t kMaxFileBytes = 16u << 20;

    // Parses the bytes of an INI text. Each line is Windows-1252 unless it is valid UTF-8 with
    // multi-byte characters; a leading UTF-8 byte-order mark is skipped, and a text with a UTF-16
    // byte-order mark (as Windows editors save "Unicode") is read as UTF-16. Lines without "="
    // and lines before the first section are ignored; CR LF, LF and a lone CR each end a line.
    static IniFile Parse(std::string_view bytes);
    // Reads and parses a file; nothing when it is missing, unreadable or too large.
    static std::optional<IniFile> Load(const std::filesystem::path& file);

    // The first section with that name, compared without regard to case; null when none.
    const IniSection* FindSection(std::string_view name) const;
    // The value of key in section; nothing when the section or the key is missing.
    std::optional<std::string> Value(std::string_view section, std::string_view key) const;

    const std::vector<IniSection>& Sections() const { return sections_; }

private:
    std::vector<IniSection> sections_;
};

} // namespace nd
