// The program's file dialog filters in the form Qt's file dialog reads.
#include "app/FileDialogFilter.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    // Each case turns a filter of "description|patterns" pairs into Qt's form. Pairs are joined by
    // ";;", patterns inside the parentheses are separated by spaces, and "*.*" becomes "*". With
    // no description the patterns stand in for it. A pair with no patterns, a lone description and
    // a trailing description without patterns are all dropped.
    TEST(FileDialogFilter, pairsBecomeDescriptionsWithTheirPatterns)
    {
        const std::pair<const char*, const char*> cases[] = {
            { "Nimbulo (*.nbx)|*.nbx|All Files (*.*)|*.*", "Nimbulo (*.nbx);;All Files (*)" },
            { "Wav files (*.wav)|*.wav|All files (*.*)|*.*", "Wav files (*.wav);;All files (*)" },
            { "Sound files|*.wav;*.mp3; *.flac", "Sound files (*.wav *.mp3 *.flac)" },
            // The description's own list is replaced by the patterns that really apply.
            { "Loadlist (*.txt)|*.nbl", "Loadlist (*.nbl)" },
            { "Help|dindex.html", "Help (dindex.html)" },
            { "|*.nbx", "*.nbx (*.nbx)" },
            { "Nothing|", "" },
            { "Only a description", "" },
            { "Sheets|*.nbx|Dangling", "Sheets (*.nbx)" },
            { "", "" },
        };
        // The given filter is streamed with each failure, so a failing case names itself.
        for (const auto& [given, qt] : cases)
            EXPECT_EQ(QtFileDialogFilter(given), qt) << given;
    }

    // In these cases the suffix is the extension of the first pattern, and only when that pattern
    // is "*." plus a literal extension. "*.*", a bare "*", a plain file name, a wildcard in the
    // extension ("*.nb?") and a filter with no pattern all give an empty suffix.
    TEST(FileDialogFilter, theFirstPlainPatternGivesTheDefaultSuffix)
    {
        const std::pair<const char*, const char*> cases[] = {
            { "Nimbulo (*.nbx)|*.nbx|All Files (*.*)|*.*", "nbx" },
            { "Sounds|*.wav;*.mp3", "wav" },
            { "All Files (*.*)|*.*", "" },
            { "Help|index.html", "" },
            { "Any|*", "" },
            { "Backup|*.nb?", "" },
            { "Plain", "" },
        };
        for (const auto& [given, suffix] : cases)
            EXPECT_EQ(DefaultSuffix(given), suffix) << given;
    }

} // namespace
} // namespace nd
