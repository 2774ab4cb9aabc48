/*
 * Tests how the file player TzmDXTransFileIn reports errors without breaking the playback already
 * running. The fixture writes an English language file holding the two messages used, starts a
 * 20000-frame ramp playing in a FilePlayerGraph, and renders 1024 frames. Each test then tries a
 * missing or undecodable file, or a reader that fails mid-play. Reports go to OnzmDXError when it
 * is set and to an error box otherwise. A reader failure during play stops the player, and the
 * error is reported only on the next Timer1 tick, and only once.
 */
#include "soundfiles/TzmDXTransFileIn.h"

#include "soundfiles/FilePlayerKit.h"
#include "support/RecordingDialogs.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    using test::FilePlayerGraph;
    using test::RampFrames;

    struct Report {
        std::uint32_t code = 0;
        std::string action, text, tip;
    };

    class FilePlayerErrors : public testing::Test {
    protected:
        void SetUp() override
        {
            // These entries supply the message and caption that the expected texts below contain.
            folders.WriteProgramFile("english.lng",
                "[Messages]\nCDX_ErrorFileInFileNotFound=Input file not found!\n"
                "CDX_ErrorFileInCaption=Input file Error\n");
            file->SetzmDXFilename(playing);
            file->SetzmDXPlay(true);
            // Playing 1024 frames gives a known position, so the later checks expect the ramp to
            // go on from 1024.
            g.Render(1024);
        }

        void Record()
        {
            file->OnzmDXError = [this](std::uint32_t code, const std::string& action,
                                    const std::string& text, const std::string& tip) {
                reports.push_back({ code, action, text, tip });
            };
        }

        // The file that plays still plays, continuing where it was. Renders whole blocks (256).
        void ExpectPlayingOn(std::int64_t from)
        {
            EXPECT_EQ(file->zmDXFilename(), playing);
            EXPECT_EQ(file->ReaderCount(), 1);
            // Each rendered sample must equal the ramp at its frame, so a restart, gap or switch
            // of file shows.
            const auto out = g.Render(512)[0];
            for (std::size_t n = 0; n < out.size(); ++n)
                ASSERT_EQ(out[n], test::Ramp(from + static_cast<std::int64_t>(n))) << n;
        }

        test::ScopedDataFolders folders;
        FilePlayerGraph g;
        TzmDXTransFileIn* file = g.AddPlayer("File1", 0);
        const std::string playing = g.Wave("playing.wav", 1, RampFrames(20000));
        std::vector<Report> reports;
    };

    TEST_F(FilePlayerErrors, aMissingFileIsReportedAndThePreviousFileKeepsPlaying)
    {
        Record();
        const std::string missing = (g.folder.Path() / "gone.wav").string();
        file->SetzmDXFilename(missing);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].code, 2u);
        EXPECT_EQ(reports[0].action, "File In");
        EXPECT_EQ(reports[0].text, missing + ": Input file not found!");
        EXPECT_EQ(reports[0].tip, "");
        ExpectPlayingOn(1024);
    }

    TEST_F(FilePlayerErrors, aFileTheDecoderRefusesIsReportedWithItsReason)
    {
        Record();
        const std::string garbage = (g.folder.Path() / "garbage.wav").string();
        test::WriteBytes(garbage, std::string(4000, '\x5a'));
        file->SetzmDXFilename(garbage);
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_NE(reports[0].code, 0u);
        EXPECT_EQ(reports[0].action, "File In");
        // rfind from position 0 returns 0 only when the text starts with the file name and ":
        // Decoder: ".
        EXPECT_EQ(reports[0].text.rfind(garbage + ": Decoder: ", 0), 0u) << reports[0].text;
        // ": Decoder: " is 11 characters, so the text must go on past that prefix.
        EXPECT_GT(reports[0].text.size(), garbage.size() + 11) << "the decoder's reason follows";
        ExpectPlayingOn(1024);
    }

    TEST_F(FilePlayerErrors, withoutAHandlerTheErrorBoxShowsTheReport)
    {
        test::RecordingDialogs dialogs;
        // No handler is recorded, so the report goes to the dialog, and the Windows-style path
        // appears in it unchanged.
        file->SetzmDXFilename("C:\\Sounds\\gone.wav");
        ASSERT_EQ(dialogs.calls.size(), 1u);
        EXPECT_FALSE(dialogs.calls[0].question);
        EXPECT_EQ(dialogs.calls[0].text, "C:\\Sounds\\gone.wav: Input file not found!");
        EXPECT_EQ(dialogs.calls[0].title, "Input file Error");
        ExpectPlayingOn(1024);
    }

    // A reader whose disk fails after the first piece of read-ahead.
    class FailingReader : public TzmDXTransFileInReader {
    public:
        using TzmDXTransFileInReader::TzmDXTransFileInReader;
        // Shuts the reader down here, while reads_, which ReadFile uses, still exists.
        ~FailingReader() override { Shutdown(); }

    protected:
        std::uint32_t ReadFile(void* buffer, std::uint32_t bytes) override
        {
            // The first read succeeds, and every later one throws the -5 read error.
            if (++reads_ > 1)
                throw EAudioReadError(-5, "Input/output error");
            return TzmDXTransFileInReader::ReadFile(buffer, bytes);
        }

    private:
        int reads_ = 0;
    };

    TEST_F(FilePlayerErrors, aReadFailureWhilePlayingStopsThePlayerAndIsReportedAtTheNextTick)
    {
        Record();
        // Readers for the next file set come from this factory.
        file->SetReaderFactory([](const std::string& name, TzmDXTransFileIn& owner) {
            return std::make_unique<FailingReader>(name, owner);
        });
        const std::string failing = g.Wave("failing.wav", 1, RampFrames(20000));
        file->SetzmDXFilename(failing);
        ASSERT_TRUE(file->zmDXPlay());
        // 8000 frames go past the one successful read, so the output ends in silence.
        const auto out = g.Render(8000)[0];
        EXPECT_FALSE(file->zmDXPlay()) << "the player stops where the data ends";
        EXPECT_TRUE(test::IsSilent(std::vector<std::int32_t>(out.end() - 100, out.end())));
        EXPECT_TRUE(reports.empty()) << "reported on the GUI thread's tick, not before";

        // Timer1 stands for the GUI tick that delivers the stored error; a second tick must not
        // report it again.
        file->Timer1();
        ASSERT_EQ(reports.size(), 1u);
        // The error code -5 arrives as the unsigned value 4294967291.
        EXPECT_EQ(reports[0].code, static_cast<std::uint32_t>(-5));
        EXPECT_EQ(reports[0].text, failing + ": Decoder: Input/output error");
        file->Timer1();
        EXPECT_EQ(reports.size(), 1u) << "once";
    }

} // namespace
} // namespace nd
