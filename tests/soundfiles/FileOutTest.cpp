/*
 * Tests a recorder node that writes the frames of its input sources to wave or MP3 files. The
 * Recorder fixture puts a render device, pattern, counter or tone sources and one
 * TzmDXTransFileOut on a shared form, sometimes mirroring each source on a device output so the
 * file can be compared with what the device kept. A take runs live, with device->Render while the
 * DSP record mode is on, or off line, with Timer1 ticks while the timer mode is on. Files are read
 * back as raw samples and compared frame by frame with the source formulas after 16-bit clipping.
 * Errors land in the fixture's reports through OnzmDXError, and dialogs are captured by
 * RecordingDialogs.
 */
#include "soundfiles/TzmDXTransFileOut.h"

#include "devices/TzmDXRenderDevice.h"
#include "engine/Stream.h"
#include "engine/TzmDXOut.h"
#include "soundfiles/LameLibrary.h"
#include "soundfiles/TzmDXAudioFileReader.h"
#include "soundfiles/WaveFile.h"
#include "support/LanguageTables.h"
#include "support/RecordingDialogs.h"
#include "support/SignalMeasures.h"
#include "support/TestFolders.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <csignal>
#include <filesystem>
#include <map>
#include <numbers>
#include <sys/resource.h>
#include <thread>

namespace nd {
namespace file_out_test {

    using testing::HasSubstr;

    // Set on the device in SetUp, so headers, record lengths and the tone period are all computed
    // at this rate.
    constexpr int kRate = 44100;
    // Frames per render cycle; most expected frame counts are whole multiples of it.
    constexpr int kBlock = 64;

    // Channel c's sample at frame n: different in every frame and channel, and beyond the 16-bit
    // range on both sides, so that clipping, a lost frame or swapped channels show.
    std::int32_t Pattern(int channel, std::int64_t n)
    {
        // Worked values: Pattern(0, 0) = 0 - 45000 = -45000, and Pattern(1, 0) = 104729 % 90001 -
        // 45000 = -30272. The result always lies in -45000 .. 45000.
        return static_cast<std::int32_t>((n * 7919 + channel * 104729) % 90001) - 45000;
    }

    // The sound cards' 16-bit clipping, as a listener's file must show it.
    std::int32_t Clip16(std::int32_t v) { return v >= 32767 ? 32767 : v < -32767 ? -32768 : v; }

    // Ignores its input and fills Buffer() with Pattern for its channel, keeping a frame count
    // across calls.
    class PatternSource : public TzmDXTrans {
    public:
        PatternSource(Component* owner, int channel)
            : TzmDXTrans(owner)
            , channel_(channel)
        {
        }
        // frame_ advances by count, so the next block, and the next take, continues the pattern
        // where this one stopped.
        void Process(const std::int32_t*, TDXBlocks, int count) override
        {
            for (int i = 0; i < count; ++i)
                Buffer()[i] = Pattern(channel_, frame_ + i);
            frame_ += count;
        }

    private:
        // Selects the Pattern column this source produces.
        int channel_;
        std::int64_t frame_ = 0;
    };

    // sign * (n mod 32768): two of them make frames whose halves must always match.
    class CounterSource : public TzmDXTrans {
    public:
        // sign is +1 for channel 0 and -1 for channel 1 in the start/stop test.
        CounterSource(Component* owner, int sign)
            : TzmDXTrans(owner)
            , sign_(sign)
        {
        }
        // Wraps at 32768: frame 32768 gives 0 again, so the continuity check uses the same
        // modulus.
        void Process(const std::int32_t*, TDXBlocks, int count) override
        {
            for (int i = 0; i < count; ++i)
                Buffer()[i] = sign_ * static_cast<std::int32_t>((frame_ + i) % 32768);
            frame_ += count;
        }

    private:
        // Multiplies every sample, so two sources with opposite signs always sum to zero.
        int sign_;
        std::int64_t frame_ = 0;
    };

    // A 1000 Hz sine. At 44100 Hz a period is 44.1 frames, so one second holds exactly 1000
    // periods.
    class ToneSource : public TzmDXTrans {
    public:
        // Read by the MP3 test as the frequency the decoded peak must match.
        static constexpr double kHz = 1000;
        // Below 32767, so no sample is clipped and the decoded level can be compared in dB.
        static constexpr double kAmplitude = 16000;
        using TzmDXTrans::TzmDXTrans;
        // nearbyint rounds each sine value to the nearest integer sample.
        void Process(const std::int32_t*, TDXBlocks, int count) override
        {
            for (int i = 0; i < count; ++i)
                Buffer()[i] = static_cast<std::int32_t>(std::nearbyint(
                    kAmplitude * std::sin(2 * std::numbers::pi * kHz * (frame_ + i) / kRate)));
            frame_ += count;
        }

    private:
        std::int64_t frame_ = 0;
    };

