// Tables loaded from wave files: a mono 16-bit file becomes the table, scaled to the node's 0 dB
// level; anything else is refused with the node's error and leaves the table in use alone; the
// file is found by its name in the alternative folders; the name travels in the sheet block.
#include "TableTestKit.h"

#include "engine/Stream.h"
#include "soundfiles/WaveErrors.h"
#include "support/RecordingDialogs.h"

#include <gtest/gtest.h>

#include <vector>

namespace nd::test {
namespace {

    struct TableFiles : testing::Test {
        ScopedDataFolders folders;
        TempFolder sounds;
        RecordingDialogs dialogs;
        // Nodes in these tests are created with the form as their owner and the tests never delete
        // them.
        Component form { nullptr };
        ProbedWindow* node = new ProbedWindow(&form);

        void SetUp() override
        {
            // The refusal tests compare the dialog text and caption with the English language file
            // written here, so it has to exist before any file is set.
            WriteEnglishTexts(folders);
            node->SetName("Table");
        }
        // Path joins a name onto the temporary folder and returns a string, the form the filename
        // property takes and gives back.
        std::string Path(const std::string& name) const { return (sounds.Path() / name).string(); }
        // Active copies the samples of the slot in use, so a whole table compares in one EXPECT_EQ
        // and the copy stays valid after the node switches slots.
        std::vector<std::int32_t> Active() const
        {
            const auto s = node->ActiveTable().Samples();
            return { s.begin(), s.end() };
        }
    };

    // Twenty samples with zero, both 16-bit extremes, a matching positive and negative pair and
    // small values, so scaling, sign and truncation all show; at twenty entries the table also
    // needs no padding up to sixteen.
    const std::vector<std::int16_t> kRamp { 0, 1000, -1000, 32767, -32768, 5, -5, 300, 301, 302,
        303, 304, 305, 306, 307, 308, 309, 310, 311, 312 };

    TEST_F(TableFiles, monoSixteenBitFileBecomesTheTableScaledToTheZeroDbLevel)
    {
        WriteWave(Path("wave.wav"), 1, 16, 22050, kRamp);
        // The level is set before the file so the load scales by 1023: 1000 * 1023 / 32767 is
        // about 31.2 and is stored as 31, and -1000 gives -31 because the division truncates
        // toward zero.
        node->SetzmDXdb0Level(1023);
        node->SetzmDXFilename(Path("wave.wav"));

        // An accepted file opens no dialog at all.
        EXPECT_TRUE(dialogs.calls.empty());
        EXPECT_EQ(node->zmDXFilename(), Path("wave.wav"));
        EXPECT_EQ(node->zmDXSampleCountTable(), 20);
        const TableSlot& t = node->ActiveTable();
        EXPECT_EQ(t.length, 20);
        EXPECT_EQ(t.sampleRate, 22050);
        // FromFile marks the table as loaded from a file, and Bipolar is 1 because the ramp holds
        // negative samples.
        EXPECT_EQ(t.FromFile, 1);
        EXPECT_EQ(t.Bipolar, 1);
        for (std::size_t i = 0; i < kRamp.size(); ++i) // s * 1023 div 32767, toward zero
            EXPECT_EQ(Active()[i], static_cast<std::int32_t>(kRamp[i] * 1023LL / 32767)) << i;
        // Both extremes land exactly on the level: -32768 * 1023 / 32767 is about -1023.03 and
        // truncates to -1023, so the most negative sample does not go past it.
        EXPECT_EQ(Active()[3], 1023);
        EXPECT_EQ(Active()[4], -1023);
        EXPECT_EQ(Active()[1], 31);
        EXPECT_EQ(Active()[2], -31);
    }

    TEST_F(TableFiles, aShortFileIsPaddedToSixteenEntriesAndOnlyPositiveSamplesAreNotBipolar)
    {
        // With the level left at 32767 each sample scales to itself (s * 32767 / 32767), so only
        // the padding changes the table.
        WriteWave(Path("short.wav"), 1, 16, 44100, { 100, 200, 300 });
        node->SetzmDXFilename(Path("short.wav"));
        EXPECT_EQ(Active(),
            (std::vector<std::int32_t> { 100, 200, 300, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 }));
        // None of the three samples is negative, so the table is not marked bipolar.
        EXPECT_EQ(node->ActiveTable().Bipolar, 0);
    }

