// The resample node as a listener hears it: a ratio of 2 plays an octave up, 0.5 an octave down,
// 1 hands the input on untouched; the input rate upstream, a fixed input rate, a linked file
// player's rate, the glide, messages and the sheet block.
#include "OfflineGraph.h"
#include "TableTestKit.h"

#include "engine/MessageProbe.h"
#include "engine/Stream.h"
#include "engine/TzmDXMessager.h"
#include "nodes/TzmDXTransReSample.h"
#include "soundfiles/TzmDXTransFileIn.h"
#include "support/RecordingDialogs.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace nd::test {
namespace resample_test {

    // Tests the resample node in a small OfflineGraph fed by a 440 Hz SignalSource, measuring tone
    // amplitudes to show that ratios 2 and 0.5 move the pitch an octave up and down, and that
    // ratio 1 passes samples exactly. Other tests build the node alone on a Component to check
    // clamping, messages, the morph stop command, a fixed input rate that ties the ratio to the
    // output rate, and the sheet block. Two tests write wave files into temporary folders and link
    // the node to a TzmDXTransFileIn by name. They show the glided ratio scaled by the file's
    // rate, and its return to the node's own ratio once the player is gone.
    constexpr int kRate = 44100;

    // "Src" (a 440 Hz sine, generated block by block as it is pulled) -> "ReSampleF1" -> output 0.
    struct ReSampleRender : testing::Test {
        // 44100 Hz, 256-frame blocks, one output channel.
        OfflineGraph graph { kRate, 256, 1 };
        // Each sample is computed from its frame number alone, so the source gives correct values
        // at whatever position and rate it is pulled. The amplitude is 20000.
        SignalSource* src = new SignalSource(&graph.form, [](std::int64_t n) {
            return static_cast<std::int32_t>(
                std::lround(20000 * std::sin(2 * std::numbers::pi * 440.0 * n / kRate)));
        });
        TzmDXTransReSample* re = nullptr;

        void SetUp() override
        {
            src->SetName("Src");
            re = graph.Add<TzmDXTransReSample>("ReSampleF1", { "Src" });
            re->SetzmDXMessageReSample("M_ValueDoubleReF1");
            graph.Output("ReSampleF1", 0);
        }
        // Only output channel 0 is wired, so only it is returned.
        std::vector<std::int32_t> Render(std::int64_t frames) { return graph.Render(frames)[0]; }
        double Tone(const std::vector<std::int32_t>& s, double hz)
        {
            return ToneAmplitude(s, hz, kRate);
        }
    };

    TEST_F(ReSampleRender, ratioTwoPlaysFourHundredFortyHertzAtEightHundredEighty)
    {
        re->SetzmDXReSample(2.0);
        const auto out = Render(kRate / 2);
        // Half a second of output. The doubled tone must keep its amplitude within 1%, and less
        // than 1% of the original 440 Hz may remain.
        EXPECT_NEAR(Tone(out, 880.0), 20000.0, 200.0);
        EXPECT_LT(Tone(out, 440.0), 200.0);
    }

    TEST_F(ReSampleRender, ratioOneHalfPlaysItAtTwoHundredTwentyHertzAndHoldsEachSampleTwice)
    {
        re->SetzmDXReSample(0.5);
        const auto out = Render(kRate / 2);
        EXPECT_NEAR(Tone(out, 220.0), 20000.0, 200.0);
        EXPECT_LT(Tone(out, 440.0), 200.0);
        // Starting past the first block, each even/odd pair must be equal, so every input sample
        // appears twice in a row.
        for (std::size_t i = 256; i + 1 < out.size(); i += 2)
            ASSERT_EQ(out[i], out[i + 1]) << "no interpolation: sample " << i;
    }

    TEST_F(ReSampleRender, ratioOneWithoutGlideHandsTheInputBlockOnUnchanged)
    {
        // This render moves the source on by one block, so the next render starts at source frame
        // 256.
        Render(256);
        const auto out = Render(1024);
        for (std::size_t i = 0; i < out.size(); ++i) // the source is on at frame 256 + i
            ASSERT_EQ(out[i],
                std::lround(20000
                    * std::sin(
                        2 * std::numbers::pi * 440.0 * static_cast<double>(256 + i) / kRate)))
                << i;
        // With ratio 1 the node switches its input to imBypass.
        EXPECT_EQ(re->InputMode(), imBypass);
    }

    TEST_F(ReSampleRender, aNewRatioGlidesOverTheMorphTimeAndMorphStopKeepsWhereItIs)
    {
        // With a morph time of 1.0, a quarter second of rendering leaves the glided ratio partway
        // between the old 1 and the new 2.
        re->SetzmDXMorphTime(1.0);
        Render(256);
        re->SetzmDXReSample(2.0);
        Render(kRate / 4);
        const double reached = re->GlidedRatio();
        EXPECT_GT(reached, 1.2);
        EXPECT_LT(reached, 1.8);
        TDXMsg stop = MakeMsg("M_MorphCommand");
        stop.IntValue = kMorphCommandStop;
        // The stop command makes the ratio the value the glide had reached.
        re->MessageReceive(nullptr, stop);
        EXPECT_EQ(re->zmDXReSample(), reached);
    }

