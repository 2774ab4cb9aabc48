// The load list file: its layout, a byte-for-byte round trip (foreign encodings included), and
// damaged or foreign files refused with a message that says what is wrong.
#include "app/LoadListFile.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nd::test {
namespace {

    // Packs a 32-bit value as four bytes, least significant first, so the expected file bytes
    // don't depend on the host's byte order; Int(1) gives 01 00 00 00, and Int(-1) gives four 0xff
    // bytes because the cast to unsigned keeps the two's-complement bits.
    std::string Int(std::int32_t v)
    {
        std::string b(4, '\0');
        for (int k = 0; k < 4; ++k)
            b[static_cast<std::size_t>(k)]
                = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xff);
        return b;
    }
    // A length-prefixed string: a four-byte count, then the raw bytes with no terminator, so
    // Text("a.nbx") is 9 bytes.
    std::string Text(const std::string& t) { return Int(static_cast<std::int32_t>(t.size())) + t; }
    // The 27-character banner becomes 31 bytes; with the 4-byte selection after it, the first
    // entry starts at byte 35, the offset the damage messages below quote.
    std::string Banner() { return Text("Nimbulo-Dovo 1.22 LIST FILE"); }
    // Copies each char into an unsigned byte so the result compares directly with what
    // LoadListBytes returns.
    std::vector<std::uint8_t> Bytes(const std::string& s) { return { s.begin(), s.end() }; }

    TEST(LoadListFile, WritesTheBannerTheSelectionAndEveryPathInOrder)
    {
        LoadListContents contents;
        contents.selected = 1;
        // The second path holds a two-byte UTF-8 sequence in memory; the expected bytes below hold
        // it as one byte.
        contents.items = { { "/sheets/a.nbx", {} }, { "C:\\Sounds\\Kl\xc3\xa4nge.nbx", {} } };
        // Windows-1252 on disk: "ä" is one byte.
        const std::string expected
            = Banner() + Int(1) + Text("/sheets/a.nbx") + Text("C:\\Sounds\\Kl\xe4nge.nbx");
        // Writing converts each path from the in-memory UTF-8 text to the single-byte encoding on
        // disk.
        EXPECT_EQ(LoadListBytes(contents), Bytes(expected));

        // Reading the same bytes converts back, so the path compares equal to the UTF-8 text it
        // was written from.
        const LoadListContents read = ParseLoadList(Bytes(expected));
        EXPECT_EQ(read.selected, 1);
        ASSERT_EQ(read.items.size(), 2u);
        EXPECT_EQ(read.items[0].path, "/sheets/a.nbx");
        EXPECT_EQ(read.items[1].path, "C:\\Sounds\\Kl\xc3\xa4nge.nbx");
    }

    TEST(LoadListFile, AListReadAndWrittenAgainKeepsEveryByte)
    {
        // Bytes that decoding alone would not give back: an unassigned Windows-1252 byte, text
        // that happens to be valid UTF-8, a name Windows-1252 cannot hold, an empty list with no
        // selection, a selection beyond the list.
        for (const std::string& bytes : {
                 // Each case is parsed and then written again, and the output must equal the input
                 // byte for byte; this means the selection is kept as stored rather than clamped
                 // (-1, and 7 with one entry).
                 Banner() + Int(0) + Text("C:\\a\x81.nbx"),
                 Banner() + Int(2) + Text("/x/\xc3\xa9t\xc3\xa9.nbx") + Text("/y/\xe9.nbx"),
                 Banner() + Int(0) + Text("/z/\xe6\x97\xa5.nbx"),
                 Banner() + Int(-1),
                 Banner() + Int(7) + Text("a.nbx"),
             }) {
            const LoadListContents read = ParseLoadList(Bytes(bytes));
            EXPECT_EQ(LoadListBytes(read), Bytes(bytes));
        }
        // Through a file too.
        TempFolder folder;
        // The round trip also runs through ReadLoadListFile and WriteLoadListFile, overwriting the
        // file it read.
        const std::string path = (folder.Path() / "list.nbl").string();
        const std::string bytes = Banner() + Int(1) + Text("C:\\S\\a.nbx") + Text("/b/\xfc.nbx");
        // WriteBytes lays down the raw bytes, so the file under test comes from this test and not
        // from WriteLoadListFile.
        WriteBytes(path, bytes);
        WriteLoadListFile(path, ReadLoadListFile(path));
        EXPECT_EQ(ReadBytes(path), bytes);
    }

    TEST(LoadListFile, ADamagedOrForeignFileIsRefusedSayingWhatIsWrong)
    {
        struct Case {
            std::string bytes;
            std::string message;
        };
        // Entry offsets: 35 is 31 banner bytes plus the selection, and 44 is 35 plus the 9 bytes
        // of Text("a.nbx"); two bytes are too few for an entry's four-byte count.
        const std::vector<Case> cases {
            { "", "Not a load list" },
            { Text("Nimbulo-Dovo 3.12 FILE") + Int(0), "Not a load list: it does not begin with" },
            { Text("Nimbulo-Dovo 1.22 LIST FILX") + Int(0), "Not a load list" },
            { Int(-5) + "Nimbulo-Dovo 1.22 LIST FILE", "Not a load list" },
            { Banner(), "ends before the selected entry" },
            { Banner() + Int(0) + std::string("\x05\x00", 2),
                "2 stray bytes where entry 1 (at byte 35) would begin" },
            { Banner() + Int(0) + Text("a.nbx") + Int(100) + "abc",
                "entry 2 (at byte 44) claims 100 bytes and 3 remain" },
            { Banner() + Int(0) + Int(-1), "entry 1 (at byte 35) claims -1 bytes" },
            { Banner() + Int(0) + Int(0), "entry 1 (at byte 35) is empty" },
            { Banner() + Int(0) + Text(std::string("a\0b.nbx", 7)), "holds a zero byte" },
        };
        // Acceptance is a failure; a LoadListError must contain the case's text, and any other
        // exception leaves the test and fails it.
        for (const Case& c : cases) {
            try {
                ParseLoadList(Bytes(c.bytes));
                ADD_FAILURE() << "accepted: " << c.message;
            } catch (const LoadListError& e) {
                EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
                    << e.what() << " (expected " << c.message << ")";
            }
        }
    }

    TEST(LoadListFile, ReadingAMissingFileOrAFolderNamesIt)
    {
        TempFolder folder;
        // Both a path that doesn't exist and a folder must be refused with a message that includes
        // the path.
        for (const std::string& path :
            { (folder.Path() / "none.nbl").string(), folder.Path().string() }) {
            try {
                ReadLoadListFile(path);
                ADD_FAILURE() << "read " << path;
            } catch (const LoadListError& e) {
                EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
            }
        }
        const std::string damaged = (folder.Path() / "damaged.nbl").string();
        // A file that holds only the banner ends before the selection, so reading it must fail as
        // damaged.
        WriteBytes(damaged, Banner());
        EXPECT_THROW(
            {
                try {
                    ReadLoadListFile(damaged);
                } catch (const LoadListError& e) {
                    // rfind with position 0 tests for a prefix: the message must begin with the
                    // path and then the damage text.
                    EXPECT_EQ(std::string(e.what()).rfind(damaged + ": Damaged load list", 0), 0u)
                        << e.what();
                    // Rethrowing lets EXPECT_THROW confirm the exception type after the message
                    // has been checked.
                    throw;
                }
            },
            LoadListError);
    }

} // namespace
} // namespace nd::test
