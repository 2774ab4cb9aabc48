/*
 * Checks that PrintableText turns control bytes into \x escapes or \t, \n and \r. These include
 * zero, DEL and C1 codes written as two UTF-8 bytes. Printable UTF-8 and bytes that are not valid
 * UTF-8 pass unchanged. Also checks that WriteText writes every byte of a string, including those
 * after a zero byte.
 */
#include "support/PrintableText.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace nd::test {

TEST(PrintableText, escapesEveryControlByteAndKeepsTextAsItIs)
{
    using namespace std::string_literals;
    const struct {
        std::string text;
        std::string shown;
    } cases[] = {
        { "VolOutL", "VolOutL" },
        { "B\xc3\xa4r \xe2\x82\xac \\ \"", "B\xc3\xa4r \xe2\x82\xac \\ \"" }, // UTF-8 kept
        { "\x1b]0;title\x07", "\\x1b]0;title\\x07" }, // a terminal's title
        { "\x1b[31mred", "\\x1b[31mred" }, { "Vol\0Out"s, "Vol\\x00Out" },
        { "a\tb\nc\rd\x7f", "a\\tb\\nc\\rd\\x7f" },
        { "\xc2\x9b"
          "31m \xc2\xa0",
            "\\x9b31m \xc2\xa0" }, // C1 escaped, no-break space kept
        { "\xe9t\xe9", "\xe9t\xe9" }, // bytes that are no UTF-8 stay
    };
    for (const auto& c : cases)
        EXPECT_EQ(PrintableText(c.text), c.shown) << c.shown;
}

TEST(PrintableText, writeTextWritesPastAZeroByte)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    WriteText(f, std::string("Vol\0Out\n", 8));
    std::rewind(f);
    char read[16] = {};
    EXPECT_EQ(std::fread(read, 1, sizeof read, f), 8u);
    EXPECT_EQ(std::string(read, 8), std::string("Vol\0Out\n", 8));
    std::fclose(f);
}

} // namespace nd::test
