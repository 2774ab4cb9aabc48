/*
 * Checks the shipped language files against each other and against the program's sources. The
 * sources are walked for quoted literals that start with a key prefix, and each such key must be
 * in the message section of every shipped file. The files must also share one set of message keys
 * and describe their markers. They must keep their single-byte encoding and keep platform words
 * out of texts the code shows. Every English text needs a German one that is empty or not in the
 * same way and has as many %s.
 */
#include "support/IniFile.h"
#include "support/LanguageTables.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <set>

namespace nd {
namespace {

    const std::filesystem::path kRepository = ND_SOURCE_DIR;
    // All paths are rooted at ND_SOURCE_DIR, and the language files sit under support/lang there.
    const std::filesystem::path kLanguageFolder = kRepository / "support" / "lang";
    const char* const kShippedFiles[] = { "english.lng", "german.lng", "user.lng" };

    // A file without the messages section yields an empty set, which then fails the comparisons
    // below instead of crashing; duplicate keys collapse into one.
    std::set<std::string> MessageKeys(const IniFile& ini)
    {
        std::set<std::string> keys;
        if (const IniSection* messages = ini.FindSection(kMessagesSection))
            for (const IniEntry& entry : messages->entries)
                keys.insert(entry.key);
        return keys;
    }

    // An unreadable file is reported as a failure but an empty IniFile is returned, so the calling
    // test carries on and reports its other checks too.
    IniFile LoadShipped(const char* name)
    {
        auto ini = IniFile::Load(kLanguageFolder / name);
        if (!ini)
            ADD_FAILURE() << "cannot read " << (kLanguageFolder / name);
        return ini ? *ini : IniFile();
    }

    bool IsKeyCharacter(char c)
    {
        // Letters, digits and underscore only, so a literal holding a space or punctuation is
        // never read as a key.
        return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')
            || c == '_';
    }

    // The string literals of the text that have the form of a language key ("nbl_...").
    void CollectKeyLiterals(std::string_view text, std::set<std::string>& keys)
    {
        // Only these prefixes count, and a literal that is exactly a prefix, such as "CASIO_", is
        // skipped by the length check below.
        const std::string_view prefixes[] = { "nbl_", "CzmW_", "CDX_", "CASIO_", "CLAME_" };
        // Every quote is tried as an opening quote, closing quotes included; these only yield a
        // key if key characters and another quote follow them directly.
        for (std::size_t open = text.find('"'); open != std::string_view::npos;
             open = text.find('"', open + 1)) {
            std::size_t end = open + 1;
            while (end < text.size() && IsKeyCharacter(text[end]))
                ++end;
            // The run must stop exactly on a quote: in "nbl_x y" it stops on the space, so that
            // literal is skipped.
            if (end == text.size() || text[end] != '"')
                continue;
            const std::string_view word = text.substr(open + 1, end - open - 1);
            for (std::string_view prefix : prefixes)
                if (word.starts_with(prefix) && word.size() > prefix.size())
                    keys.insert(std::string(word));
        }
    }

    // Every key literal in the program's sources.
    std::set<std::string> KeysUsedByTheCode()
    {
        std::set<std::string> keys;
        for (auto it = std::filesystem::recursive_directory_iterator(kRepository);
             it != std::filesystem::recursive_directory_iterator(); ++it) {
            const std::string name = it->path().filename().string();
            // Folders starting with a dot or "build", and the tests folder, are not entered, so
            // build output and these tests' own sample literals are not counted.
            if (it->is_directory()
                && (name.starts_with(".") || name.starts_with("build") || name == "tests")) {
                // Stops descent into this folder only; the iterator still moves on past it as
                // usual.
                it.disable_recursion_pending();
                continue;
            }
            const std::string ext = it->path().extension().string();
            if (it->is_regular_file() && (ext == ".cpp" || ext == ".h"))
                CollectKeyLiterals(test::ReadBytes(it->path()), keys);
        }
        return keys;
    }

    TEST(ShippedLanguageFiles, allCarryTheSameMessageKeys)
    {
        const std::set<std::string> english = MessageKeys(LoadShipped("english.lng"));
        // A floor of 89 English keys keeps an empty or truncated file from passing just because
        // all three sets are empty.
        EXPECT_GE(english.size(), 89u);
        EXPECT_EQ(MessageKeys(LoadShipped("german.lng")), english);
        EXPECT_EQ(MessageKeys(LoadShipped("user.lng")), english);
    }

