/*
 * Checks FileStream against real files in a temporary folder. It covers writing, seeking and
 * reading back on one handle, and how the Create, ReadWrite and Read modes treat existing
 * contents. It also checks that open errors name the file, and that named pipes are refused at
 * open by the stream and by the wave, audio-reader and whole-file reading calls. Lastly it checks
 * how shared and exclusive locks exclude each other. Streams are closed by ending a scope before
 * ReadBytes checks what reached the disk.
 */
#include "soundfiles/FileStream.h"
#include "soundfiles/TzmDXAudioFileReader.h"
#include "soundfiles/WaveFile.h"

#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace nd {
namespace {

    using test::ReadBytes;
    using test::TempFolder;
    using test::WriteBytes;

    TEST(FileStream, writesSeeksAndReadsBackWhatItWrote)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "f.bin").string();
        {
            // Create on a fresh path makes the file, and the exclusive lock lasts until the
            // closing brace.
            FileStream s(file, FileStream::Mode::Create, FileStream::Lock::Exclusive);
            s.Write("abcdef", 6);
            EXPECT_EQ(s.Position(), 6);
            EXPECT_EQ(s.Size(), 6);
            // Writing after a seek overwrites in place: the two bytes replace c and d, and the
            // size stays 6 instead of growing.
            s.Seek(2);
            s.Write("XY", 2);
            s.Seek(0);
            char read[8] = {};
            // Read asks for 8 bytes and returns the 6 that exist, so a short read is not an error;
            // ReadExact below is the call that throws when too few bytes remain.
            EXPECT_EQ(s.Read(read, sizeof read), 6u);
            EXPECT_EQ(std::string(read, 6), "abXYef");
            EXPECT_EQ(s.Position(), 6);
            EXPECT_THROW(s.ReadExact(read, 1), StreamError);
            // Seeking exactly to the size is allowed, as the next test does to append. Position 7
            // lies past the end and -1 before the start, so both throw.
            EXPECT_THROW(s.Seek(7), StreamError);
            EXPECT_THROW(s.Seek(-1), StreamError);
        }
        // This is checked after the scope has closed the stream, so the written bytes must be on
        // disk by then.
        EXPECT_EQ(ReadBytes(file), "abXYef");
    }

    TEST(FileStream, createEmptiesAnExistingFileAndReadWriteKeepsIt)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "f.bin").string();
        WriteBytes(file, "0123456789");
        {
            // ReadWrite keeps the existing 10 bytes; seeking to the size and writing appends one
            // byte.
            FileStream s(file, FileStream::Mode::ReadWrite, FileStream::Lock::None);
            EXPECT_EQ(s.Size(), 10);
            s.Seek(10);
            s.Write("!", 1);
        }
        EXPECT_EQ(ReadBytes(file), "0123456789!");
        {
            // Create empties an existing file even when nothing is written before close.
            FileStream s(file, FileStream::Mode::Create, FileStream::Lock::None);
        }
        EXPECT_EQ(ReadBytes(file), "");
    }

    TEST(FileStream, aReadOnlyStreamRefusesWrites)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "f.bin").string();
        WriteBytes(file, "abc");
        FileStream s(file, FileStream::Mode::Read, FileStream::Lock::None);
        // The refused write must leave the file exactly as it was.
        EXPECT_THROW(s.Write("x", 1), StreamError);
        EXPECT_EQ(ReadBytes(file), "abc");
    }

    TEST(FileStream, openingAMissingFileNamesIt)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "missing.bin").string();
        try {
            FileStream s(file, FileStream::Mode::Read, FileStream::Lock::None);
            FAIL() << "opened a missing file";
        } catch (const StreamError& e) {
            // The message must contain the full path so the failing file can be identified.
            EXPECT_NE(std::string(e.what()).find(file), std::string::npos) << e.what();
        }
    }

    // Every reader of sound files refuses a named pipe at once instead of waiting for a writer.
    TEST(FileStream, readersOfSoundFilesRefuseANamedPipeAtOnce)
    {
        TempFolder folder;
        const std::string pipe = (folder.Path() / "pipe.wav").string();
        // The fifo has no writer, so a blocking open would hang; each check below must fail at
        // once instead.
        ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
        // Both modes that open an existing file are tried.
        for (FileStream::Mode mode : { FileStream::Mode::Read, FileStream::Mode::ReadWrite }) {
            try {
                FileStream s(pipe, mode, FileStream::Lock::None);
                ADD_FAILURE() << "a named pipe was opened";
            } catch (const StreamError& e) {
                EXPECT_NE(std::string(e.what()).find("it is a named pipe"), std::string::npos)
                    << e.what();
            }
        }
        // The refusal must also reach the higher-level readers: the wave parser returns false, the
        // audio reader throws EAudioReadError, and ReadFileBytes throws StreamError.
        TWaveFileInfo info;
        EXPECT_FALSE(WaveOpenForRead(pipe, info, WaveSampleFormats::PcmOrFloat));
        EXPECT_THROW(TzmDXAudioFileReader reader(pipe), EAudioReadError);
        EXPECT_THROW(ReadFileBytes(pipe, 1024), StreamError);
    }

    TEST(FileStream, sharedLocksMeetExclusiveOnesNever)
    {
        TempFolder folder;
        std::string file = (folder.Path() / "f.bin").string();
        WriteBytes(file, "abc");
        using M = FileStream::Mode;
        using L = FileStream::Lock;
        {
            // Two shared locks coexist, and any exclusive request made while they are held throws.
            FileStream a(file, M::Read, L::Shared);
            FileStream b(file, M::Read, L::Shared);
            EXPECT_THROW(FileStream(file, M::ReadWrite, L::Exclusive), StreamError);
            // Refused before emptying: the reader's bytes stay.
            EXPECT_THROW(FileStream(file, M::Create, L::Exclusive), StreamError);
            EXPECT_EQ(ReadBytes(file), "abc");
        }
        {
            // An exclusive holder in turn shuts out even a shared reader.
            FileStream a(file, M::ReadWrite, L::Exclusive);
            EXPECT_THROW(FileStream(file, M::Read, L::Shared), StreamError);
        }
        // By now every earlier stream has left its scope and released its lock, so an exclusive
        // open succeeds and still sees the three untouched bytes.
        FileStream again(file, M::Read, L::Exclusive);
        EXPECT_EQ(again.Size(), 3);
    }

} // namespace
} // namespace nd
