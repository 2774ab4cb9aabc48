/*
 * Tests DumpSheet, which reads a sheet through a load list and returns a text description of each
 * block. The text covers the identification, the application blocks, and each component with its
 * class, version and size. It shows the field values of classes it knows and ends with a count of
 * skipped blocks. DumpedList builds a form with two linked test members and application-block
 * readers that discard their data, so dumping also loads the matching members. Other cases check
 * that non-sheet or damaged input throws SheetError with a readable reason, and that control bytes
 * in names are printed escaped.
 */
#include "engine/SheetDump.h"
#include "engine/SheetError.h"
#include "engine/TzmWStreamLoad.h"

#include "engine/SheetBytes.h"
#include "engine/SheetTestComponent.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>

namespace nd::test {

using ::testing::EndsWith;
using ::testing::HasSubstr;
using ::testing::Not;

namespace {

    // Every sheet in these tests starts with the banner and this identification.
    SheetBytes SheetStart() { return SheetBytes().Banner().Identify("Nimbulo-Dovo 3.12 FILE"); }

    // A list whose members are test components "File1" and "A", with readers for both
    // application blocks.
    struct DumpedList {
        Component form { nullptr };
        // Declaration order matters: form must exist before list, and list before the members,
        // because Member links each new member to list.
        TzmWStreamLoad* list = new TzmWStreamLoad(&form);
        TzmTestComponent* file1 = Member("File1");
        TzmTestComponent* a = Member("A");

        DumpedList()
        {
            // Registers the test class so that blocks of class TzmTestComponent are known and
            // their values can be shown.
            ClassRegistry::Register(TzmTestComponent::StaticClassInfo());
            // Both readers seek to the end of the stream they receive, so the application data is
            // consumed without being interpreted.
            const auto skip = [](Stream& s, const std::string&) { s.Seek(s.Size()); };
            list->zmOnLoadBevoreComponents = skip;
            list->zmOnLoadAfterComponents = skip;
        }
        TzmTestComponent* Member(const std::string& name)
        {
            auto* c = new TzmTestComponent(&form, name);
            c->zmStreamLink().SetzmStreamLoad(list);
            return c;
        }
        std::string Dump(const std::string& bytes)
        {
            return DumpSheet(*list, { bytes.begin(), bytes.end() });
        }
    };

} // namespace

TEST(SheetDump, describesEveryBlockAndTheValuesOfKnownClasses)
{
    DumpedList d;
    // The data is kept so that its size can be checked in File1's header line.
    const std::string data = TestComponentData("File1", 10, 10.5, "x");
    const std::string text = d.Dump(
        SheetStart()
            .Event(true, "Nimbulo-Dovo 3.12 EVENT", "1234")
            .Component("TzmTestComponent", "File1", data, 3)
            .Component("TzmNoSuchClass", "Old", "12345678")
            .LegacyComponent("TzmTestComponent", "File2", TestComponentData("File2", -1, 0, ""))
            .Event(false, "Nimbulo-Dovo 3.12 EVENT", "")
            .End()
            .Byte(0)
            .Text());
    EXPECT_THAT(text, HasSubstr("identification: Nimbulo-Dovo 3.12 FILE\n"));
    EXPECT_THAT(text,
        HasSubstr("application block before the components: Nimbulo-Dovo 3.12 EVENT, 4 bytes\n"));
    EXPECT_THAT(text,
        HasSubstr("component File1: TzmTestComponent, version 3, " + std::to_string(data.size())
            + " bytes\n"));
    EXPECT_THAT(text, HasSubstr("  Name = File1\n"));
    EXPECT_THAT(text, HasSubstr("  zmTestInt = 10\n  zmTestDouble = 10.5\n  zmTestText = x\n"));
    // The unknown class's header still reports version 1, the builder's default, and 8 bytes, the
    // length of "12345678".
    EXPECT_THAT(text,
        HasSubstr("component Old: TzmNoSuchClass, version 1, 8 bytes\n  (class unknown, "
                  "skipped)\n"));
    // A block of a known class that no member reads is shown, and counted as skipped.
    EXPECT_THAT(text, HasSubstr("component File2: TzmTestComponent, version 1"));
    EXPECT_THAT(text, HasSubstr("  zmTestInt = -1\n"));
    EXPECT_THAT(text,
        HasSubstr("application block after the components: Nimbulo-Dovo 3.12 EVENT, 0 bytes\n"));
    // The two skipped blocks are Old, whose class is unknown, and File2, which no member reads.
    // The two application blocks have readers and do not add to the count.
    EXPECT_THAT(text, EndsWith("\nend\nskipped blocks: 2\n"));
    EXPECT_EQ(d.file1->zmTestInt(), 10) << "the dump is the load";
}

TEST(SheetDump, countsTheBlocksAfterStrayDataAsSkipped)
{
    DumpedList d;
    const std::string text = d.Dump(SheetStart()
                                        .Component("TzmNoSuchClass", "A", "")
                                        .Byte('x')
                                        .Component("TzmNoSuchClass", "B", "")
                                        .LegacyComponent("TzmNoSuchClass", "C", "")
                                        .End()
                                        .Text());
    EXPECT_THAT(text, HasSubstr("component A"));
    EXPECT_THAT(text, Not(HasSubstr("component B")));
    // Reading stops at the stray 'x' byte, so B and C are never described. They are reported as 2
    // unread blocks and, added to A's unknown class, give the total of 3.
    EXPECT_THAT(text, HasSubstr("2 blocks after it are not read\n"));
    EXPECT_THAT(text, HasSubstr("skipped blocks: 3\n"));
    // The list's own load report agrees with the unread count printed in the dump.
    EXPECT_EQ(d.list->LastLoadReport().unreadBlocks, 2);
}

TEST(SheetDump, refusesWhatIsNotASheetAndDamagedSheets)
{
    // A test component's data with NaN as its double, used to show that a bad value inside a known
    // class is refused.
    const std::string nan = TestComponentData("A", 1, std::nan(""), "");
    // Each case pairs an input with part of the expected message. The heading case shows a long
    // opening text cut after forty characters and ended with "...". The NaN case with extra bytes
    // after it expects the message to name the component.
    const struct {
        std::string bytes;
        const char* why;
    } cases[] = {
        { "", "Not a sheet: the file is empty" },
        { "plain text, no sheet at all", "Not a sheet: it starts with text \"plain text" },
        { "# A heading that runs on for longer than forty characters\nmore",
            "it starts with text \"# A heading that runs on for longer than...\"" },
        { std::string("\x01\x02 binary", 9), "Not a sheet: the banner is missing" },
        { SheetBytes().Banner().Text(), "the identification is missing" },
        { SheetStart().Component("TzmNoSuchClass", "A", "", 1, -4).End().Text(), "Class Size" },
        { SheetStart().Component("TzmNoSuchClass", "A", "", 1, 1 << 30).End().Text(), "Class Size" },
        { SheetStart().Component("TzmTestComponent", "A", nan).End().Text(), "invalid number" },
        { SheetStart().Component("TzmTestComponent", "A", nan + "more").End().Text(), "A (" },
        { SheetStart().Event(false, "E", "", -1).End().Text(), "Applications event Size" },
    };
    // A fresh list is built for each case, so one refused dump cannot affect the next.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        DumpedList d;
        try {
            d.Dump(c.bytes);
            ADD_FAILURE() << "the dump did not refuse the data";
        } catch (const SheetError& e) {
            EXPECT_THAT(e.what(), HasSubstr(c.why));
        }
    }
}