    // One refused layout: the channel count, bit depth and samples handed to WriteWave.
    struct WrongFile {
        const char* name;
        std::uint16_t channels;
        std::uint16_t bits;
        std::vector<std::int16_t> samples;
    };

    TEST_F(TableFiles, wrongFormatIsRefusedWithTheTableTextAndTheTableInUseStays)
    {
        // Stereo, 8-bit and a mono 16-bit file with no samples are each refused.
        const std::vector<WrongFile> cases {
            { "stereo.wav", 2, 16, { 1, 2, 3, 4, 5, 6 } },
            { "eight.wav", 1, 8, { 1, 2, 3, 4 } },
            { "empty.wav", 1, 16, {} },
        };
        // A good file goes in first, so each refusal is checked against a table that came from a
        // file.
        WriteWave(Path("good.wav"), 1, 16, 44100, kRamp);
        node->SetzmDXFilename(Path("good.wav"));
        const std::vector<std::int32_t> good = Active();
        for (const WrongFile& c : cases) {
            SCOPED_TRACE(c.name);
            // Clearing the record makes the size check count only this case's dialog.
            dialogs.calls.clear();
            WriteWave(Path(c.name), c.channels, c.bits, 44100, c.samples);
            node->SetzmDXFilename(Path(c.name));
            ASSERT_EQ(dialogs.calls.size(), 1u);
            EXPECT_EQ(dialogs.calls[0].text, kWrongTableText);
            EXPECT_EQ(dialogs.calls[0].title, kErrorCaption);
            // The refusal empties the filename property even though the good table stays in use.
            EXPECT_EQ(node->zmDXFilename(), "");
            EXPECT_EQ(Active(), good);
            node->SetzmDXFilename(Path("good.wav")); // set it again for the next case
        }
    }

