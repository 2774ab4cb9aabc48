/*
 * Pins down the trace log's text layout, with a fixed clock so every entry starts with the same
 * time and whole files compare line by line. The tests cover the four-line heading, the column
 * widths, and the ten-character kind names. They also cover how line breaks are flattened and that
 * nothing is written while off or after a failed Enable. The last two check the default file in
 * the per-user data folder and that concurrent writers never mix within a line.
 */
#include "support/TraceLog.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <sstream>
#include <thread>
#include <vector>

namespace nd {
namespace {

    // Every entry's time column reads 09:05:42, and the heading's date line is fixed too.
    TraceTime FixedTime() { return { 2024, 3, 7, 9, 5, 42 }; }

    // getline drops each line's terminator, and a trailing newline adds no empty element.
    std::vector<std::string> Lines(const std::string& text)
    {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    TEST(TraceLog, writesTheHeadingAndEntriesInTheFixedLayout)
    {
        test::TempFolder folder;
        const auto file = folder.Path() / "nbllog.txt";
        TraceLog log(FixedTime);
        ASSERT_TRUE(log.Enable(file));
        log.Trace("TfDSP.Create", TraceKind::StartProc, "");
        log.Trace("TzmDXDSPCustom.Create", TraceKind::Value, "SampleRate 44100");
        log.Trace("TfDSP.Create", TraceKind::EndProc, "ok");
        log.Trace("TfMain", TraceKind::Version, "3.12");
        log.Disable();

        // The time takes 13 columns, the unit is padded to 20 plus a space, and the kind takes 15
        // before the text. An arrow line comes before a StartProc entry and after an EndProc
        // entry.
        const std::vector<std::string> expected = {
            std::string(80, '-'),
            "Please send this file to the Nimbulo-Dovo support.",
            "",
            "zmBugTrace 2024-03-07",
            "------>",
            "09:05:42     TfDSP.Create         Start Proc     ",
            // A unit name longer than 20 characters is not cut.
            "09:05:42     TzmDXDSPCustom.Create Value          SampleRate 44100",
            "09:05:42     TfDSP.Create         End Proc       ok",
            "<--",
            "09:05:42     TfMain               Version        3.12",
        };
        EXPECT_EQ(Lines(test::ReadBytes(file)), expected);
    }

    TEST(TraceLog, everyKindHasItsTenCharacterName)
    {
        const std::pair<TraceKind, const char*> kinds[] = { { TraceKind::NextCall, "Next Call " },
            { TraceKind::StartProc, "Start Proc" }, { TraceKind::EndProc, "End Proc  " },
            { TraceKind::Code, "Code      " }, { TraceKind::Value, "Value     " },
            { TraceKind::Separator, "----------" }, { TraceKind::Version, "Version   " } };
        for (const auto& [kind, text] : kinds)
            EXPECT_EQ(TraceKindText(kind), text);
    }

    TEST(TraceLog, entryTextWithLineBreaksStaysOneLine)
    {
        test::TempFolder folder;
        TraceLog log(FixedTime);
        ASSERT_TRUE(log.Enable(folder.Path() / "t.txt"));
        // Each line-break character becomes one space, so \r\n gives two: "a  b c".
        log.Trace("U", TraceKind::Code, "a\r\nb\nc");
        log.Disable();
        const auto lines = Lines(test::ReadBytes(folder.Path() / "t.txt"));
        // The four heading lines plus the single entry.
        ASSERT_EQ(lines.size(), 5u);
        EXPECT_EQ(lines[4], "09:05:42     U                    Code           a  b c");
    }

    TEST(TraceLog, writesNothingWhileOff)
    {
        test::TempFolder folder;
        const auto file = folder.Path() / "t.txt";
        TraceLog log(FixedTime);
        EXPECT_FALSE(log.IsActive());
        // A trace before Enable and one after Disable both leave no line, so the file holds only
        // its four heading lines.
        log.Trace("U", TraceKind::Code, "before");
        ASSERT_TRUE(log.Enable(file));
        EXPECT_TRUE(log.IsActive());
        log.Disable();
        EXPECT_FALSE(log.IsActive());
        log.Trace("U", TraceKind::Code, "after");
        EXPECT_EQ(Lines(test::ReadBytes(file)).size(), 4u);
    }

    TEST(TraceLog, unwritableFileLeavesTheLogOff)
    {
        test::TempFolder folder;
        TraceLog log(FixedTime);
        // Enable fails because the parent folders are missing, and the log stays off.
        EXPECT_FALSE(log.Enable(folder.Path() / "no" / "such" / "folder" / "t.txt"));
        EXPECT_FALSE(log.IsActive());
    }

    TEST(TraceLog, defaultFileIsInTheCreatedPerUserDataFolder)
    {
        // The data home is a fresh empty folder, so EnableInUserDataFolder must create the
        // NimbuloDovo subfolder itself for the file to open.
        test::ScopedDataFolders folders;
        TraceLog log(FixedTime);
        ASSERT_TRUE(log.EnableInUserDataFolder());
        log.Disable();
        // Index 3 is the heading's date line.
        EXPECT_EQ(
            Lines(test::ReadBytes(folders.UserFile("nbllog.txt"))).at(3), "zmBugTrace 2024-03-07");
    }

    TEST(TraceLog, entriesFromSeveralThreadsStayWholeLines)
    {
        test::TempFolder folder;
        TraceLog log(FixedTime);
        ASSERT_TRUE(log.Enable(folder.Path() / "t.txt"));
        std::vector<std::thread> threads;
        // Four threads each write 200 entries with no ordering between them.
        for (int t = 0; t < 4; ++t)
            threads.emplace_back([&log, t] {
                for (int i = 0; i < 200; ++i)
                    log.Trace("Thread" + std::to_string(t), TraceKind::Value, std::to_string(i));
            });
        for (auto& thread : threads)
            thread.join();
        log.Disable();
        const auto lines = Lines(test::ReadBytes(folder.Path() / "t.txt"));
        // Entries must stay whole lines: the count is exact, and each line starts with the time
        // and has its kind at column 34 (13 for the time plus 21 for the unit).
        ASSERT_EQ(lines.size(), 4u + 4 * 200);
        for (std::size_t i = 4; i < lines.size(); ++i)
            EXPECT_TRUE(
                lines[i].starts_with("09:05:42     Thread") && lines[i].find("Value     ") == 34)
                << lines[i];
    }

} // namespace
} // namespace nd
