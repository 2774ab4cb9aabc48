/*
 * Checks an in-memory INI reader and editor on a sample with mixed line endings, a key before any
 * section, a comment, a blank line, a malformed header and a spaced key. Section and key names
 * match without regard to case, and a section runs to the next well-formed header. That is why the
 * "[Interface" line is an entry of the section it sits in. Writes, key deletions and section
 * erasures change the text that later reads see.
 */
#include "support/TzmWMemIniStream.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    using TextLines = std::vector<std::string>;

    // Lines end in CRLF, LF or a bare CR; "second" ends in a bare CR, yet "[Counts]" after it is
    // still read as its own header.
    const char* const kText = "before=dropped\r\n"
                              "[Interface]\r\n"
                              "fMain.gpMorph.left=658\r\n"
                              "; a comment\r\n"
                              "\r\n"
                              "[Interface\r\n"
                              "Name = spaced\n"
                              "fMain.gpMorph.left=second\r"
                              "[Counts]\r\n"
                              "Probs, (you can clear that section)=2617\r\n";

    TEST(TzmWMemIniStream, readsSectionsAsTheLayoutsAreWritten)
    {
        const TzmWMemIniStream ini(kText);
        // The line before any header, the comment and the blank line are dropped, "[Interface"
        // stays as an entry, and both lines of the same key are kept in order.
        EXPECT_EQ(ini.ReadSectionValues("interface"),
            (TextLines { "fMain.gpMorph.left=658", "[Interface", "Name = spaced",
                "fMain.gpMorph.left=second" }));
        // A line without "=" stands whole as its own name.
        EXPECT_EQ(ini.ReadSection("Interface"),
            (TextLines { "fMain.gpMorph.left", "[Interface", "Name", "fMain.gpMorph.left" }));
        EXPECT_EQ(ini.ReadSectionValues("COUNTS"),
            (TextLines { "Probs, (you can clear that section)=2617" }));
        EXPECT_EQ(ini.ReadSectionValues("Missing"), TextLines {});
    }

    TEST(TzmWMemIniStream, readStringTakesTheFirstLineOfThatNameWithoutRegardToCase)
    {
        const TzmWMemIniStream ini(kText);
        struct Case {
            const char* section;
            const char* name;
            const char* expected;
        } cases[] = {
            { "Interface", "FMAIN.gpmorph.LEFT", "658" }, { "Interface", "name", " spaced" },
            { "Counts", "Probs, (you can clear that section)", "2617" },
            { "Interface", "before", "default" }, { "Nowhere", "fMain.gpMorph.left", "default" },
            { "Interface", "[Interface", "default" }, // a line without "=" has no value
        };
        // Names are trimmed but values are not, so "Name = spaced" reads as " spaced"; of the two
        // fMain.gpMorph.left lines the first, 658, wins.
        for (const Case& c : cases)
            EXPECT_EQ(ini.ReadString(c.section, c.name, "default"), c.expected) << c.name;
    }

    TEST(TzmWMemIniStream, writeEraseAndDeleteEditTheTextInMemory)
    {
        TzmWMemIniStream ini(kText);
        // An existing line is rewritten in place as name=value in the caller's spelling; a new key
        // goes to the end of its section, and a missing section is created.
        ini.WriteString("INTERFACE", "name", "new");
        ini.WriteString("Interface", "fMain.Added", "1");
        ini.WriteString("Fresh", "a", "b");
        EXPECT_EQ(ini.ReadSectionValues("Interface"),
            (TextLines { "fMain.gpMorph.left=658", "[Interface", "name=new",
                "fMain.gpMorph.left=second", "fMain.Added=1" }));
        EXPECT_EQ(ini.ReadString("fresh", "A", ""), "b");

        // Every line with that name goes, both 658 and second.
        ini.DeleteKey("interface", "FMAIN.GPMORPH.LEFT");
        EXPECT_EQ(
            ini.ReadSection("Interface"), (TextLines { "[Interface", "name", "fMain.Added" }));
        // Only Counts is erased; the Fresh section written after it still reads b.
        ini.EraseSection("counts");
        EXPECT_EQ(ini.ReadSectionValues("Counts"), TextLines {});
        EXPECT_EQ(ini.ReadString("Fresh", "a", ""), "b");
    }

} // namespace
} // namespace nd