    TEST_F(ReSampleRender, upstreamRunsAtTheInputRate)
    {
        re->SetzmDXReSample(0.5);
        // DSP is switched off before the device's rate is changed.
        graph.device->SetzmDXDSPOn(false);
        // At an output of 22050 Hz and ratio 0.5 the input rate is 22050 * 0.5 = 11025, and that
        // rate reaches the upstream source.
        graph.device->SetzmDXSampleRate(22050);
        EXPECT_EQ(re->zmDXSampleRate(), 22050);
        EXPECT_EQ(re->zmDXSampleRateInput(), 11025);
        EXPECT_EQ(src->zmDXSampleRate(), 11025);
    }

    TEST(TzmDXTransReSample, morphStopWithoutGlideTimeKeepsARatioSetBeforeAnyBlock)
    {
        Component form(nullptr);
        auto* re = new TzmDXTransReSample(&form);
        re->SetzmDXReSample(2.0);
        TDXMsg stop = MakeMsg("M_MorphCommand");
        stop.IntValue = kMorphCommandStop;
        // No block has run yet, so the stop keeps the 2.0 that was set rather than a glided value.
        re->MessageReceive(nullptr, stop);
        EXPECT_EQ(re->zmDXReSample(), 2.0);
    }

    TEST(TzmDXTransReSample, aFixedInputRateMakesTheRatioFollowTheOutputRate)
    {
        Component form(nullptr);
        auto* re = new TzmDXTransReSample(&form);
        re->SetzmDXSampleRateInput(22050);
        re->SetzmDXSampleRateInputFixed(true);
        // At the default 44100 Hz output, a fixed 22050 Hz input gives 22050 / 44100 = 0.5.
        EXPECT_EQ(re->zmDXReSample(), 0.5);
        re->SetzmDXReSample(3.0);
        EXPECT_EQ(re->zmDXReSample(), 0.5) << "any other value becomes the same 0.5";
        // At an output of 22050 Hz the fixed input gives 22050 / 22050 = 1.
        re->SetzmDXSampleRate(22050);
        EXPECT_EQ(re->zmDXReSample(), 1.0);
        EXPECT_EQ(re->zmDXSampleRateInput(), 22050);

        re->SetzmDXSampleRateInputFixed(false);
        re->SetzmDXReSample(0.25);
        // Unfixed, the input rate follows the ratio: 22050 * 0.25 = 5512.5, rounded to the even
        // 5512.
        EXPECT_EQ(re->zmDXSampleRateInput(), 5512) << "Round(22050 * 0.25), ties to even";
    }

    TEST(TzmDXTransReSample, ratioIsClampedAndSentUnderItsMessageName)
    {
        Component form(nullptr);
        auto* hub = new TzmDXMessager(&form);
        auto* probe = new MessageProbe(&form, "Probe", hub);
        auto* re = new TzmDXTransReSample(&form);
        re->zmDXMessagerLink().SetMessager(hub);
        re->SetzmDXMessageReSample("M_ValueDoubleReF2");
        double sent = 0.0;
        probe->onReceive = [&](TDXMsg& m) {
            if (m.Name == "M_ValueDoubleReF2")
                sent = m.DblValue;
        };
        struct Case {
            double set, expected;
        };
        // The ratio is clamped to between 0.00001 and 10000, and each stored value is also the one
        // sent.
        for (const Case c : { Case { 0.0, 0.00001 }, Case { 1e9, 10000.0 }, Case { 1.5, 1.5 } }) {
            re->SetzmDXReSample(c.set);
            EXPECT_EQ(re->zmDXReSample(), c.expected);
            EXPECT_EQ(sent, c.expected);
        }
        // NaN is ignored, so the ratio stays at 1.5.
        re->SetzmDXReSample(std::numeric_limits<double>::quiet_NaN());
        EXPECT_EQ(re->zmDXReSample(), 1.5);

        TDXMsg msg = MakeMsg("M_ValueDoubleReF2");
        msg.DblValue = 0.75;
        // A message received under the node's ratio name sets the ratio.
        re->zmDXMessagerLink().Deliver(nullptr, msg);
        EXPECT_EQ(re->zmDXReSample(), 0.75);
    }

