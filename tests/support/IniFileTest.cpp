/*
 * Checks that IniFile::Parse splits bytes into lines at CR, LF or CR LF and groups them under
 * bracketed section headers, and that Value finds a value by section and key without regard to
 * case. UTF-8 with or without a byte-order mark, single-byte text and UTF-16 with a mark all come
 * out as UTF-8. One parameterized test runs the lookup table; the other tests check entry order,
 * junk input and reading from disk through Load.
 */
#include "support/IniFile.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    // One lookup case holds the raw file bytes, the section and key asked for, and the value
    // expected; nullopt means the lookup must find nothing.
    struct LookupCase {
        const char* what;
        std::string bytes;
        const char* section;
        const char* key;
        std::optional<std::string> expected;
    };

    // gtest calls this to name a parameter, so a failing case is reported by its what text rather
    // than as a dump of its bytes.
    void PrintTo(const LookupCase& c, std::ostream* out) { *out << c.what; }

    class IniFileLookup : public testing::TestWithParam<LookupCase> { };

    TEST_P(IniFileLookup, findsTheValueAsWritten)
    {
        const LookupCase& c = GetParam();
        EXPECT_EQ(IniFile::Parse(c.bytes).Value(c.section, c.key), c.expected) << c.what;
    }

    // The UTF-16 strings are built with an explicit length because they hold zero bytes that would
    // end a plain C string: 18 is the two-byte mark plus eight two-byte units, and 16 is the mark
    // plus seven. Blanks around a key or section name are trimmed, but the value keeps its
    // trailing blank, as in "b=c ".
    INSTANTIATE_TEST_SUITE_P(Cases, IniFileLookup,
        testing::Values(
            LookupCase { "plain line", "[Messages]\nA=Alpha\n", "Messages", "A", "Alpha" },
            LookupCase {
                "CR LF endings", "[Messages]\r\nA=Alpha\r\nB=Beta\r\n", "Messages", "B", "Beta" },
            LookupCase { "no final newline", "[Messages]\nA=Alpha", "Messages", "A", "Alpha" },
            LookupCase { "section and key without regard to case", "[messages]\nCzmW_TFile=x\n",
                "MESSAGES", "czmw_tfile", "x" },
            LookupCase {
                "value is everything after the first =", "[S]\nA=b=c \n", "S", "A", "b=c " },
            LookupCase { "empty value is a value", "[S]\nA=\n", "S", "A", "" },
            LookupCase { "blanks around the key", "[S]\n  A  =v\n", "S", "A", "v" },
            LookupCase { "blanks around the section name", " [ S ] \nA=v\n", "S", "A", "v" },
            LookupCase { "first of two equal keys wins", "[S]\nA=1\na=2\n", "S", "A", "1" },
            LookupCase { "line without = is ignored", "[S]\nA\nB=2\n", "S", "A", std::nullopt },
            LookupCase {
                "line before any section is ignored", "A=1\n[S]\n", "S", "A", std::nullopt },
            LookupCase {
                "key of another section is not found", "[S]\nA=1\n[T]\n", "T", "A", std::nullopt },
            LookupCase { "missing section", "[S]\nA=1\n", "Messages", "A", std::nullopt },
            LookupCase { "Windows-1252 byte 0xB4", "[S]\nA=Can\xB4t\n", "S", "A", "Can\xC2\xB4t" },
            LookupCase { "umlaut byte 0xE4", "[S]\nA=Ger\xE4t\n", "S", "A", "Ger\xC3\xA4t" },
            LookupCase {
                "a UTF-8 line stays UTF-8", "[S]\nA=Ger\xC3\xA4t\n", "S", "A", "Ger\xC3\xA4t" },
            LookupCase {
                "UTF-8 byte-order mark is skipped", "\xEF\xBB\xBF[S]\nA=1\n", "S", "A", "1" },
            LookupCase { "unclosed bracket is an ordinary line", "[S]\n[T=1\n", "S", "[T", "1" },
            LookupCase { "a lone CR ends a line", "[S]\rA=1\rB=2", "S", "B", "2" },
            LookupCase { "mixed line ends", "[S]\r\nA=1\rB=2\nC=3\r\n", "S", "C", "3" },
            LookupCase { "UTF-16 little-endian with mark",
                std::string("\xFF\xFE[\0S\0]\0\n\0A\0=\0\xE4\0\xAC\x20", 18), "S", "A",
                "\xC3\xA4\xE2\x82\xAC" },
            LookupCase { "UTF-16 big-endian with mark",
                std::string("\xFE\xFF\0[\0S\0]\0\r\0A\0=\xD8\x3D\xDE\x00", 18), "S", "A",
                "\xF0\x9F\x98\x80" },
            LookupCase { "an unpaired surrogate becomes U+FFFD",
                std::string("\xFF\xFE[\0S\0]\0\n\0A\0=\0\x00\xD8", 16), "S", "A",
                "\xEF\xBF\xBD" }));

    TEST(IniFile, keepsEntriesOfASectionInFileOrder)
    {
        // B is written before A here, and the entries must keep that file order rather than sort
        // by key; the section is then found by its upper-case name.
        const IniFile ini = IniFile::Parse("[fMain]\nfMain.B.Hint=2\nfMain.A.Caption=1\n");
        const IniSection* section = ini.FindSection("FMAIN");
        ASSERT_NE(section, nullptr);
        ASSERT_EQ(section->entries.size(), 2u);
        EXPECT_EQ(section->entries[0].key, "fMain.B.Hint");
        EXPECT_EQ(section->entries[1].key, "fMain.A.Caption");
    }

    TEST(IniFile, survivesBytesThatAreNoIniText)
    {
        // Each input must parse without failing and give at most one section. The run of 1000
        // opening brackets also has to give no more than one.
        const std::string junk[] = { "", "\n\n\r\r", std::string("[\0]=\0", 5), "[", "]", "=",
            "[S]\n=", "\xFF\xFE\x81\x8D", std::string(1000, '[') };
        for (const std::string& bytes : junk) {
            const IniFile ini = IniFile::Parse(bytes);
            EXPECT_LE(ini.Sections().size(), 1u);
        }
        // An empty key is still a key: the line =v under [S] is found by looking up "".
        EXPECT_EQ(IniFile::Parse("[S]\n=v\n").Value("S", ""), "v");
    }

    TEST(IniFile, loadGivesNothingForAMissingFileOrAFolder)
    {
        test::TempFolder folder;
        // Load returns an empty result both for a path that does not exist and for a path that
        // names a folder.
        EXPECT_FALSE(IniFile::Load(folder.Path() / "missing.lng"));
        EXPECT_FALSE(IniFile::Load(folder.Path()));
    }

    TEST(IniFile, loadReadsTheBytesOfAFile)
    {
        test::TempFolder folder;
        // The file uses CR LF, has no final newline and stores K in upper case while the lookup
        // uses k. One read therefore covers line ends, case and the single-byte to UTF-8
        // conversion.
        test::WriteBytes(folder.Path() / "a.lng", "[Messages]\r\nK=Can\xB4t");
        const auto ini = IniFile::Load(folder.Path() / "a.lng");
        ASSERT_TRUE(ini);
        EXPECT_EQ(ini->Value("Messages", "k"), "Can\xC2\xB4t");
    }

} // namespace
} // namespace nd
