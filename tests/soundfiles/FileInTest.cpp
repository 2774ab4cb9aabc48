/*
 * Tests playback of the file player rendered through a test graph: windows and loops streamed or
 * held in memory, routing to TzmDXTransChannel outputs, cross-fades on file changes and the cap on
 * fading readers. SetReaderFactory swaps in reader subclasses that override ReadFile. GatedReader
 * holds reads at a ReadGate to imitate a stalled disk; ThreadCountingReader counts reads made on
 * any thread but the one that built it. With these the tests check that a stall costs frames only
 * to its own player, that window changes apply at the playing frame, and that on-demand read-ahead
 * fills from the caller with every frame in place.
 */
#include "soundfiles/TzmDXTransFileIn.h"

#include "engine/TzmDXTransChannel.h"
#include "soundfiles/FilePlayerKit.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace nd {
namespace {

    using test::FilePlayerGraph;
    using test::Ramp;
    using test::RampFrames;

    // Copies file samples [from, from + count) into the 32-bit type Render returns so the two
    // compare directly; from + count must not pass the end.
    std::vector<std::int32_t> Widened(
        const std::vector<std::int16_t>& s, std::size_t from, std::size_t count)
    {
        return { s.begin() + static_cast<std::ptrdiff_t>(from),
            s.begin() + static_cast<std::ptrdiff_t>(from + count) };
    }

    // The same range taken from a rendered buffer.
    std::vector<std::int32_t> Slice(
        const std::vector<std::int32_t>& s, std::size_t from, std::size_t count)
    {
        return { s.begin() + static_cast<std::ptrdiff_t>(from),
            s.begin() + static_cast<std::ptrdiff_t>(from + count) };
    }

    class FilePlayer : public testing::Test {
    protected:
        FilePlayerGraph g;
        TzmDXTransFileIn* file = g.AddPlayer("File1", 0);
    };

    struct WindowCase {
        std::int64_t start, stop;
    };

    TEST_F(FilePlayer, playsTheWindowOfTheFileThenSilenceAndReportsTheEnd)
    {
        const auto samples = RampFrames(3000);
        const std::string path = g.Wave("ramp.wav", 1, samples);
        for (const WindowCase c : { WindowCase { 0, 3000 }, WindowCase { 500, 1500 } }) {
            SCOPED_TRACE(testing::Message() << c.start << " .. " << c.stop);
            file->SetzmDXFilename(path);
            file->SetzmDXStopSampleCount(c.stop);
            file->SetzmDXStartSampleCount(c.start);
            file->SetzmDXPlay(true);
            // 4000 frames run past the end of either window, so the silence after it is checked
            // too.
            const auto out = g.Render(4000)[0];

            // For 500..1500, played is 1000: output 0..999 must be file frames 500..1499 and the
            // remaining 3000 samples silent.
            const auto played = static_cast<std::size_t>(c.stop - c.start);
            EXPECT_EQ(
                Slice(out, 0, played), Widened(samples, static_cast<std::size_t>(c.start), played));
            EXPECT_TRUE(test::IsSilent(Slice(out, played, out.size() - played)));
            EXPECT_FALSE(file->zmDXPlay());
            // PlayedSamples is the file frame reached, the window's stop, not the number of frames
            // played.
            EXPECT_EQ(file->zmDXPlayedSamples(), c.stop);
            EXPECT_EQ(file->MissedFrames(), 0);
        }
        // After the last case 1500 of the 3000 file frames were reached: 50 percent.
        EXPECT_EQ(file->zmDXPlayedPerCent(), 50);
    }

