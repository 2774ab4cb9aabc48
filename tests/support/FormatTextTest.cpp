/*
 * Checks FormatText, which puts each argument in place of the next %s in turn. A %s left over when
 * the arguments run out stays as written, %% becomes a single %, and other % sequences pass
 * through unchanged. Text brought in by an argument is not scanned again.
 */
#include "support/FormatText.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    TEST(FormatText, fillsPlaceholdersInOrder)
    {
        EXPECT_EQ(FormatText("Save changes from %s: %s ?", "Sheet", "a.nbx"),
            "Save changes from Sheet: a.nbx ?");
        // A non-string argument such as 12 is written as its decimal text.
        EXPECT_EQ(FormatText("%s has %s grains", std::string("Cloud"), 12), "Cloud has 12 grains");
    }

    TEST(FormatText, isSafeWithAnyText)
    {
        struct Case {
            const char* text;
            const char* expected;
        };
        const Case cases[] = {
            { "100%", "100%" },
            { "%d %n %x %", "%d %n %x %" },
            { "%%s stays", "%s stays" },
            { "%s and %s and %s", "A and B and %s" },
            { "", "" },
        };
        for (const Case& c : cases)
            EXPECT_EQ(FormatText(c.text, "A", "B"), c.expected) << c.text;
    }

    TEST(FormatText, doesNotExpandPlaceholdersInsideArguments)
    {
        EXPECT_EQ(FormatText("Open %s: %s", "%s", "x%s.nbx"), "Open %s: x%s.nbx");
    }

} // namespace
} // namespace nd
