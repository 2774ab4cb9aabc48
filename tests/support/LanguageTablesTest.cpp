/*
 * Checks that LookupTextIn picks a .lng file by language index: 0, 1 and 2 select the english,
 * german and user files, and lower or higher indexes clamp to the ends. It reads the Messages
 * section and shows the key itself when the file, section or key is missing. A per-user copy of a
 * file is read before the program folder's, and a damaged user file falls back to the shipped text
 * key by key. An edit between two lookups shows in the second.
 */
#include "support/LanguageTables.h"

#include "support/IniFile.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    class LanguageTables : public testing::Test {
    protected:
        void SetUp() override
        {
            // Each test starts with one Greeting in each of the three program-folder files,
            // written with CR LF line ends.
            folders.WriteProgramFile("english.lng", "[Messages]\r\nGreeting=Hello\r\n");
            folders.WriteProgramFile("german.lng", "[Messages]\r\nGreeting=Hallo\r\n");
            folders.WriteProgramFile("user.lng", "[Messages]\r\nGreeting=Saluton\r\n");
        }
        // The engine language index is shared state, so it is set back to 0 after each test to
        // keep the next test on English.
        void TearDown() override { SetEngineLanguageIndex(0); }

        test::ScopedDataFolders folders;
    };

    TEST_F(LanguageTables, indexOutsideTheThreeLanguagesTakesTheNearestFile)
    {
        const std::pair<int, const char*> cases[]
            = { { -1, "Hello" }, { 0, "Hello" }, { 1, "Hallo" }, { 2, "Saluton" }, { 3, "Saluton" },
                  { 1000, "Saluton" }, { -1000, "Hello" } };
        for (const auto& [index, text] : cases)
            EXPECT_EQ(LookupTextIn("Greeting", index), text) << index;
    }

    TEST_F(LanguageTables, missingKeySectionOrFileShowsTheKey)
    {
        // First the key is absent from Messages, then german.lng holds it only under another
        // section, then user.lng is deleted. Each case shows the key itself.
        EXPECT_EQ(LookupTextIn("nbl_StatusDSPOnText", 0), "nbl_StatusDSPOnText");
        folders.WriteProgramFile("german.lng", "[Other]\nnbl_StatusDSPOnText=DSP: An\n");
        EXPECT_EQ(LookupTextIn("nbl_StatusDSPOnText", 1), "nbl_StatusDSPOnText");
        std::filesystem::remove(folders.ProgramFile("user.lng"));
        EXPECT_EQ(LookupTextIn("Greeting", 2), "Greeting");
    }

    TEST_F(LanguageTables, keyMatchesWithoutRegardToCase)
    {
        folders.WriteProgramFile("english.lng", "[Messages]\nCzmW_TFileNotExistsTitel=Open %s\n");
        EXPECT_EQ(LookupTextIn("CzmW_tFileNotExistsTitel", 0), "Open %s");
    }

    TEST_F(LanguageTables, doubleTildeBecomesCarriageReturnLineFeed)
    {
        // Each ~~ pair becomes CR LF. In a~b~~~c the lone tilde stays, and of the three tildes the
        // first two pair up while the third stays before c.
        folders.WriteProgramFile("english.lng", "[Messages]\nTwo=Min~~Bitrate~~\n");
        EXPECT_EQ(LookupTextIn("Two", 0), "Min\r\nBitrate\r\n");
        EXPECT_EQ(ExpandLineBreaks("a~b~~~c"), "a~b\r\n~c");
    }

    TEST_F(LanguageTables, windows1252BytesComeOutAsUtf8)
    {
        folders.WriteProgramFile("english.lng", "[Messages]\nK=Can\xB4t find %s\n");
        EXPECT_EQ(LookupTextIn("K", 0), "Can\xC2\xB4t find %s");
    }

    TEST_F(LanguageTables, aFileEditedBetweenTwoLookupsShowsTheNewText)
    {
        EXPECT_EQ(LookupTextIn("Greeting", 0), "Hello");
        folders.WriteProgramFile("english.lng", "[Messages]\nGreeting=Good morning\n");
        EXPECT_EQ(LookupTextIn("Greeting", 0), "Good morning");
    }

    TEST_F(LanguageTables, perUserFileIsReadBeforeTheProgramFolder)
    {
        folders.WriteUserFile("german.lng", "[Messages]\nGreeting=Servus\n");
        EXPECT_EQ(LookupTextIn("Greeting", 1), "Servus");
        EXPECT_EQ(LookupTextIn("Greeting", 0), "Hello");
    }

    // Builds UTF-16 little-endian bytes with a mark by following each ASCII character with a zero
    // byte.
    std::string Utf16LittleEndianWithMark(std::string_view ascii)
    {
        std::string bytes = "\xFF\xFE";
        for (const char c : ascii)
            bytes += { c, '\0' };
        return bytes;
    }

    TEST_F(LanguageTables, aDamagedUserFileFallsBackToTheShippedTextKeyByKey)
    {
        struct Case {
            const char* what;
            std::string userBytes;
            const char* greeting; // what "Greeting" shows in English
        };
        const Case cases[] = {
            { "empty", "", "Hello" },
            { "oversized", "", "Hello" },
            { "binary junk", "\x01\x02\xFF\xFE\x80[", "Hello" },
            { "another key only", "[Messages]\r\nOther=x\r\n", "Hello" },
            { "UTF-16 with mark, other key", Utf16LittleEndianWithMark("[Messages]\r\nOther=x\r\n"),
                "Hello" },
            { "UTF-16 with mark, the key",
                Utf16LittleEndianWithMark("[Messages]\r\nGreeting=Hi\r\n"), "Hi" },
            { "CR-only line ends", "[Messages]\rOther=x\rGreeting=Hi\r", "Hi" },
            { "a good entry", "[Messages]\nGreeting=Hi\n", "Hi" },
        };
        for (const Case& c : cases) {
            folders.WriteUserFile("english.lng", c.userBytes);
            // The oversized case writes an empty file and then grows it to one byte over
            // IniFile::kMaxFileBytes, so only its size sets it apart from the empty case; Greeting
            // must still fall back to Hello.
            if (std::string_view(c.what) == "oversized")
                std::filesystem::resize_file(
                    folders.UserFile("english.lng"), IniFile::kMaxFileBytes + 1);
            EXPECT_EQ(LookupTextIn("Greeting", 0), c.greeting) << c.what;
            // A key absent from both the user file and the shipped file shows as the key,
            // whichever user file is in place.
            EXPECT_EQ(LookupTextIn("Missing", 0), "Missing") << c.what;
        }
    }

    TEST_F(LanguageTables, langTextFollowsTheEngineLanguageIndex)
    {
        EXPECT_EQ(EngineLanguageIndex(), 0);
        EXPECT_EQ(LangText("Greeting"), "Hello");
        SetEngineLanguageIndex(1);
        EXPECT_EQ(LangText("Greeting"), "Hallo");
    }

    TEST_F(LanguageTables, ownFileNamesAreLookedUpByIndex)
    {
        folders.WriteProgramFile("esperanto.lng", "[Messages]\nGreeting=Bonan tagon\n");
        // The test puts its own file name in slot 2. ForIndex then clamps 7 to that slot and -3 to
        // slot 0, the english file.
        LanguageFileNames files;
        files.names[2] = "esperanto.lng";
        EXPECT_EQ(files.ForIndex(7), "esperanto.lng");
        EXPECT_EQ(files.ForIndex(-3), "english.lng");
        EXPECT_EQ(LookupLanguageText(files, 2, "Greeting"), "Bonan tagon");
    }

} // namespace
} // namespace nd