    TEST_F(FilePlayer, aLoopOfThousandFramesRepeatsWithAPeriodOfExactlyThousand)
    {
        const auto samples = RampFrames(3000);
        const std::string path = g.Wave("ramp.wav", 1, samples);
        // Streamed from the file, and played from memory.
        for (const TDXSampleCount loopBuffer : { 16, 88200 }) {
            SCOPED_TRACE(loopBuffer);
            file->SetzmDXLoopBufferSampleCount(loopBuffer);
            file->SetzmDXFilename(path);
            file->SetzmDXStartSampleCount(700);
            file->SetzmDXStopSampleCount(1700);
            file->SetzmDXLoop(true);
            file->SetzmDXPlay(true);
            const auto out = g.Render(20000)[0];

            std::vector<std::int32_t> expected(out.size());
            for (std::size_t n = 0; n < expected.size(); ++n)
                expected[n] = Ramp(700 + static_cast<std::int64_t>(n % 1000));
            EXPECT_EQ(out, expected);
            // A loop never ends, so Play is still on and is cleared for the next case.
            EXPECT_TRUE(file->zmDXPlay());
            file->SetzmDXPlay(false);
        }
    }

    TEST_F(FilePlayer, aLoopShorterThanFourFramesPlaysFourFramesFromMemory)
    {
        const auto samples = RampFrames(100);
        file->SetzmDXFilename(g.Wave("short.wav", 1, samples));
        file->SetzmDXStartSampleCount(10);
        file->SetzmDXStopSampleCount(13);
        file->SetzmDXLoop(true);
        file->SetzmDXPlay(true);
        const auto out = g.Render(1000)[0];
        for (std::size_t n = 0; n < out.size(); ++n)
            ASSERT_EQ(out[n], Ramp(10 + static_cast<std::int64_t>(n % 4))) << n;
    }

    TEST_F(FilePlayer, channelOutputsCarryTheirFileChannelsAndThePlayChannelFeedsTheOutput)
    {
        // Channel c of frame n holds Ramp(n) + 1000 c.
        constexpr int kChannels = 3;
        std::vector<std::int16_t> interleaved;
        for (std::int64_t n = 0; n < 3000; ++n)
            for (int c = 0; c < kChannels; ++c)
                interleaved.push_back(static_cast<std::int16_t>(Ramp(n) / 2 + 1000 * c));
        // Picks channel c of frames from .. from + count − 1 at interleaved index n × 3 + c;
        // channel 2 of frame 100 is element 302.
        auto channelOf = [&](int c, std::int64_t from, std::int64_t count) {
            std::vector<std::int32_t> s;
            for (std::int64_t n = from; n < from + count; ++n)
                s.push_back(interleaved[static_cast<std::size_t>(n * kChannels + c)]);
            return s;
        };
        // Device channel 1 hears file channel 2, device channel 2 file channel 1, and device
        // channel 3 a channel output numbered beyond the file's channels.
        const std::pair<const char*, int> outputs[]
            = { { "Chan2", 2 }, { "Chan1", 1 }, { "Chan7", 7 } };
        int deviceChannel = 1;
        for (const auto& [name, fileChannel] : outputs) {
            // Each output is built on the graph's form, bound to the player and fed from File1,
            // then routed to device channels 1, 2 and 3 in turn.
            auto* channel = new TzmDXTransChannel(&g.graph.form);
            channel->SetName(name);
            channel->SetzmDXChannel(static_cast<TDXChannel>(fileChannel));
            channel->SetzmDXTransMultiChannel(file);
            channel->SetzmDXInputList({ "File1" });
            g.graph.Output(name, deviceChannel++);
        }
        file->SetzmDXFilename(g.Wave("three.wav", kChannels, interleaved));
        file->SetzmDXStopSampleCount(2900);
        file->SetzmDXStartSampleCount(100);
        file->SetzmDXLoop(true);
        file->SetzmDXPlay(true);
        // out[0] is the player's own output, carrying play channel 0; out[3] is Chan7, beyond the
        // three file channels, and is expected to be silent.
        auto out = g.Render(1000);
        EXPECT_EQ(out[0], channelOf(0, 100, 1000));
        EXPECT_EQ(out[1], channelOf(2, 100, 1000));
        EXPECT_EQ(out[2], channelOf(1, 100, 1000));
        EXPECT_TRUE(test::IsSilent(out[3]));

        // Without a morph time the new channel takes over at once, from the window's start;
        // window and loop stay.
        file->SetzmDXPlayChannel(2);
        EXPECT_EQ(file->zmDXPlayChannel(), 2);
        EXPECT_TRUE(file->zmDXPlay());
        EXPECT_EQ(file->zmDXStartSampleCount(), 100);
        EXPECT_EQ(file->zmDXStopSampleCount(), 2900);
        EXPECT_TRUE(file->zmDXLoop());
        out = g.Render(1000);
        EXPECT_EQ(out[0], channelOf(2, 100, 1000));
        EXPECT_EQ(out[1], channelOf(2, 100, 1000));

        // A channel the file lacks is limited to its last one: nothing to change.
        const int readers = file->ReaderCount();
        file->SetzmDXPlayChannel(9);
        // An unchanged reader count shows no reader was opened for the clamped channel.
        EXPECT_EQ(file->ReaderCount(), readers);
        EXPECT_EQ(file->zmDXPlayChannel(), 2);
    }