    // With an OnzmDXError handler set, a missing file goes to the handler and not to a dialog.
    TEST_F(TableFiles, missingFileIsReportedThroughTheErrorEventAndTheNameCleared)
    {
        struct Report {
            std::uint32_t code;
            std::string action, text, tip;
        };
        std::vector<Report> reports;
        node->OnzmDXError = [&](std::uint32_t code, const std::string& action,
                                const std::string& text, const std::string& tip) {
            reports.push_back({ code, action, text, tip });
        };
        const std::string missing = Path("gone.wav");

        node->SetzmDXFilename(missing);

        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].code, kWaveErrorNotFound);
        EXPECT_EQ(reports[0].action, "File");
        // The text is exactly the message WaveErrorMessage builds from the not-found code and the
        // requested path.
        EXPECT_EQ(reports[0].text, WaveErrorMessage(kWaveErrorNotFound, missing));
        EXPECT_EQ(reports[0].tip, "");
        EXPECT_TRUE(dialogs.calls.empty());
        EXPECT_EQ(node->zmDXFilename(), "");
        // The name is cleared and the table in use is the generated one.
        EXPECT_EQ(node->ActiveTable().FromFile, 0);
    }

    // Without a handler the same wave error message appears in a dialog with the error caption.
    TEST_F(TableFiles, withoutAHandlerAMissingFileShowsTheWaveErrorInTheErrorBox)
    {
        node->SetzmDXFilename(Path("gone.wav"));
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_EQ(dialogs.calls[0].text, WaveErrorMessage(kWaveErrorNotFound, Path("gone.wav")));
        EXPECT_EQ(dialogs.calls[0].title, kErrorCaption);
    }

    TEST_F(TableFiles, fileIsFoundByItsNameInTheAlternativeFolders)
    {
        WriteWave(Path("found.wav"), 1, 16, 44100, kRamp);
        // Alternative folders are separated by semicolons; the first one does not exist, so the
        // file can only be found in the second.
        node->SetzmDXAlternativePath("/nonexistent-folder;" + sounds.Path().string());
        // Only the name part of this path matters: its folder is absent, so the node finds
        // found.wav in an alternative folder and stores the path where it found it.
        node->SetzmDXFilename("C:\\Sounds\\found.wav");
        EXPECT_TRUE(dialogs.calls.empty());
        EXPECT_EQ(node->ActiveTable().length, 20);
        // Comparing as paths ignores separator differences between the stored string and the
        // joined path.
        EXPECT_EQ(std::filesystem::path(node->zmDXFilename()), sounds.Path() / "found.wav");
    }

    // Setting the window type, even to the current one, drops a file table and builds the shape at
    // the length the file gave.
    TEST_F(TableFiles, choosingAWindowShapeForgetsTheFileAndBuildsTheShape)
    {
        WriteWave(Path("wave.wav"), 1, 16, 44100, kRamp);
        node->SetzmDXFilename(Path("wave.wav"));
        node->SetzmDXWindowType(TDXWindowingtype::grwHanning); // unchanged type, but a file
        EXPECT_EQ(node->zmDXFilename(), "");
        EXPECT_EQ(node->ActiveTable().FromFile, 0);
        EXPECT_EQ(node->ActiveTable().length, 20) << "the length the file gave stays";
    }

    // A saved block read back as version 7 carries the file name, so the copy loads the same file
    // and gets its length.
    TEST_F(TableFiles, sheetBlockCarriesLengthAndFileNameAndReadsThemBack)
    {
        WriteWave(Path("wave.wav"), 1, 16, 44100, kRamp);
        node->SetzmDXFilename(Path("wave.wav"));
        MemoryStream saved;
        node->SaveToStream(saved);

        auto* copy = new ProbedWindow(&form);
        saved.Seek(0);
        // Version 7 reads the file name that SaveToStream wrote.
        copy->LoadFromStream(saved, 7);
        // Nothing left in the stream shows that the load read every byte the save wrote.
        EXPECT_EQ(saved.Remaining(), 0);
        EXPECT_EQ(copy->zmDXFilename(), Path("wave.wav"));
        EXPECT_EQ(copy->ActiveTable().FromFile, 1);
        EXPECT_EQ(copy->zmDXSampleCountTable(), 20);
    }

    // A block saved without a file name, loaded over a node holding a file table, brings back the
    // generated Hanning shape at the saved length.
    TEST_F(TableFiles, sheetWithoutAFileNameReplacesAFileTableByTheGeneratedOne)
    {
        auto* plain = new ProbedWindow(&form);
        // Length 20 matches the file's length, so only the contents can tell the two tables apart.
        plain->SetzmDXSampleCountTable(20);
        MemoryStream saved;
        plain->SaveToStream(saved);

        WriteWave(Path("wave.wav"), 1, 16, 44100, kRamp);
        node->SetzmDXFilename(Path("wave.wav"));
        saved.Seek(0);
        node->LoadFromStream(saved, 7);
        EXPECT_EQ(node->zmDXFilename(), "");
        EXPECT_EQ(node->ActiveTable().FromFile, 0);
        std::vector<std::int32_t> hanning(20);
        // The reference is a 20-entry Hanning table peaking at 32767, the default level.
        FillWindow(TDXWindowingtype::grwHanning, hanning, 32767);
        EXPECT_EQ(Active(), hanning);
    }

    TEST_F(TableFiles, oldSheetBlocksCarryNoFileName)
    {
        node->SetzmDXSampleCountTable(50);
        MemoryStream saved;
        node->SaveToStream(saved);
        auto* copy = new ProbedWindow(&form);
        saved.Seek(0);
        // Version 2 reads the length but not the name field that follows it, which is what the
        // unread bytes are.
        copy->LoadFromStream(saved, 2);
        EXPECT_EQ(copy->zmDXSampleCountTable(), 50);
        EXPECT_EQ(saved.Remaining(), 4) << "the empty name's length stays unread";
    }

} // namespace
} // namespace nd::test