    // The samples of a wave file as stored: 8 bits around 0, the others sign-extended.
    std::vector<std::int32_t> ReadSamples(const std::string& path, TWaveFileInfo& info)
    {
        // Stays empty when the file cannot be opened, so the callers' size and count assertions
        // fail too.
        std::vector<std::int32_t> samples;
        // A nonfatal failure with the wave library's message, so the test reports the cause rather
        // than only a wrong count.
        if (!WaveOpenForRead(path, info)) {
            ADD_FAILURE() << WaveErrorMessage(info.ErrorCode, path);
            return samples;
        }
        // Bytes per sample, taken from the header, not from the depth the test asked for.
        const int bytes = info.Format.BitsPerSample / 8;
        // FrameCount * BlockAlign covers every channel of every frame in the data chunk.
        std::vector<std::uint8_t> raw(
            static_cast<std::size_t>(info.FrameCount) * info.Format.BlockAlign);
        info.Stream->ReadExact(raw.data(), raw.size());
        // The file is closed before decoding, so it is not left open if a later assertion returns
        // early.
        WaveClose(info);
        // A trailing partial sample is never read: the loop needs bytes whole bytes left.
        for (std::size_t i = 0; i + bytes <= raw.size(); i += bytes) {
            const std::uint8_t* p = raw.data() + i;
            std::uint32_t v = 0;
            // Little-endian assembly from the highest byte down: bytes 0x34 0x12 give v = 0x1234.
            for (int b = bytes - 1; b >= 0; --b)
                v = v << 8 | p[b];
            // 8-bit wave samples are unsigned with 128 as zero, so 0x80 reads as 0 and 0x00 as
            // -128.
            if (bytes == 1)
                samples.push_back(static_cast<std::int32_t>(v) - 128);
            else
                samples.push_back(
                    static_cast<std::int32_t>(v << (32 - 8 * bytes)) >> (32 - 8 * bytes));
        }
        return samples;
    }

    // Fixture shared by every test: each component is created with form as its owner, and the
    // device is set to kRate and kBlock before anything is built.
    struct Recorder : ::testing::Test {
        // Holds every file a test writes; Path builds names inside it.
        test::TempFolder folder;
        // Records each dialog the recorder shows, with its text and title.
        test::RecordingDialogs dialogs;
        Component form { nullptr };
        TzmDXRenderDevice* device = new TzmDXRenderDevice(&form);
        // Set by Build, or directly by the MP3 test, which builds its own graph.
        TzmDXTransFileOut* recorder = nullptr;
        // One OnzmDXError call; the fourth string of the callback is not kept.
        struct Report {
            std::uint32_t code;
            std::string action;
            std::string text;
        };
        std::vector<Report> reports;

        std::string Path(const std::string& name) const { return (folder.Path() / name).string(); }

        // Rate and block size must be set before Build, since record lengths and headers are
        // derived from them.
        void SetUp() override
        {
            device->SetzmDXSampleRate(kRate);
            device->SetzmDXSampleCountDSP(kBlock);
        }

        // Sources named Src0 .. Src<n-1>, a recorder over all of them and, with outputs, one
        // device output per source so the device keeps what the graph delivered.
        template <class MakeSource> void Build(int channels, MakeSource makeSource, bool outputs)
        {
            std::vector<std::string> names;
            for (int c = 0; c < channels; ++c) {
                // makeSource returns a new component owned by form; its name is what the recorder
                // and outputs look up.
                TzmDXTrans* source = makeSource(c);
                source->SetName("Src" + std::to_string(c));
                names.push_back(source->Name());
            }
            // Outputs make the device keep what each source delivered, which the real-time test
            // compares with the file.
            if (outputs) {
                device->SetzmDXOutputChannels(channels);
                for (int c = 0; c < channels; ++c) {
                    auto* out = new TzmDXOut(&form);
                    out->SetName("Out" + std::to_string(c));
                    // Output c reads only source c and writes device channel c, so Output()
                    // interleaves channels in source order.
                    out->SetzmDXInputList({ names[c] });
                    out->SetzmDXChannel(static_cast<TDXChannel>(c));
                    out->SetzmDXDSP(device);
                }
            }
            // The recorder is built last, over every source in order, so file channel c is source
            // c.
            recorder = new TzmDXTransFileOut(&form);
            recorder->SetName("FileOut");
            recorder->SetzmDXInputList(names);
            recorder->SetzmDXRecordChannelCount(static_cast<TDXChannel>(channels));
            recorder->SetzmDXDSP(device);
            // Every error report is collected; most tests expect none, and the failure tests check
            // the code, action or text.
            recorder->OnzmDXError = [this](std::uint32_t code, const std::string& action,
                                        const std::string& text, const std::string&) {
                reports.push_back({ code, action, text });
            };
        }
        void BuildPattern(int channels, bool outputs = false)
        {
            Build(
                channels, [this](int c) { return new PatternSource(&form, c); }, outputs);
        }