    // Bounds for the largest step between neighbouring samples in the joined output, as
    // test::LargestJump measures it.
    struct FadeCase {
        double morphSeconds;
        std::int64_t largestJump; // at most
        std::int64_t smallestJump; // at least
    };

    TEST_F(FilePlayer, openingAnotherFileCrossFadesWithoutAClickOverTheMorphTime)
    {
        const std::string up = g.Wave("up.wav", 1, std::vector<std::int16_t>(60000, 8000));
        const std::string down = g.Wave("down.wav", 1, std::vector<std::int16_t>(60000, -8000));
        // Without a morph time the switch is immediate: the whole 16000 step in one sample.
        const FadeCase cases[] = { { 0.0, 16000, 16000 }, { 0.05, 2000, 0 } };
        for (const FadeCase& c : cases) {
            SCOPED_TRACE(c.morphSeconds);
            file->SetzmDXMorphTime(c.morphSeconds);
            file->SetzmDXFilename(up);
            file->SetzmDXPlay(true);
            // 6144 frames are long enough for the first file to reach its full level of 8000.
            auto out = g.Render(6144)[0];
            ASSERT_EQ(out.back(), 8000) << "faded in";
            file->SetzmDXFilename(down);
            EXPECT_TRUE(file->zmDXPlay());
            const auto faded = g.Render(8000)[0];
            out.insert(out.end(), faded.begin(), faded.end());

            const std::int64_t jump = test::LargestJump(out);
            EXPECT_LE(jump, c.largestJump);
            EXPECT_GE(jump, c.smallestJump);
            EXPECT_EQ(out.back(), -8000) << "the old file has faded out";
            if (c.morphSeconds > 0) {
                // Both files sound for a while: the output passes through the values between.
                const auto between = std::count_if(
                    out.begin(), out.end(), [](std::int32_t s) { return s > -7000 && s < 7000; });
                // More than 1000 samples strictly between −7000 and 7000 show the files overlap
                // during the fade.
                EXPECT_GT(between, 1000);
            }
            file->SetzmDXPlay(false);
            // Stops and renders on, so the next case starts after the player has gone quiet.
            g.Render(8000);
        }
    }

    TEST_F(FilePlayer, quickFileChangesKeepAtMostMaxFadesReadersFading)
    {
        const std::string a = g.Wave("a.wav", 1, RampFrames(50000));
        const std::string b = g.Wave("b.wav", 1, RampFrames(40000));
        // Long enough that no fade ends within the test, short enough that each file fades in
        // beyond the gain at which a fade counts as done.
        file->SetzmDXMorphTime(1.0);
        file->SetzmDXMaxFades(4);
        file->SetzmDXFilename(a);
        file->SetzmDXPlay(true);
        for (int i = 0; i < 10; ++i) {
            // Alternates b, a, b, … with 1024 frames each, far less than the 1 s fade, so fades
            // pile up.
            file->SetzmDXFilename(i % 2 ? a : b);
            g.Render(1024);
            // The fading readers and the current one.
            EXPECT_LE(file->ReaderCount(), 4 + 1);
        }
        EXPECT_EQ(file->ReaderCount(), 4 + 1);
        file->SetzmDXMaxFades(2);
        // Lowering the cap is expected to trim the readers at once, down to 2 in all.
        EXPECT_EQ(file->ReaderCount(), 2);
        EXPECT_TRUE(file->zmDXPlay()) << "the current reader is the newest and stays";
    }

