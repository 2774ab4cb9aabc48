/*
 * Exercises a language component: the defaults of its three file-name properties and its index,
 * how an index is clamped to a file, how properties are published by name through class info, text
 * lookup in the current file, and translating a form's controls. ScopedDataFolders supplies the
 * language files on disk, and RecordingDialogs captures any message the translation shows.
 */
#include "engine/TzmWLanguage.h"
#include "engine/TzmLanguage.h"

#include "support/FakeTranslatableNode.h"
#include "support/RecordingDialogs.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    TEST(TzmWLanguage, startsWithTheThreeDefaultFilesAndIndexZero)
    {
        TzmWLanguage lang(nullptr);
        EXPECT_EQ(lang.zmLanguageFile1(), "english.lng");
        EXPECT_EQ(lang.zmLanguageFile2(), "german.lng");
        EXPECT_EQ(lang.zmLanguageFile3(), "user.lng");
        EXPECT_EQ(lang.zmLanguageIndex(), 0);
        EXPECT_EQ(lang.zmExpectedProbs(), 0);
    }

    TEST(TzmWLanguage, indexedFileNameClampsTheIndex)
    {
        TzmWLanguage lang(nullptr);
        lang.SetzmLanguageFile3("mine.lng");
        // Indices below 1 give file 1, index 1 gives file 2, and 2 or more give file 3: -5 gives
        // english.lng and 99 gives mine.lng.
        const std::pair<int, const char*> cases[]
            = { { -5, "english.lng" }, { -1, "english.lng" }, { 0, "english.lng" },
                  { 1, "german.lng" }, { 2, "mine.lng" }, { 3, "mine.lng" }, { 99, "mine.lng" } };
        for (const auto& [index, name] : cases)
            EXPECT_EQ(lang.zmLanguageFile(index), name) << index;
    }

    TEST(TzmWLanguage, publishesItsPropertiesByName)
    {
        // Uses the derived TzmLanguage class, so the properties below are found through the
        // inherited class info.
        TzmLanguage lang(nullptr);
        const ClassInfo& info = lang.GetClassInfo();
        EXPECT_EQ(info.name, "TzmLanguage");
        EXPECT_TRUE(info.InheritsFrom(TzmWLanguage::StaticClassInfo()));
        // The all-capitals spelling still finds zmLanguageIndex, so the name lookup ignores case.
        const PropertyInfo* index = info.FindProperty("ZMLANGUAGEINDEX");
        ASSERT_NE(index, nullptr);
        // ParsePropertyValue turns the text "2" into the property's own value type before it is
        // set.
        index->set(lang, ParsePropertyValue(*index, "2"));
        EXPECT_EQ(lang.zmLanguageIndex(), 2);
        const PropertyInfo* file = info.FindProperty("zmLanguageFile2");
        ASSERT_NE(file, nullptr);
        file->set(lang, std::string("deutsch.lng"));
        EXPECT_EQ(lang.zmLanguageFile(1), "deutsch.lng");
        const PropertyInfo* probs = info.FindProperty("zmExpectedProbs");
        ASSERT_NE(probs, nullptr);
        // Integer properties carry std::int64_t values.
        probs->set(lang, std::int64_t { 3 });
        EXPECT_EQ(std::get<std::int64_t>(probs->get(lang)), 3);
    }

    TEST(TzmWLanguage, looksUpInItsCurrentLanguageFileAnewEachTime)
    {
        test::ScopedDataFolders folders;
        folders.WriteProgramFile("english.lng", "[Messages]\nnbl_MidiMap=Map\n");
        folders.WriteProgramFile("mine.lng", "[Messages]\nnbl_MidiMap=Mapo\n");
        TzmWLanguage lang(nullptr);
        lang.SetzmLanguageFile3("mine.lng");
        // -1 clamps to english.lng and 3 clamps to the third file.
        lang.SetzmLanguageIndex(-1);
        EXPECT_EQ(lang.LookupText("nbl_MidiMap"), "Map");
        lang.SetzmLanguageIndex(3);
        EXPECT_EQ(lang.LookupText("nbl_MidiMap"), "Mapo");
        // Rewriting the file after a lookup changes the next result, so the file is read anew on
        // each lookup. "~~" becomes a CR LF line break.
        folders.WriteProgramFile("mine.lng", "[Messages]\nnbl_MidiMap=Mapado~~nova\n");
        EXPECT_EQ(lang.LookupText("nbl_MidiMap"), "Mapado\r\nnova");
        // A key missing from the file comes back unchanged as the text.
        EXPECT_EQ(lang.LookupText("nbl_StatusDSPOnText"), "nbl_StatusDSPOnText");
    }

    TEST(TzmWLanguage, translateFormSetsTheWindowAndMakesItsIndexCurrent)
    {
        test::ScopedDataFolders folders;
        test::RecordingDialogs dialogs;
        folders.WriteProgramFile("german.lng",
            "[fzmWQuestion]\nfzmWQuestion.Caption=Frage\nfzmWQuestion.bYes.Caption=&Ja\n"
            "fzmWQuestion.bMaybe.Caption=&Vielleicht\n");
        test::FakeControl window;
        window.name = "fzmWQuestion";
        window.formOrFrame = true;
        window.With("Caption", TranslatableKind::String, "Question");
        window.Own("bYes").With("Caption", TranslatableKind::String, "&Yes");
        test::FakeNode node(window);

        TzmWLanguage lang(nullptr);
        // The result 2 equals the number of file entries that matched a property of this form.
        // Index 1 reads german.lng and becomes the current index.
        EXPECT_EQ(lang.TranslateForm(node, 1), 2);
        EXPECT_EQ(lang.zmLanguageIndex(), 1);
        EXPECT_EQ(window.ValueAt("Caption"), "Frage");
        EXPECT_EQ(window.ValueAt("bYes.Caption"), "&Ja");
        // bMaybe has an entry in the file but no control, and it produces exactly one dialog whose
        // text names the key.
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_NE(dialogs.calls[0].text.find("fzmWQuestion.bMaybe.Caption"), std::string::npos);
    }

} // namespace
} // namespace nd
