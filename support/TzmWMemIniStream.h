// TzmWMemIniStream: an INI text held in memory, read and edited by section and name; the window
// layouts are read with it. Section and name lookups ignore letter case; nothing is written
// back anywhere.
// Thread: any; a TzmWMemIniStream is a plain value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace nd {

class TzmWMemIniStream {
public:
    TzmWMemIniStream() = default;
    // Empty lines and lines starting with ";" are dropped; "[Name]" starts a section; any other
    // line, unchanged, belongs to the section above it, and lines before the first are dropped.
    explicit TzmWMemIniStream(std::string_view text);

    // The lines of section in order; empty when it is missing.
    std::vector<std::string> ReadSectionValues(std::string_view section) const;
    // The names (text before "=") of those lines.
    std::vector<std::string> ReadSection(std::string_view section) const;
    // The text after "name=" of the first line with that name, else fallback.
    std::string ReadString(
        std::string_view section, std::string_view name, std::string_view fallback) const;

    // Replaces the first line with that name, or appends "name=value", adding the section when
    // it is missing.
    void WriteString(std::string_view section, std::string_view name, std::string_view value);
    void EraseSection(std::string_view section);
    void DeleteKey(std::string_view section, std::string_view name);

private:
    struct Section {
        std::string name;
        std::vector<std::string> lines;
    };

    const Section* Find(std::string_view section) const;
    Section* Find(std::string_view section);

    std::vector<Section> sections_;
};

} // namespace nd