    // Lets a set number of reads through, then holds every further one until opened.
    class ReadGate {
    public:
        // Blocks when passed_ has reached allowed_: it sets holding_, wakes WaitUntilHolding and
        // waits for Allow to raise the limit. After Allow(1) the first read passes and the second
        // holds.
        void Pass()
        {
            std::unique_lock lock(mutex_);
            if (passed_ >= allowed_) {
                holding_ = true;
                changed_.notify_all();
                changed_.wait(lock, [this] { return passed_ < allowed_; });
                holding_ = false;
            }
            ++passed_;
        }
        void Allow(int reads)
        {
            std::lock_guard lock(mutex_);
            allowed_ = reads;
            changed_.notify_all();
        }
        // INT_MAX lets every later read through and releases any read being held.
        void Open() { Allow(INT_MAX); }
        // Holds every read from now on.
        void Close()
        {
            std::lock_guard lock(mutex_);
            // Held reads only start with the next Pass, so there is nothing to notify.
            allowed_ = passed_;
        }
        bool WaitUntilHolding()
        {
            std::unique_lock lock(mutex_);
            // Gives up after 20 s and returns false, so a test fails instead of hanging when no
            // read ever holds.
            return changed_.wait_for(lock, std::chrono::seconds(20), [this] { return holding_; });
        }

    private:
        std::mutex mutex_;
        std::condition_variable changed_;
        int allowed_ = INT_MAX;
        int passed_ = 0;
        bool holding_ = false;
    };

    // A reader on a disk that stalls: its reads wait at the gate.
    class GatedReader : public TzmDXTransFileInReader {
    public:
        GatedReader(const std::string& name, TzmDXTransFileIn& owner, ReadGate& gate)
            : TzmDXTransFileInReader(name, owner)
            , gate_(gate)
        {
        }
        // Shutdown runs in the derived destructor, while gate_ and this ReadFile override still
        // exist.
        ~GatedReader() override { Shutdown(); }

    protected:
        std::uint32_t ReadFile(void* buffer, std::uint32_t bytes) override
        {
            gate_.Pass();
            return TzmDXTransFileInReader::ReadFile(buffer, bytes);
        }

    private:
        ReadGate& gate_;
    };

    class StallingPlayer : public testing::Test {
    protected:
        // Opens the gate so no reader stays blocked while the graph is destroyed.
        ~StallingPlayer() override { gate.Open(); }

        // Declared before g, so it is destroyed after the graph and outlives the readers that
        // refer to it.
        ReadGate gate;
        FilePlayerGraph g;
        TzmDXTransFileIn* stalled = g.AddPlayer("File1", 0);
        TzmDXTransFileIn* healthy = g.AddPlayer("File2", 1);
    };

    TEST_F(StallingPlayer, aStalledDiskCostsItsPlayerTheMissingSamplesAndNoOtherPlayerAny)
    {
        const auto first = RampFrames(20000);
        std::vector<std::int16_t> second(20000);
        for (std::size_t n = 0; n < second.size(); ++n)
            second[n] = static_cast<std::int16_t>(-first[n] / 2);
        stalled->SetReaderFactory([this](const std::string& name, TzmDXTransFileIn& owner) {
            return std::make_unique<GatedReader>(name, owner, gate);
        });
        gate.Allow(1); // the first piece of read-ahead, then the disk stalls
        stalled->SetzmDXFilename(g.Wave("first.wav", 1, first));
        healthy->SetzmDXFilename(g.Wave("second.wav", 1, second));
        stalled->SetzmDXPlay(true);
        healthy->SetzmDXPlay(true);
        // The stalled reader must be held at the gate before rendering starts.
        ASSERT_TRUE(gate.WaitUntilHolding());

        // Only the healthy player is passed in; the stalled one is not waited for.
        auto out = g.RenderWaitingFor({ healthy }, 4096);
        EXPECT_EQ(out[1], Widened(second, 0, 4096)) << "the other player lost nothing";
        EXPECT_EQ(healthy->MissedFrames(), 0);
        // Frames the stalled player delivered. It must be more than 0 and fewer than 4096: some
        // read-ahead played, then silence.
        const auto got = static_cast<std::size_t>(4096 - stalled->MissedFrames());
        ASSERT_GT(got, 0u);
        ASSERT_LT(got, 4096u);
        EXPECT_EQ(Slice(out[0], 0, got), Widened(first, 0, got));
        EXPECT_TRUE(test::IsSilent(Slice(out[0], got, 4096 - got)));

        // Once the disk answers again the stalled player goes on where it stopped.
        gate.Open();
        out = g.Render(2048);
        // Once the gate opens the stalled player resumes at frame got, with no frame skipped.
        EXPECT_EQ(out[0], Widened(first, got, 2048));
        EXPECT_EQ(out[1], Widened(second, 4096, 2048));
    }

