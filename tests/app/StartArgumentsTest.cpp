// The command-line file kinds and the first start's choice of language.
#include "app/StartArguments.h"

#include <gtest/gtest.h>

namespace nd::test {
namespace {

    // The kind is decided by the extension alone, ignoring case, so "LOUD.NBX" and "set.Nbl"
    // match. A name that is only ".nbx", a bare "nbx" and an empty argument all count as Other.
    TEST(StartArguments, TheExtensionDecidesInAnyCase)
    {
        const struct {
            const char* argument;
            StartFileKind kind;
        } cases[] = {
            { "/home/me/Bells.nbx", StartFileKind::Sheet },
            { "LOUD.NBX", StartFileKind::Sheet },
            { "set.Nbl", StartFileKind::LoadList },
            { "notes.txt", StartFileKind::Other },
            { ".nbx", StartFileKind::Other },
            { "nbx", StartFileKind::Other },
            { "", StartFileKind::Other },
        };
        for (const auto& c : cases)
            EXPECT_EQ(KindOfStartFile(c.argument), c.kind) << c.argument;
    }

    // Language "de" counts alone or with the regions DE, CH, AT, LU or LI, whatever encoding or
    // modifier follows. "deu" is false, so a matching prefix is not enough.
    TEST(StartArguments, GermanSpeakingLocalesChooseGerman)
    {
        const struct {
            const char* locale;
            bool german;
        } cases[] = {
            { "de_DE.UTF-8", true },
            { "de_CH", true },
            { "de_AT.UTF-8@euro", true },
            { "de_LU", true },
            { "de_LI.UTF-8", true },
            { "de", true },
            { "de_BE.UTF-8", false }, // German in Belgium was not among them
            { "en_US.UTF-8", false },
            { "fr_CH.UTF-8", false },
            { "C.UTF-8", false },
            { "", false },
            { "deu", false },
        };
        for (const auto& c : cases)
            EXPECT_EQ(IsGermanLocale(c.locale), c.german) << c.locale;
    }

} // namespace
} // namespace nd::test
