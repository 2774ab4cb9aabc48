/*
 * Tests the save, overwrite and file-exists prompts against RecordingDialogs, which records each
 * question or error and returns a preset answer. Each test gets fresh folders holding a German
 * language file with the six message keys. That file's own path serves as an existing file, and a
 * name that is never written serves as a missing one. The expected texts show the %s slots filled
 * in order and the file's non-ASCII bytes coming back as two-byte sequences.
 */
#include "support/FileQuestions.h"

#include "support/RecordingDialogs.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    class FileQuestions : public testing::Test {
    protected:
        void SetUp() override
        {
            folders.WriteProgramFile("german.lng",
                "[Messages]\n"
                "CzmW_TSaveFileQuery=\xC4nderungen an %s speichern: %s ?\n"
                "CzmW_TSaveFileQueryTitel=%s ist nicht gespeichert\n"
                "CzmW_TFileOverwrite=%s \xFC"
                "berschreiben: %s ?\n"
                "CzmW_TFileOverwriteTitel=%s speichern\n"
                "CzmW_FileNotExists=%s nicht gefunden: %s\n"
                "CzmW_TFileNotExistsTitel=%s \xF6"
                "ffnen\n");
            existing = folders.ProgramFile("german.lng").string();
            missing = folders.ProgramFile("gone.nbx").string();
        }

        test::ScopedDataFolders folders;
        test::RecordingDialogs dialogs;
        std::string existing;
        std::string missing;
    };

    TEST_F(FileQuestions, unmodifiedFileNeedsNoSavingAndNoQuestion)
    {
        EXPECT_EQ(QuerySaveFile(false, "a.nbx", "Sheet", 1), kAnswerNo);
        EXPECT_TRUE(dialogs.calls.empty());
    }

    TEST_F(FileQuestions, modifiedFileAsksInTheGivenLanguageAndReturnsTheAnswer)
    {
        for (int answer : { kAnswerYes, kAnswerNo, kAnswerCancel }) {
            dialogs.answer = answer;
            // The file name itself contains %s to show it is inserted as plain text: the first
            // slot gets the caption, the second gets the name, and the name's own %s stays as it
            // is.
            EXPECT_EQ(QuerySaveFile(true, "a%s.nbx", "Sheet", 1), answer);
        }
        ASSERT_EQ(dialogs.calls.size(), 3u);
        EXPECT_TRUE(dialogs.calls[0].question);
        EXPECT_EQ(dialogs.calls[0].text, "\xC3\x84nderungen an Sheet speichern: a%s.nbx ?");
        EXPECT_EQ(dialogs.calls[0].title, "Sheet ist nicht gespeichert");
        EXPECT_EQ(dialogs.calls[0].languageIndex, 1);
    }

    TEST_F(FileQuestions, overwriteIsConfirmedOnlyForAnExistingFile)
    {
        EXPECT_TRUE(ConfirmOverwrite(missing, "Sheet", 1));
        EXPECT_TRUE(dialogs.calls.empty());

        // No and Cancel both refuse the overwrite and only Yes allows it; each answer comes from
        // exactly one shown question, so three calls are recorded.
        dialogs.answer = kAnswerNo;
        EXPECT_FALSE(ConfirmOverwrite(existing, "Sheet", 1));
        dialogs.answer = kAnswerCancel;
        EXPECT_FALSE(ConfirmOverwrite(existing, "Sheet", 1));
        dialogs.answer = kAnswerYes;
        EXPECT_TRUE(ConfirmOverwrite(existing, "Sheet", 1));
        ASSERT_EQ(dialogs.calls.size(), 3u);
        EXPECT_EQ(dialogs.calls[2].text,
            "Sheet \xC3\xBC"
            "berschreiben: "
                + existing + " ?");
        EXPECT_EQ(dialogs.calls[2].title, "Sheet speichern");
    }

    TEST_F(FileQuestions, missingFileIsReportedAsAnError)
    {
        EXPECT_TRUE(CheckFileExists(existing, "Sheet", 1));
        EXPECT_TRUE(dialogs.calls.empty());

        EXPECT_FALSE(CheckFileExists(missing, "Sheet", 1));
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_FALSE(dialogs.calls[0].question);
        EXPECT_EQ(dialogs.calls[0].text, "Sheet nicht gefunden: " + missing);
        EXPECT_EQ(dialogs.calls[0].title,
            "Sheet \xC3\xB6"
            "ffnen");
    }

    TEST_F(FileQuestions, aFolderIsNotTheFileAskedFor)
    {
        // An empty name gives the folder's own path, which exists but is not a file, so it fails
        // just as an empty path does.
        const std::string folder = folders.ProgramFile("").string();
        EXPECT_FALSE(CheckFileExists(folder, "Sheet", 1));
        EXPECT_FALSE(CheckFileExists("", "Sheet", 1));
    }

    TEST_F(FileQuestions, withoutALanguageFileTheKeysAreShown)
    {
        // Language index 0 finds no text in these folders, so the dialog shows the raw keys in
        // place of a message and a title.
        EXPECT_FALSE(CheckFileExists(missing, "Sheet", 0));
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, "CzmW_FileNotExists");
        EXPECT_EQ(dialogs.calls[0].title, "CzmW_TFileNotExistsTitel");
    }

} // namespace
} // namespace nd