        // Records off line until the recorder stops by itself (at most limit ticks).
        void TickUntilStopped(int limit = 1000)
        {
            // Each Timer1 call is one off-line tick; the loop ends when the recorder switches its
            // timer mode off or after limit ticks.
            for (int i = 0; i < limit && recorder->zmDXRecordTimer(); ++i)
                recorder->Timer1();
        }
    };

    // ---- Wave recordings ----

    struct DepthCase {
        // Depth of the take written in that case.
        TDXBitsPerSample bits;
        // 24 bits stores the clipped 16-bit value shifted up by 8 bits, so scale is 256.
        int scale; // stored value = clipped 16-bit sample * scale
    };

    // Ten channels mirrored on the device: each file must equal the device's own output, clipped
    // and scaled for its depth.
    TEST_F(Recorder, aTenChannelRealTimeRecordingHoldsExactlyWhatTheGraphDelivered)
    {
        BuildPattern(10, true);
        const DepthCase cases[]
            = { { TDXBitsPerSample::bps16, 1 }, { TDXBitsPerSample::bps24, 256 } };
        for (const DepthCase& c : cases) {
            const std::string path
                = Path("take" + std::to_string(static_cast<int>(c.bits)) + ".wav");
            recorder->SetzmDXFilename(path);
            recorder->SetzmDXBitsPerSample(c.bits);
            // Live mode starts the take at once, so the getter must already read true.
            recorder->SetzmDXRecordDSP(true);
            ASSERT_TRUE(recorder->zmDXRecordDSP());
            // Sixteen blocks of 64 frames: 1024 frames per take.
            device->Render(16 * kBlock);
            recorder->SetzmDXRecordDSP(false);
            // The recorder's count must equal the frames rendered, with no block lost or doubled.
            EXPECT_EQ(recorder->zmDXRecordedSamples(), 16 * kBlock);

            TWaveFileInfo info;
            const std::vector<std::int32_t> samples = ReadSamples(path, info);
            ASSERT_EQ(info.FrameCount, 16 * kBlock);
            EXPECT_EQ(info.Format.Channels, 10);
            EXPECT_EQ(info.Format.SampleRate, static_cast<std::uint32_t>(kRate));
            const std::vector<std::int32_t>& delivered = device->Output();
            ASSERT_EQ(samples.size(), delivered.size());
            // Sample i is frame i / 10, channel i % 10, as the interleaving gives; e.g. i = 23 is
            // frame 2, channel 3.
            for (std::size_t i = 0; i < samples.size(); ++i)
                ASSERT_EQ(samples[i], Clip16(delivered[i]) * c.scale)
                    << "frame " << i / 10 << ", channel " << i % 10;
        }
        // Both takes must run without any error report.
        EXPECT_TRUE(reports.empty());
    }

    struct OfflineCase {
        // Used both as the trace label and as the file name.
        const char* what;
        TDXBitsPerSample bits;
        // Whether an 8-bit take stores the clipped sample shifted down or the graph value clamped
        // to 8 bits.
        bool shift8Bit;
        // Maps a graph sample to the value the file must hold for this case.
        std::int32_t (*expected)(std::int32_t graphSample);
    };

    TEST_F(Recorder, offLineRecordingWritesEveryDepthAndStopsAfterTheBlockThatReachesTheLength)
    {
        BuildPattern(10);
        // Worked values for -45000: shifted 8 bits gives Clip16 = -32768, then -128; as they are
        // it clamps to -128; 24 bits gives -32768 * 256.
        const OfflineCase cases[] = {
            { "8 bits shifted", TDXBitsPerSample::bps8, true,
                [](std::int32_t v) { return Clip16(v) >> 8; } },
            { "8 bits as they are", TDXBitsPerSample::bps8, false,
                [](std::int32_t v) { return std::clamp(v, -128, 127); } },
            { "16 bits", TDXBitsPerSample::bps16, true, [](std::int32_t v) { return Clip16(v); } },
            { "24 bits", TDXBitsPerSample::bps24, true,
                [](std::int32_t v) { return Clip16(v) * 256; } },
            { "32 bits", TDXBitsPerSample::bps32, true,
                [](std::int32_t v) { return Clip16(v) * 65536; } },
        };
        // No render happens between takes, so each take starts where the previous file ended.
        std::int64_t firstFrame = 0; // the sources keep counting from take to take
        for (const OfflineCase& c : cases) {
            SCOPED_TRACE(c.what);
            const std::string path = Path(std::string(c.what) + ".wav");
            recorder->SetzmDXFilename(path);
            recorder->SetzmDXBitsPerSample(c.bits);
            recorder->SetzmDXShift8Bit(c.shift8Bit);
            // 1000 frames is not a whole number of blocks: 15 blocks make 960, and the 16th brings
            // 1024.
            recorder->SetzmDXRecordSamples(1000);
            recorder->SetzmDXRecordTimer(true);
            ASSERT_TRUE(recorder->zmDXRecordTimer());
            // The recorder must stop itself, well before the 1000-tick limit.
            TickUntilStopped();
            EXPECT_FALSE(recorder->zmDXRecordTimer()) << "stops by itself";

            TWaveFileInfo info;
            const std::vector<std::int32_t> samples = ReadSamples(path, info);
            // The file keeps the whole last block, so it holds 1024 frames, not 1000.
            ASSERT_EQ(info.FrameCount, 16 * kBlock) << "whole blocks: the 16th reaches 1000";
            ASSERT_EQ(samples.size(), static_cast<std::size_t>(info.FrameCount) * 10);
            for (std::size_t i = 0; i < samples.size(); ++i)
                ASSERT_EQ(samples[i],
                    c.expected(Pattern(
                        static_cast<int>(i % 10), firstFrame + static_cast<std::int64_t>(i / 10))))
                    << "frame " << i / 10 << ", channel " << i % 10;
            // Advances by the frames actually stored, which is where the sources now stand.
            firstFrame += info.FrameCount;
        }
        EXPECT_TRUE(reports.empty());
    }