TEST(SheetDump, showsControlBytesFromTheFileEscapedAndKeepsWhatFollowsAZeroByte)
{
    DumpedList d;
    // The explicit lengths keep every byte. 15 includes the trailing \x07, and 7 keeps the zero
    // byte and the "Out" after it, which a C string would drop.
    const std::string bell("Bell\a\x1b]0;title\x07", 15);
    const std::string zero("Vol\0Out", 7);
    const std::string text = d.Dump(SheetStart()
                                        .Component("TzmNoSuchClass", bell, "")
                                        .Component("TzmNoSuchClass", zero, "")
                                        .End()
                                        .Text());
    // \a and \x07 are the same byte, so both appear as \x07, and ESC appears as \x1b.
    EXPECT_THAT(text, HasSubstr("component Bell\\x07\\x1b]0;title\\x07: TzmNoSuchClass"));
    EXPECT_THAT(text, HasSubstr("component Vol\\x00Out: TzmNoSuchClass"));
    // No raw ESC byte from the file may reach the output text.
    EXPECT_EQ(text.find('\x1b'), std::string::npos);
    try {
        // The error for an oversized block also prints the name escaped, and shows the size 1 <<
        // 30 as 1073741824.
        d.Dump(SheetStart().Component("TzmNoSuchClass", zero, "", 1, 1 << 30).End().Text());
        ADD_FAILURE() << "the dump did not refuse the data";
    } catch (const SheetError& e) {
        EXPECT_THAT(e.what(), HasSubstr("Vol\\x00Out (TzmNoSuchClass): size 1073741824"));
    }
}

} // namespace nd::test