    TEST(TzmDXTransReSample, linkedToAFilePlayerTheRatioIsRelativeToTheFilesOwnRate)
    {
        // Isolated data folders, a temporary sound folder and recorded dialogs keep the file work
        // local to this test.
        ScopedDataFolders folders;
        TempFolder sounds;
        RecordingDialogs dialogs;
        const std::string file = (sounds.Path() / "slow.wav").string();
        // A 0.1 s file of constant samples at 22050 Hz.
        WriteWave(file, 1, 16, 22050, std::vector<std::int16_t>(2205, 1000));

        OfflineGraph graph { kRate, 256, 1 };
        auto* src = new SignalSource(&graph.form, [](std::int64_t) { return 0; });
        src->SetName("Src");
        auto* player = new TzmDXTransFileIn(&graph.form);
        player->SetName("File1");
        player->SetzmDXFilename(file);
        ASSERT_EQ(player->zmDXFileSampleRate(), 22050) << "the player opened the file";
        auto* re = graph.Add<TzmDXTransReSample>("ReSampleF1", { "Src" });
        re->SetzmDXTransFileInName("File1");
        // The name resolves to the player object on the same form.
        EXPECT_EQ(re->zmDXTransFileIn(), player);
        EXPECT_EQ(re->LinkedFileRate(), 22050);
        graph.Output("ReSampleF1", 0);
        graph.Render(256);
        // The glided ratio is the ratio times the file's rate over the output rate: 1 * 22050 /
        // 44100 = 0.5.
        EXPECT_EQ(re->GlidedRatio(), 0.5) << "ratio 1 of a 22050 Hz file at 44100 Hz";

        // Deleting the player clears the link, and the next block uses the node's own ratio of 1
        // again.
        delete player;
        EXPECT_EQ(re->zmDXTransFileIn(), nullptr);
        graph.Render(256);
        EXPECT_EQ(re->GlidedRatio(), 1.0);
    }

    // Linked before the player has a file (as the standard graph links them), the resampler
    // learns each file's rate as the player opens it: the first block already plays at it.
    TEST(TzmDXTransReSample, followsTheRateOfEachFileThePlayerOpensAtOnce)
    {
        ScopedDataFolders folders;
        TempFolder sounds;
        RecordingDialogs dialogs;
        const std::string slow = (sounds.Path() / "slow.wav").string();
        const std::string fast = (sounds.Path() / "fast.wav").string();
        WriteWave(slow, 1, 16, 22050, std::vector<std::int16_t>(2205, 1000));
        WriteWave(fast, 1, 16, 88200, std::vector<std::int16_t>(8820, 1000));

        OfflineGraph graph { kRate, 256, 1 };
        auto* src = new SignalSource(&graph.form, [](std::int64_t) { return 0; });
        src->SetName("Src");
        auto* player = new TzmDXTransFileIn(&graph.form);
        player->SetName("File1");
        auto* re = graph.Add<TzmDXTransReSample>("ReSampleF1", { "Src" });
        re->SetzmDXTransFileInName("File1");
        // Linked before any file is open, the file rate is 0.
        EXPECT_EQ(re->LinkedFileRate(), 0);
        graph.Output("ReSampleF1", 0);

        player->SetzmDXFilename(slow);
        EXPECT_EQ(re->LinkedFileRate(), 22050);
        graph.Render(256);
        EXPECT_EQ(re->GlidedRatio(), 0.5);
        player->SetzmDXFilename(fast);
        EXPECT_EQ(re->LinkedFileRate(), 88200);
        graph.Render(256);
        // The same computation for the faster file: 88200 / 44100 = 2.
        EXPECT_EQ(re->GlidedRatio(), 2.0);
        // Nothing played, so nothing fades out: without a file the ratio is its own again.
        player->SetzmDXFilename("");
        EXPECT_EQ(re->LinkedFileRate(), 0);
    }

    TEST(TzmDXTransReSample, sheetBlockIsTheRatioReadThroughTheSetter)
    {
        Component form(nullptr);
        auto* saved = new TzmDXTransReSample(&form);
        saved->SetzmDXReSample(0.625);
        MemoryStream s;
        saved->SaveToStream(s);

        auto* loaded = new TzmDXTransReSample(&form);
        // This node has a fixed 22050 Hz input rate, so loading goes through the setter and gives
        // 0.5, not the stored 0.625.
        loaded->SetzmDXSampleRateInput(22050);
        loaded->SetzmDXSampleRateInputFixed(true);
        MemoryStream in(s.Bytes());
        loaded->LoadFromStream(in, loaded->StreamVersion());
        EXPECT_EQ(loaded->zmDXReSample(), 0.5) << "the setter keeps a fixed input rate";

        auto* plain = new TzmDXTransReSample(&form);
        MemoryStream again(s.Bytes());
        plain->LoadFromStream(again, plain->StreamVersion());
        // A node without a fixed input rate takes the stored ratio as it is.
        EXPECT_EQ(plain->zmDXReSample(), 0.625);
    }

} // namespace resample_test
} // namespace nd::test