    TEST(ShippedLanguageFiles, carryEveryKeyTheCodeUses)
    {
        const std::set<std::string> used = KeysUsedByTheCode();
        // A known key must be found, proving the source walk reached the program's code at all.
        EXPECT_TRUE(used.contains("CzmW_TSaveFileQuery"));
        std::set<std::string> sample;
        // Checks the scanner itself: "nbl_x y" holds a space and "CASIO_" is a bare prefix, while
        // the adjacent "CLAME_Lame" is still found, so exactly two keys remain.
        CollectKeyLiterals(
            R"(LangText("CDX_ErrorCaption") + "nbl_x y" + "CASIO_" "CLAME_Lame")", sample);
        EXPECT_EQ(sample, (std::set<std::string> { "CDX_ErrorCaption", "CLAME_Lame" }));
        for (const char* name : kShippedFiles) {
            const std::set<std::string> keys = MessageKeys(LoadShipped(name));
            for (const std::string& key : used)
                EXPECT_TRUE(keys.contains(key)) << key << " is missing from " << name;
        }
    }

    TEST(ShippedLanguageFiles, explainTheMarkersToTranslators)
    {
        for (const char* name : kShippedFiles) {
            const IniFile ini = LoadShipped(name);
            // Only the presence of the two Description entries is tested, not their wording.
            EXPECT_TRUE(ini.Value("Description", "&")) << name;
            EXPECT_TRUE(ini.Value("Description", "~~")) << name;
        }
    }

    TEST(ShippedLanguageFiles, areWindows1252OnDisk)
    {
        const std::string english = test::ReadBytes(kLanguageFolder / "english.lng");
        // Each file must contain its first byte sequence and lack the second; a copy saved in
        // another encoding would flip both checks.
        EXPECT_NE(english.find("Can\xB4t"), std::string::npos);
        EXPECT_EQ(english.find("\xC2\xB4"), std::string::npos);
        const std::string german = test::ReadBytes(kLanguageFolder / "german.lng");
        EXPECT_NE(german.find("Ger\xE4t"), std::string::npos);
        EXPECT_EQ(german.find("\xC3\xA4"), std::string::npos);
    }

    TEST(ShippedLanguageFiles, textsTheCodeShowsNameNoWindowsFacility)
    {
        const std::string_view windowsWords[]
            = { "DirectX", "Direct-X", "DirectSound", "DirectShow", "SoundBuffer", "CaptureBuffer",
                  "CooperativeLevel", ".dll", "Dll", "c:\\", "ASIO", "zmDXExtern" };
        const std::set<std::string> used = KeysUsedByTheCode();
        for (const char* name : { "english.lng", "german.lng" }) {
            const IniFile ini = LoadShipped(name);
            for (const std::string& key : used) {
                // A key absent from a file reads as empty text and passes here;
                // carryEveryKeyTheCodeUses is what catches its absence.
                const std::string text = ini.Value(kMessagesSection, key).value_or("");
                for (std::string_view word : windowsWords)
                    EXPECT_EQ(text.find(word), std::string::npos)
                        << name << ": " << key << "=" << text;
            }
        }
    }

    TEST(ShippedLanguageFiles, germanTextsAreTranslatedWhereEnglishHasText)
    {
        const IniFile english = LoadShipped("english.lng");
        const IniFile german = LoadShipped("german.lng");
        for (const std::string& key : MessageKeys(english)) {
            const std::string en = english.Value(kMessagesSection, key).value_or("");
            const std::string de = german.Value(kMessagesSection, key).value_or("");
            // A text may be empty only where the other language's text is empty too.
            EXPECT_EQ(en.empty(), de.empty()) << key;
            // Each "%s" is filled by position, so both must have the same number.
            const auto count = [](const std::string& s) {
                std::size_t n = 0;
                // The search restarts two characters on, so "%s%s" counts 2.
                for (std::size_t p = s.find("%s"); p != std::string::npos; p = s.find("%s", p + 2))
                    ++n;
                return n;
            };
            EXPECT_EQ(count(en), count(de)) << key;
        }
    }

} // namespace
} // namespace nd