    struct WindowChangeCase {
        const char* what;
        bool loop;
        std::int64_t start, stop; // the new window; the player was at frame 1024 of 0 .. 3000
        std::int64_t expectedFirst; // the frame heard first afterwards; -1: silence, stopped
    };

    TEST_F(StallingPlayer, aWindowChangedWhilePlayingTakesEffectAtThePlayingFrame)
    {
        const auto samples = RampFrames(20000);
        stalled->SetReaderFactory([this](const std::string& name, TzmDXTransFileIn& owner) {
            return std::make_unique<GatedReader>(name, owner, gate);
        });
        const std::string path = g.Wave("ramp.wav", 1, samples);
        const WindowChangeCase cases[] = {
            { "an earlier stop after the frame: on from here", true, 0, 2000, 1024 },
            { "a start after the frame: from the start", true, 1500, 3000, 1500 },
            { "a stop before the frame, no loop: the end", false, 0, 1000, -1 },
            { "a stop before the frame, looping: from the start", true, 0, 1000, 0 },
        };
        for (const WindowChangeCase& c : cases) {
            SCOPED_TRACE(c.what);
            stalled->SetzmDXFilename(path);
            stalled->SetzmDXStopSampleCount(3000);
            stalled->SetzmDXLoop(c.loop);
            stalled->SetzmDXPlay(true);
            // Plays frames 0..1023 of the window 0..3000 before the change; the gate stays open
            // throughout this test.
            g.Render(1024);
            stalled->SetzmDXStartSampleCount(c.start);
            stalled->SetzmDXStopSampleCount(c.stop);
            const auto out = g.Render(512)[0];
            if (c.expectedFirst < 0) {
                EXPECT_TRUE(test::IsSilent(out));
                EXPECT_FALSE(stalled->zmDXPlay());
                continue;
            }
            for (std::size_t n = 0; n < out.size(); ++n) {
                const std::int64_t frame = c.expectedFirst + static_cast<std::int64_t>(n);
                // Frame f plays as start + (f − start) mod length. For 1500..3000 from 1500, n = 0
                // gives Ramp(1500); for 0..1000 from 0, n = 511 gives Ramp(511).
                ASSERT_EQ(out[n], Ramp(c.start + (frame - c.start) % (c.stop - c.start))) << n;
            }
            stalled->SetzmDXPlay(false);
        }
    }

    TEST_F(StallingPlayer, aChangeTheDiskIsSlowToFollowGoesOnWithoutAGapOrARepeat)
    {
        const auto samples = RampFrames(20000);
        stalled->SetReaderFactory([this](const std::string& name, TzmDXTransFileIn& owner) {
            return std::make_unique<GatedReader>(name, owner, gate);
        });
        stalled->SetzmDXFilename(g.Wave("ramp.wav", 1, samples));
        stalled->SetzmDXStopSampleCount(3000);
        stalled->SetzmDXLoop(true);
        stalled->SetzmDXPlay(true);
        g.Render(1024);

        // The disk starts on the new window at frame 1024 and stalls there, while the old
        // read-ahead plays on for another 512 frames.
        gate.Close();
        stalled->SetzmDXStopSampleCount(2000);
        ASSERT_TRUE(gate.WaitUntilHolding());
        // Waits for no player; the old read-ahead covers frames 1024..1535 while the disk is held.
        auto out = g.RenderWaitingFor({}, 512)[0];
        gate.Open();
        const auto later = g.Render(1024)[0];
        out.insert(out.end(), later.begin(), later.end());

        // 1024 .. 1999 once, then the new loop from its start.
        for (std::size_t n = 0; n < out.size(); ++n) {
            const std::int64_t frame = 1024 + static_cast<std::int64_t>(n);
            // 1536 samples in all, frames 1024..2559. Frame 1999 plays Ramp(1999), frame 2000
            // plays Ramp(0) and frame 2559 plays Ramp(559).
            ASSERT_EQ(out[n], Ramp(frame < 2000 ? frame : frame - 2000)) << n;
        }
        EXPECT_EQ(stalled->MissedFrames(), 0);
    }

