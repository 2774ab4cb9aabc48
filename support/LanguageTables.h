// Looking texts up by key in the language files ("english.lng", "german.lng", "user.lng"):
// "~~" in a text is a line break, and a missing file, section or key shows the key itself.
// Nothing is cached, so a translator's edit shows at the next lookup.
// Thread: GUI or a device's error handler; reads files, so never on the audio thread.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace nd {

inline constexpr int kLanguageCount = 3;
inline constexpr int kLanguageEnglish = 0;
inline constexpr int kLanguageGerman = 1;
inline constexpr int kLanguageUser = 2;
inline constexpr std::string_view kMessagesSection = "Messages";

// The file names of languages 0 (English), 1 (German) and 2 (the user's own).
struct LanguageFileNames {
    std::array<std::string, kLanguageCount> names { "english.lng", "german.lng", "user.lng" };

    // Index below 0 gives language 0, above 2 gives language 2.
    const std::string& ForIndex(int index) const;
};

// Replaces every "~~" by carriage return + line feed.
std::string ExpandLineBreaks(std::string_view text);

// The text of key in the "Messages" section of that language's file, line breaks expanded: the
// per-user data folder's copy when it has the key, else the program folder's; the key when
// neither has it.
std::string LookupLanguageText(const LanguageFileNames& files, int index, std::string_view key);

// LookupLanguageText with the default file names.
std::string LookupTextIn(std::string_view key, int index);
// LookupTextIn with the engine language index.
std::string LangText(std::string_view key);

// The language of engine texts (devices, encoder, nodes); 0 at start, set by the devices.
int EngineLanguageIndex();
void SetEngineLanguageIndex(int index);

} // namespace nd