    // A wave take can be continued in the same file; a file at another rate is replaced instead.
    TEST_F(Recorder, appendingContinuesATakeAndAnotherFormatIsReplaced)
    {
        BuildPattern(2);
        const std::string path = Path("take.wav");
        recorder->SetzmDXFilename(path);
        // Append is on for a wave file name without being set.
        ASSERT_TRUE(recorder->zmDXRecordAppend());
        // Two takes of 8 blocks into the same file, with nothing rendered between them.
        for (int take = 0; take < 2; ++take) {
            recorder->SetzmDXRecordDSP(true);
            device->Render(8 * kBlock);
            recorder->SetzmDXRecordDSP(false);
            // Counts 512 after the first take and 1024 after the second.
            EXPECT_EQ(recorder->zmDXRecordedSamples(), (take + 1) * 8 * kBlock)
                << "the count includes the frames the take continued";
        }
        TWaveFileInfo info;
        std::vector<std::int32_t> samples = ReadSamples(path, info);
        // One continuous run from frame 0: the second take begins exactly where the first ended.
        ASSERT_EQ(info.FrameCount, 16 * kBlock);
        for (std::size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(samples[i],
                Clip16(Pattern(static_cast<int>(i % 2), static_cast<std::int64_t>(i / 2))))
                << "frame " << i / 2;

        // The same file at another rate cannot be continued: append turns off and the next take
        // replaces it.
        device->SetzmDXSampleRate(22050);
        // Changing the device rate alone turns append off, seen through the getter.
        EXPECT_FALSE(recorder->zmDXRecordAppend());
        recorder->SetzmDXRecordDSP(true);
        device->Render(4 * kBlock);
        recorder->SetzmDXRecordDSP(false);
        samples = ReadSamples(path, info);
        // Only the 4 new blocks remain, and the header carries the new rate.
        EXPECT_EQ(info.FrameCount, 4 * kBlock);
        EXPECT_EQ(info.Format.SampleRate, 22050u);
    }

    // No outputs here, so only the recorder pulls the sources.
    TEST_F(Recorder, aTakeOfNodesHeardOnlyByTheRecorderBeginsWithFreshlyComputedFrames)
    {
        BuildPattern(2);
        // Frame of the sources that each file must begin with, after one block not recorded.
        const auto expectFrom = [](const std::string& path, std::int64_t first, int frames) {
            TWaveFileInfo info;
            const std::vector<std::int32_t> samples = ReadSamples(path, info);
            ASSERT_EQ(info.FrameCount, frames) << path;
            for (std::size_t i = 0; i < samples.size(); ++i)
                ASSERT_EQ(samples[i],
                    Clip16(
                        Pattern(static_cast<int>(i % 2), first + static_cast<std::int64_t>(i / 2))))
                    << path << " frame " << i / 2;
        };
        // Sources advance to frame 64 without being recorded.
        device->Render(kBlock); // one cycle without recording: an odd parity
        recorder->SetzmDXFilename(Path("live.wav"));
        recorder->SetzmDXRecordDSP(true);
        device->Render(4 * kBlock);
        recorder->SetzmDXRecordDSP(false);
        // The live file must start at frame 64, freshly computed, not with the block produced
        // before the take.
        expectFrom(Path("live.wav"), kBlock, 4 * kBlock);

        // One more unrecorded block: 64 + 256 + 64 = 384 = 6 * kBlock frames consumed.
        device->Render(kBlock);
        device->SetzmDXDSPOn(false);
        recorder->SetzmDXFilename(Path("offline.wav"));
        recorder->SetzmDXRecordTimer(true);
        for (int tick = 0; tick < 3; ++tick)
            recorder->Timer1();
        recorder->SetzmDXRecordTimer(false);
        // Three ticks must give three blocks starting at frame 384, so each tick here records one
        // block.
        expectFrom(Path("offline.wav"), 6 * kBlock, 3 * kBlock);
    }

    TEST_F(Recorder, aTakeThatReachesTheSizeLimitEndsWithAValidFileAndAClearMessage)
    {
        BuildPattern(2);
        const std::string path = Path("long.wav");
        recorder->SetzmDXFilename(path);
        // 4000 bytes of data at 2 channels * 2 bytes is 1000 frames.
        recorder->SetMaxWaveDataBytes(4000); // 1000 frames of 2 x 16 bits
        recorder->SetzmDXRecordDSP(true);
        // 2048 frames are rendered, more than twice the limit.
        device->Render(32 * kBlock);
        recorder->Timer1(); // the tick finishes a take that ended by itself
        EXPECT_FALSE(recorder->zmDXRecordDSP());
        // One report, action "File", naming the file and saying the recording stopped.
        ASSERT_EQ(reports.size(), 1u);
        EXPECT_EQ(reports[0].action, "File");
        EXPECT_THAT(reports[0].text, HasSubstr(path));
        EXPECT_THAT(reports[0].text, HasSubstr("Recording stopped"));

        TWaveFileInfo info;
        const std::vector<std::int32_t> samples = ReadSamples(path, info);
        ASSERT_EQ(info.FrameCount, 1000);
        // A 44-byte header plus exactly 4000 data bytes: nothing past the limit is written.
        EXPECT_EQ(std::filesystem::file_size(path), 44u + 4000u);
        for (std::size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(samples[i],
                Clip16(Pattern(static_cast<int>(i % 2), static_cast<std::int64_t>(i / 2))));

        // A full file cannot be continued: the next take is refused with the same message.
        recorder->SetzmDXRecordDSP(true);
        EXPECT_FALSE(recorder->zmDXRecordDSP());
        EXPECT_EQ(reports.size(), 2u);
        EXPECT_EQ(std::filesystem::file_size(path), 44u + 4000u);
    }

    // Lowers the largest file this process may write, as a full disk would.
    class FileSizeLimit {
    public:
        // Saves the current limit, ignores SIGXFSZ so an oversized write fails with an error
        // rather than ending the process, then lowers only the soft limit.
        explicit FileSizeLimit(rlim_t bytes)
        {
            getrlimit(RLIMIT_FSIZE, &old_);
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit lower = old_;
            lower.rlim_cur = bytes;
            setrlimit(RLIMIT_FSIZE, &lower);
        }
        // Restores the saved limit before default SIGXFSZ handling returns.
        ~FileSizeLimit()
        {
            setrlimit(RLIMIT_FSIZE, &old_);
            std::signal(SIGXFSZ, SIG_DFL);
        }

    private:
        // The limits as they were before the constructor lowered them.
        rlimit old_ {};
    };

    TEST_F(Recorder, aWriteThatFailsEndsTheTakeWithAValidFileAndTheDiskFullMessage)
    {
        BuildPattern(2);
        const std::string path = Path("full.wav");
        recorder->SetzmDXFilename(path);
        {
            // The limit holds only inside this block; the file is read back after it is lifted.
            FileSizeLimit limit(64 * 1024);
            recorder->SetzmDXRecordDSP(true);
            // One second of stereo 16-bit is 44100 * 4 = 176400 bytes, well past 65536.
            device->Render(kRate);
            // The writer meets the full disk on its own thread; each tick looks for the end.
            for (int tick = 0; tick < 10000 && recorder->zmDXRecordDSP(); ++tick) {
                recorder->Timer1();
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
            }
        }
        EXPECT_FALSE(recorder->zmDXRecordDSP());
        ASSERT_EQ(reports.size(), 1u);
        // Code 11, with exactly the text WaveErrorMessage gives for it.
        EXPECT_EQ(reports[0].code, 11u);
        EXPECT_EQ(reports[0].text, WaveErrorMessage(11, path));

        TWaveFileInfo info;
        const std::vector<std::int32_t> samples = ReadSamples(path, info);
        EXPECT_GT(info.FrameCount, 0);
        // Header plus frames at 4 bytes each must fit within the limit.
        EXPECT_LE(44 + info.FrameCount * 4, 64 * 1024);
        // The recorder's count must equal what the file holds, so frames that failed are not
        // counted.
        EXPECT_EQ(recorder->zmDXRecordedSamples(), info.FrameCount);
        for (std::size_t i = 0; i < samples.size(); ++i)
            ASSERT_EQ(samples[i],
                Clip16(Pattern(static_cast<int>(i % 2), static_cast<std::int64_t>(i / 2))));
    }

    // Takes start and stop while another thread renders; each header must match its file, and no
    // frame may be lost or repeated inside a take.
    TEST_F(Recorder, aThousandStartsAndStopsWhileRunningLeaveEveryFileValidAndEveryTakeWhole)
    {
        // Blocks of 16 frames make each Render call run many cycles.
        device->SetzmDXSampleCountDSP(16);
        Build(
            2, [this](int c) { return new CounterSource(&form, c == 0 ? 1 : -1); }, false);
        // The device must be running for live takes to receive frames from the audio thread.
        device->SetzmDXDSPOn(true);
        std::atomic<bool> done { false };
        std::thread audio([&] {
            while (!done.load())
                device->Render(16 * 64);
        });
        // Ten files reused in turn; append is on, so each file collects about a hundred takes.
        constexpr int kFiles = 10;
        // For each file, its frame count after each take, which marks where the next take begins.
        std::map<std::string, std::vector<std::int32_t>> takeEnds;
        for (int cycle = 0; cycle < 1000; ++cycle) {
            const std::string path = Path("take" + std::to_string(cycle % kFiles) + ".wav");
            recorder->SetzmDXFilename(path);
            recorder->SetzmDXRecordDSP(true);
            // Every start must succeed while rendering runs.
            ASSERT_TRUE(recorder->zmDXRecordDSP()) << "cycle " << cycle;
            // Every third cycle yields, so some takes last long enough to record frames.
            if (cycle % 3 == 0)
                std::this_thread::yield();
            recorder->SetzmDXRecordDSP(false);
            TWaveFileInfo info;
            ASSERT_TRUE(WaveOpenForRead(path, info)) << "cycle " << cycle;
            // Data offset plus data size equals the stream size: the header is up to date when the
            // take stops.
            EXPECT_EQ(info.DataOffset + info.DataSize, info.Stream->Size());
            WaveClose(info);
            // With append on, the recorder's count includes the frames the file already held.
            ASSERT_EQ(info.FrameCount, recorder->zmDXRecordedSamples()) << "cycle " << cycle;
            takeEnds[path].push_back(info.FrameCount);
        }
        done = true;
        audio.join();
        // Code 12 is the only report allowed.
        for (const Report& r : reports)
            EXPECT_EQ(r.code, 12u)
                << "only a writer outrun by the render may end a take: " << r.text;

        std::int64_t frames = 0;
        for (const auto& [path, ends] : takeEnds) {
            TWaveFileInfo info;
            const std::vector<std::int32_t> samples = ReadSamples(path, info);
            std::size_t take = 0;
            for (std::int32_t f = 0; f < info.FrameCount; ++f) {
                // Channel 1 is the negated channel 0 in every frame, so the halves of a frame
                // always come from the same cycle.
                ASSERT_EQ(samples[f * 2 + 1], -samples[f * 2]) << path << " frame " << f;
                // take becomes the first take whose end lies beyond frame f.
                while (take < ends.size() && ends[take] <= f)
                    ++take;
                // Example with ends {100, 250}: frame 100 moves take to 1 and ends[0] == 100, so a
                // take starts there and the counter may jump.
                const bool takeStarts = f == 0 || (take > 0 && ends[take - 1] == f);
                if (!takeStarts) {
                    // Inside a take the counter rises by one, wrapping at 32768.
                    ASSERT_EQ(samples[f * 2], (samples[f * 2 - 2] + 1) % 32768)
                        << path << " frame " << f << ": a frame was lost or repeated";
                }
            }
            frames += info.FrameCount;
        }
        // Guards against every take being empty, which would pass all checks above.
        EXPECT_GT(frames, 0) << "some takes recorded something";
    }

    // ---- MP3 ----

    // Keeps the encoder library name for one test.
    struct LameNameScope {
        // Taken before the constructor body runs, so the destructor restores the name as it was.
        std::string saved = LameLibraryName();
        explicit LameNameScope(const std::string& name) { SetLameLibraryName(name); }
        ~LameNameScope() { SetLameLibraryName(saved); }
    };

    // Skipped when the encoder cannot be loaded; otherwise a 1000 Hz tone must decode at the same
    // frequency and within 1 dB of its level.
    TEST_F(Recorder, anMp3RecordingOfAToneDecodesToTheSameToneAndLevel)
    {
        {
            std::string why;
            if (!LameLoadDLL(&why))
                GTEST_SKIP() << "the MP3 encoder library cannot be loaded: " << why;
        }
        // One tone feeds both file channels through the input list "Tone", "Tone".
        auto* tone = new ToneSource(&form);
        tone->SetName("Tone");
        recorder = new TzmDXTransFileOut(&form);
        recorder->SetzmDXInputList({ "Tone", "Tone" });
        recorder->SetzmDXRecordChannelCount(2);
        recorder->SetzmDXDSP(device);
        const std::string path = Path("tone.mp3");
        recorder->SetzmDXFilename(path);
        // MP3 output is chosen from the .mp3 file name alone.
        ASSERT_TRUE(recorder->IsMp3());
        recorder->SetzmDXRecordDSP(true);
        ASSERT_TRUE(recorder->zmDXRecordDSP());
        // Less than the ring holds: rendering outruns the encoder.
        constexpr double kSeconds = 1.5;
        // 1.5 seconds is 66150 frames.
        device->Render(static_cast<std::int64_t>(kSeconds * kRate));
        recorder->SetzmDXRecordDSP(false);
        // No dialog: the encoder loaded and the take ran.
        EXPECT_TRUE(dialogs.calls.empty());
        EXPECT_GE(recorder->zmDXRecordedSamples(), kSeconds * kRate);
        EXPECT_EQ(recorder->zmDXLameCoder().LameVersion().MajorVersion(), 3);

        TzmDXAudioFileReader reader(path);
        ASSERT_EQ(reader.Format().SampleRate, static_cast<std::uint32_t>(kRate));
        ASSERT_EQ(reader.Format().Channels, 2);
        // Room for two seconds of stereo 16-bit frames; Read takes its size in bytes.
        std::vector<std::int16_t> frames(static_cast<std::size_t>(2 * kRate) * 2);
        const std::uint32_t bytes
            = reader.Read(frames.data(), static_cast<std::uint32_t>(frames.size() * 2));
        // At least 1.25 s decoded, 55125 frames of 4 bytes, so a full second remains after the
        // skipped quarter.
        ASSERT_GE(bytes / 4, static_cast<std::uint32_t>(kRate + kRate / 4));
        // One second past the encoder's delay: exactly 1000 periods.
        std::vector<std::int16_t> left;
        // Left channel only, frames 11025 .. 55124: one second after the encoder's delay.
        for (int n = kRate / 4; n < kRate / 4 + kRate; ++n)
            left.push_back(frames[static_cast<std::size_t>(n) * 2]);
        const std::span<const std::int16_t> second(left);
        double peakHz = 0;
        double peak = 0;
        // Steps 900 .. 1100 Hz by 1 Hz and keeps the frequency of largest amplitude.
        for (double hz = 900; hz <= 1100; hz += 1) {
            const double a = test::ToneAmplitude(second, hz, kRate);
            if (a > peak) {
                peak = a;
                peakHz = hz;
            }
        }
        // Within 1 %, i.e. 10 Hz, of 1000 Hz.
        EXPECT_NEAR(peakHz, ToneSource::kHz, ToneSource::kHz * 0.01);
        // The decoded level must be within 1 dB of the 16000 written.
        EXPECT_NEAR(test::RatioDb(test::ToneAmplitude(second, ToneSource::kHz, kRate),
                        ToneSource::kAmplitude),
            0.0, 1.0);
    }

    TEST_F(Recorder, aMissingOrIncompleteEncoderLibraryRefusesTheTakeAndKeepsTheFile)
    {
        BuildPattern(2);
        // With no error callback, the failure is shown through the dialog, which the test
        // inspects.
        recorder->OnzmDXError = nullptr; // the dialog shows it
        const std::string path = Path("precious.mp3");
        // This content must survive both refused starts.
        test::WriteBytes(path, "an earlier take");
        recorder->SetzmDXFilename(path);
        // A name that loads nothing, and the C math library, which loads but is not the encoder.
        for (const char* library : { "libmp3lame-not-there.so.0", "libm.so.6" }) {
            SCOPED_TRACE(library);
            LameNameScope scope(library);
            dialogs.calls.clear();
            recorder->SetzmDXRecordDSP(true);
            EXPECT_FALSE(recorder->zmDXRecordDSP());
            recorder->SetzmDXRecordTimer(true);
            EXPECT_FALSE(recorder->zmDXRecordTimer());
            // One dialog per refused start, live and off line.
            ASSERT_EQ(dialogs.calls.size(), 2u);
            EXPECT_EQ(dialogs.calls[0].text, LangText("CLAME_LameDllNotFound"));
            EXPECT_EQ(dialogs.calls[0].title, LangText("CLAME_LameDllNotFoundCaption"));
            EXPECT_EQ(test::ReadBytes(path), "an earlier take");
            // A failed load leaves the encoder unloaded, so the next name is tried afresh.
            EXPECT_FALSE(LameLoaded());
        }
    }

    // ---- Properties and sheet data ----

    TEST_F(Recorder, theTargetDecidesFormatChannelsAndAppending)
    {
        // The channel count follows the four inputs, and 12 is reduced to 4.
        BuildPattern(4);
        EXPECT_EQ(recorder->zmDXRecordChannelCount(), 4);
        recorder->SetzmDXRecordChannelCount(12);
        EXPECT_EQ(recorder->zmDXRecordChannelCount(), 4) << "no more channels than inputs";

        recorder->SetzmDXBitsPerSample(TDXBitsPerSample::bps24);
        // An upper-case .MP3 name is still a wave target and keeps 24 bits and append.
        recorder->SetzmDXFilename(Path("LOUD.MP3"));
        EXPECT_FALSE(recorder->IsMp3()) << "the extension is compared exactly";
        EXPECT_EQ(recorder->zmDXBitsPerSample(), TDXBitsPerSample::bps24);
        EXPECT_TRUE(recorder->zmDXRecordAppend());

        // A .mp3 name forces 2 channels, 16 bits and append off.
        recorder->SetzmDXFilename(Path("take.mp3"));
        EXPECT_TRUE(recorder->IsMp3());
        EXPECT_EQ(recorder->zmDXRecordChannelCount(), 2);
        EXPECT_FALSE(recorder->zmDXRecordAppend());
        EXPECT_EQ(recorder->zmDXBitsPerSample(), TDXBitsPerSample::bps16);

        // Enabling VBR also turns on the VBR header.
        recorder->SetzmDXLameEnableVBR(true);
        EXPECT_TRUE(recorder->zmDXLameCoder().EnableVBR());
        EXPECT_TRUE(recorder->zmDXLameCoder().WriteVBRHeader());
        // A quality of 12 is reduced to 9.
        recorder->SetzmDXLameVBRQuality(12);
        EXPECT_EQ(recorder->zmDXLameVBRQuality(), 9);
    }

    TEST_F(Recorder, theRecordLengthCountsFramesAtTheNodesRate)
    {
        // At 22050 Hz, 2.5 s is 2.5 * 22050 = 55125 frames.
        device->SetzmDXSampleRate(22050);
        BuildPattern(1);
        recorder->SetzmDXRecordLength(2.5);
        EXPECT_EQ(recorder->zmDXRecordSamples(), 55125);
        EXPECT_DOUBLE_EQ(recorder->zmDXRecordLength(), 2.5);
        // Negative, NaN and 1e12 seconds are refused and leave 55125 in place.
        for (double refused : { -1.0, std::nan(""), 1e12 }) {
            recorder->SetzmDXRecordLength(refused);
            EXPECT_EQ(recorder->zmDXRecordSamples(), 55125) << refused;
        }
    }

    TEST_F(Recorder, withoutAFileNameOrChannelsRecordingStaysOff)
    {
        BuildPattern(2);
        // With no file name, neither mode switches on.
        recorder->SetzmDXRecordDSP(true);
        recorder->SetzmDXRecordTimer(true);
        EXPECT_FALSE(recorder->Recording());
        recorder->SetzmDXFilename(Path("take.wav"));
        // With zero channels, neither mode switches on, no file is created and nothing is
        // reported.
        recorder->SetzmDXRecordChannelCount(0);
        recorder->SetzmDXRecordDSP(true);
        recorder->SetzmDXRecordTimer(true);
        EXPECT_FALSE(recorder->Recording());
        EXPECT_FALSE(std::filesystem::exists(Path("take.wav")));
        EXPECT_TRUE(reports.empty());
    }

    TEST_F(Recorder, propertiesThatShapeATakeCannotChangeWhileItRuns)
    {
        BuildPattern(2);
        const std::string path = Path("take.wav");
        recorder->SetzmDXFilename(path);
        // The timer take runs, so the file name, channel count and append are held as they were.
        recorder->SetzmDXRecordTimer(true);
        recorder->SetzmDXFilename(Path("other.wav"));
        recorder->SetzmDXRecordChannelCount(1);
        recorder->SetzmDXRecordAppend(false);
        EXPECT_EQ(recorder->zmDXFilename(), path);
        EXPECT_EQ(recorder->zmDXRecordChannelCount(), 2);
        EXPECT_TRUE(recorder->zmDXRecordAppend());
        // Starting live mode ends the timer take, and only one mode stays on.
        recorder->SetzmDXRecordDSP(true);
        EXPECT_FALSE(recorder->zmDXRecordTimer()) << "switching one mode on switches the other off";
        EXPECT_TRUE(recorder->zmDXRecordDSP());
        recorder->SetzmDXRecordDSP(false);
        TWaveFileInfo info;
        // The file written by the ended take opens as a valid wave.
        EXPECT_TRUE(WaveOpenForRead(path, info));
    }

    TEST_F(Recorder, sheetDataHoldsNameDepthAndLengthAndRefusesABadDepth)
    {
        BuildPattern(2);
        recorder->SetzmDXFilename(Path("take.wav"));
        recorder->SetzmDXBitsPerSample(TDXBitsPerSample::bps24);
        recorder->SetzmDXRecordSamples(55125);
        // Saving writes file name, depth and record length.
        MemoryStream saved;
        recorder->SaveToStream(saved);

        auto* loaded = new TzmDXTransFileOut(&form);
        saved.Seek(0);
        // The stream is rewound first; loading into a fresh recorder must restore all three
        // values.
        loaded->LoadFromStream(saved, loaded->StreamVersion());
        EXPECT_EQ(loaded->zmDXFilename(), Path("take.wav"));
        EXPECT_EQ(loaded->zmDXBitsPerSample(), TDXBitsPerSample::bps24);
        EXPECT_EQ(loaded->zmDXRecordSamples(), 55125);

        std::vector<std::uint8_t> bytes = saved.Bytes();
        // 4 is not a valid depth index, so loading must throw.
        bytes[bytes.size() - 5] = 4; // the depth index
        MemoryStream damaged(bytes);
        auto* refused = new TzmDXTransFileOut(&form);
        EXPECT_THROW(refused->LoadFromStream(damaged, refused->StreamVersion()), StreamError);
        // The refused recorder keeps its empty name: nothing is applied from a block that fails.
        EXPECT_EQ(refused->zmDXFilename(), "") << "nothing of a damaged block is applied";
    }

} // namespace file_out_test
} // namespace nd