    // A reader that counts the reads made on any thread but the one that opened it.
    class ThreadCountingReader : public TzmDXTransFileInReader {
    public:
        ThreadCountingReader(
            const std::string& name, TzmDXTransFileIn& owner, std::atomic<int>& elsewhere)
            : TzmDXTransFileInReader(name, owner)
            , elsewhere_(elsewhere)
        {
        }
        ~ThreadCountingReader() override { Shutdown(); }

    protected:
        std::uint32_t ReadFile(void* buffer, std::uint32_t bytes) override
        {
            if (std::this_thread::get_id() != opener_)
                ++elsewhere_;
            return TzmDXTransFileInReader::ReadFile(buffer, bytes);
        }

    private:
        // Captured when the reader is built, on whatever thread runs the factory.
        const std::thread::id opener_ = std::this_thread::get_id();
        std::atomic<int>& elsewhere_;
    };

    // An offline render fills the players between its pieces: no disk thread, nothing to wait
    // for, and every frame in its place, also across the switch from a live player and for a
    // file opened afterwards.
    TEST_F(FilePlayer, onDemandTheCallerFillsTheReadAheadAndEveryFramePlays)
    {
        const auto first = RampFrames(40000);
        std::vector<std::int16_t> second(20000);
        for (std::size_t n = 0; n < second.size(); ++n)
            second[n] = static_cast<std::int16_t>(-first[n] / 2);
        std::atomic<int> readsElsewhere { 0 };
        file->SetReaderFactory([&](const std::string& name, TzmDXTransFileIn& owner) {
            return std::make_unique<ThreadCountingReader>(name, owner, readsElsewhere);
        });
        file->SetzmDXFilename(g.Wave("first.wav", 1, first));
        file->SetzmDXPlay(true);
        auto out = g.Render(8192)[0];
        // Switches after 8192 live frames; liveReads is taken afterwards, so later reads elsewhere
        // would show.
        file->SetReadAheadOnDemand(true);
        const int liveReads = readsElsewhere.load();
        EXPECT_GT(liveReads, 0) << "live, the disk thread reads";

        auto playPieces = [&](int pieces) {
            std::vector<std::int32_t> played;
            for (int p = 0; p < pieces; ++p) {
                // Each piece is filled by the caller, must then be ready, and is rendered straight
                // on g.graph, kPiece frames at a time.
                file->FillReadAhead();
                EXPECT_TRUE(file->ReadAheadReady()) << "nothing is left to wait for, piece " << p;
                const auto piece = g.graph.Render(FilePlayerGraph::kPiece)[0];
                played.insert(played.end(), piece.begin(), piece.end());
            }
            return played;
        };
        const auto onDemand = playPieces(5);
        out.insert(out.end(), onDemand.begin(), onDemand.end());
        // The 8192 live frames and five pieces must be one unbroken run from frame 0 of the first
        // file.
        EXPECT_EQ(out, Widened(first, 0, out.size())) << "no gap and no repeat at the switch";

        file->SetzmDXFilename(g.Wave("second.wav", 1, second));
        EXPECT_EQ(playPieces(3), Widened(second, 0, 3 * FilePlayerGraph::kPiece));
        // The reader for the second file is built on this thread, so its reads do not count and
        // the total stays at liveReads.
        EXPECT_EQ(readsElsewhere.load(), liveReads) << "on demand, only the caller reads";
        EXPECT_EQ(file->MissedFrames(), 0);
    }

} // namespace
} // namespace nd
