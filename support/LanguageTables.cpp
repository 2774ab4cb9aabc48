/*
 * Looks up message texts by loading each candidate language file on every call and reading its
 * Messages section, with "~~" pairs expanded to CR LF. The engine's current language is kept as a
 * process-wide atomic index.
 */
#include "support/LanguageTables.h"

#include "support/DataFolders.h"
#include "support/IniFile.h"

#include <algorithm>
#include <atomic>

namespace nd {
namespace {

    std::atomic<int> engineLanguageIndex { 0 };

} // namespace

const std::string& LanguageFileNames::ForIndex(int index) const
{
    // Clamping keeps any index inside the array: 5 gives the name at position 2, and -1 the name
    // at position 0.
    return names[static_cast<std::size_t>(std::clamp(index, 0, kLanguageCount - 1))];
}

std::string ExpandLineBreaks(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        // Pairs are taken from left to right, so "~~~" becomes CR LF followed by a single "~".
        if (text[i] == '~' && i + 1 < text.size() && text[i + 1] == '~') {
            out += "\r\n";
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

std::string LookupLanguageText(const LanguageFileNames& files, int index, std::string_view key)
{
    // A damaged or partial copy in the user's folder must not hide the shipped text.
    for (const auto& file : DataFileSearchOrder(files.ForIndex(index))) {
        const auto ini = IniFile::Load(file);
        // A file that fails to load or lacks the key moves the search on to the next candidate
        // instead of ending it.
        if (const auto value = ini ? ini->Value(kMessagesSection, key) : std::nullopt)
            return ExpandLineBreaks(*value);
    }
    return std::string(key);
}

std::string LookupTextIn(std::string_view key, int index)
{
    return LookupLanguageText(LanguageFileNames {}, index, key);
}

std::string LangText(std::string_view key) { return LookupTextIn(key, EngineLanguageIndex()); }

// The index is read and written on its own, and no other data is ordered by it, so relaxed
// ordering is used.
int EngineLanguageIndex() { return engineLanguageIndex.load(std::memory_order_relaxed); }

void SetEngineLanguageIndex(int index)
{
    engineLanguageIndex.store(index, std::memory_order_relaxed);
}

} // namespace nd
