// The oscillator node: its pitch as a listener hears it (frequency, MIDI key, frequency
// modulation), how a new waveform takes over, its setters, messages and sheet block.
#include "OfflineGraph.h"
#include "TableTestKit.h"

#include "engine/MessageProbe.h"
#include "engine/Stream.h"
#include "engine/TzmDXMessager.h"
#include "nodes/TzmDXTransDCO.h"
#include "support/RecordingDialogs.h"
#include "support/SignalMeasures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace nd::test {
namespace dco_test {

    constexpr int kRate = 44100;

    // Whether the spectral peak lies at hz rather than half a hertz to either side: a tone there
    // is closer to hz than a quarter hertz. Needs about a second of signal.
    ::testing::AssertionResult PeaksAt(const std::vector<std::int32_t>& s, double hz)
    {
        // The tone's amplitude at hz is compared with the amplitudes half a hertz below and above
        // it. Only a strict maximum counts.
        const double at = ToneAmplitude(s, hz, kRate);
        const double below = ToneAmplitude(s, hz - 0.5, kRate);
        const double above = ToneAmplitude(s, hz + 0.5, kRate);
        // The floor of 1000 keeps a near-silent signal from passing on tiny differences.
        if (at > below && at > above && at > 1000.0)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
            << "amplitude at " << hz - 0.5 << ", " << hz << ", " << hz + 0.5 << " Hz: " << below
            << ", " << at << ", " << above;
    }

    // One oscillator set up as the sound graph's "DCO1", feeding output channel 0.
    struct DcoRender : testing::Test {
        OfflineGraph graph { kRate, 256, 1 };
        TzmDXTransDCO* dco = graph.Add<TzmDXTransDCO>("DCO1");

        void SetUp() override
        {
            // A 1000-entry cosine table is used. The increment and alternation reasoning below
            // counts in entries of this table.
            dco->SetzmDXSampleCountTable(1000);
            dco->SetzmDXDCOType(TDXDCOMode::dcoCos);
            // Each parameter gets its own message name so the tests can address it with Send.
            dco->SetzmDXMessageFrequency("M_DCOFreq1");
            dco->SetzmDXMessageMidiKey("M_DCOMidiKey1");
            dco->SetzmDXMessageControlDepth("M_ValueDoubleMod1");
            graph.Output("DCO1", 0);
        }
        std::vector<std::int32_t> Render(std::int64_t frames) { return graph.Render(frames)[0]; }
        void Send(const char* name, double dbl, int integer = 0)
        {
            TDXMsg msg = MakeMsg(name);
            msg.DblValue = dbl;
            msg.IntValue = integer;
            // The message is delivered straight to the oscillator's link with no sender.
            dco->zmDXMessagerLink().Deliver(nullptr, msg);
        }
    };

    TEST_F(DcoRender, playsFourHundredFortyHertzWithinHalfAHertzAtFullScale)
    {
        // One second of signal is enough for PeaksAt to tell 440 Hz apart from 439.5 Hz and 440.5
        // Hz.
        const auto out = Render(kRate);
        EXPECT_TRUE(PeaksAt(out, 440.0));
        // The cosine plays at full scale 32767. The measured tone amplitude may fall short by up
        // to 400.
        EXPECT_NEAR(ToneAmplitude(out, 440.0, kRate), 32767.0, 400.0);
        EXPECT_EQ(PeakMagnitude(out), 32767);
    }

    TEST_F(DcoRender, midiKeySeventyTwoPlaysAnOctaveUpUntilTheNextFrequencyChange)
    {
        // MIDI key 72 is 12 semitones above 60: 440·2^(12/12) = 880 Hz.
        Send("M_DCOMidiKey1", 0.0, 72);
        EXPECT_EQ(dco->zmDXMidiKey(), 72);
        EXPECT_DOUBLE_EQ(dco->TransposedFrequency(), 880.0);
        EXPECT_TRUE(PeaksAt(Render(kRate), 880.0));

        Send("M_DCOFreq1", 330.0);
        // A frequency message puts the key back to 60, so the new 330 Hz is heard untransposed.
        EXPECT_EQ(dco->zmDXMidiKey(), 60) << "a new frequency ends the transposition";
        EXPECT_TRUE(PeaksAt(Render(kRate), 330.0));
    }

    TEST_F(DcoRender, controlInputAtTenThousandWithDepthOneHundredthRaisesThePitchByAHundredHertz)
    {
        // A constant control of 10000 feeds the oscillator's one input.
        auto* control = new SignalSource(&graph.form, [](std::int64_t) { return 10000; });
        control->SetName("DCO2");
        dco->SetzmDXInputList({ "DCO2" });
        Render(256); // the depth reaches the node in the first block; the input is pulled after
        EXPECT_FALSE(control->zmDXOutputReady()) << "without depth the input is not pulled";

        // Depth 0.01 turns the control of 10000 into +100 Hz, so the tone becomes 440 + 100 = 540
        // Hz.
        Send("M_ValueDoubleMod1", 0.01);
        Render(512);
        EXPECT_TRUE(control->zmDXOutputReady());
        EXPECT_TRUE(PeaksAt(Render(kRate), 540.0));
    }

    TEST_F(DcoRender, modulatedIncrementStaysBetweenZeroAndHalfTheTable)
    {
        // This is the level the control source returns. The test changes it between renders.
        std::atomic<std::int32_t> level { -10000 };
        auto* control
            = new SignalSource(&graph.form, [&level](std::int64_t) { return level.load(); });
        control->SetName("Ctl");
        dco->SetzmDXInputList({ "Ctl" });
        dco->SetzmDXControlDepth(10.0); // 10000 * 10 * 1000 / 44100 entries: far beyond half
        Render(512);
        const auto stuck = Render(512);
        // With the increment held at 0 the phase does not move, so every sample equals the first.
        EXPECT_TRUE(std::all_of(stuck.begin(), stuck.end(), [&](auto v) { return v == stuck[0]; }))
            << "a negative increment stops the phase instead of running backwards";

        // A control of +10000 at depth 10 pushes the increment past half the table, where it is
        // held at 500 of 1000 entries.
        level = 10000;
        Render(256);
        const auto fastest = Render(512);
        // A first sample of 0 would let the alternation check pass trivially.
        ASSERT_NE(fastest[0], 0);
        // Advancing half the table per sample on a cosine is half a cycle, and cos(θ + π) = −cos
        // θ. So each sample is the negative of the one before.
        for (std::size_t i = 1; i < fastest.size(); ++i) // half a cycle per sample
            ASSERT_EQ(fastest[i], -fastest[i - 1]) << i;
    }

    TEST_F(DcoRender, aNewWaveformWithoutMorphTimeSoundsFromTheNextBlock)
    {
        Render(256);
        // Without a morph time the rectangle replaces the cosine at the next block, and every
        // sample sits at ±32767.
        dco->SetzmDXDCOType(TDXDCOMode::dcoRect);
        const auto out = Render(256);
        EXPECT_TRUE(
            std::all_of(out.begin(), out.end(), [](auto v) { return std::llabs(v) == 32767; }));
    }

    TEST_F(DcoRender, aNewWaveformCrossfadesOverTheMorphTimeWithoutAClick)
    {
        // At 20 Hz the largest step of a full-scale wave is about 2π·20·32767/44100 ≈ 93 per
        // sample. A jump above 1000 can therefore only be a click.
        dco->SetzmDXFrequency(20.0);
        Render(5000);
        dco->SetzmDXMorphTime(0.5);
        // The new sine starts at 0 wherever the cosine is: the two fade into each other.
        dco->SetzmDXDCOType(TDXDCOMode::dcoSin);
        // 1.5 s is three morph times of 0.5 s.
        const auto fade = Render(kRate * 3 / 2);
        EXPECT_LT(LargestJump(fade), 1000) << "no step beyond the glide's";
        EXPECT_NE(fade[0], 0) << "at first the old waveform still sounds";
        EXPECT_EQ(dco->Kernel().glidedCrossfade, dco->Kernel().crossfadeTarget)
            << "after three morph times the fade is over";
        // The change of waveform keeps the pitch: the sine still sounds at 20 Hz.
        EXPECT_TRUE(PeaksAt(Render(kRate), 20.0));
    }

    TEST_F(DcoRender, morphStopKeepsTheFrequencyTheGlideHasReached)
    {
        dco->SetzmDXMorphTime(1.0);
        Render(256);
        // With a 1 s morph time the frequency glides from 440 toward 880 rather than jumping.
        dco->SetzmDXFrequency(880.0);
        Render(kRate / 4);
        TDXMsg stop = MakeMsg("M_MorphCommand");
        stop.IntValue = kMorphCommandStop;
        // The stop freezes the frequency where the glide stood after a quarter second, between 500
        // and 800 Hz.
        dco->MessageReceive(nullptr, stop);
        EXPECT_GT(dco->zmDXFrequency(), 500.0);
        EXPECT_LT(dco->zmDXFrequency(), 800.0);
        // Key 60 means no transposition, so the transposed frequency equals the frequency.
        EXPECT_DOUBLE_EQ(dco->TransposedFrequency(), dco->zmDXFrequency());
    }

    TEST(TzmDXTransDCO, morphStopWithoutGlideTimeKeepsTheValuesSetBeforeAnyBlock)
    {
        Component form(nullptr);
        auto* dco = new TzmDXTransDCO(&form);
        dco->SetzmDXFrequency(300.0);
        dco->SetzmDXControlDepth(0.5);
        TDXMsg stop = MakeMsg("M_MorphCommand");
        stop.IntValue = kMorphCommandStop;
        // No block has run, so the stop keeps the values exactly as they were set.
        dco->MessageReceive(nullptr, stop);
        EXPECT_EQ(dco->zmDXFrequency(), 300.0);
        EXPECT_EQ(dco->zmDXControlDepth(), 0.5);
    }

    TEST(TzmDXTransDCO, startsAsASixteenEntrySineAtFourHundredFortyHertz)
    {
        Component form(nullptr);
        auto* dco = new TzmDXTransDCO(&form);
        EXPECT_EQ(dco->zmDXFrequency(), 440.0);
        EXPECT_EQ(dco->zmDXDCOType(), TDXDCOMode::dcoSin);
        EXPECT_EQ(dco->zmDXPhase(), 50);
        EXPECT_EQ(dco->zmDXControlDepth(), 0.0);
        EXPECT_EQ(dco->zmDXMidiKey(), 60);
        EXPECT_EQ(dco->zmDXFileFreq0(), 440.0);
        EXPECT_EQ(dco->zmDXdb0Level(), 32767);
        EXPECT_EQ(dco->MaxInputs(), 1);
        EXPECT_EQ(dco->zmDXMessageFrequency(), "M_ValueDouble");
        EXPECT_EQ(dco->zmDXMessageControlDepth(), "M_ValueDouble");
        EXPECT_EQ(dco->zmDXMessageMidiKey(), "M_MidiKey");
        const TableSlot& t = dco->ActiveTable();
        ASSERT_EQ(t.length, 16);
        // Entry 4 of 16 is a quarter cycle, where the sine reaches full scale 32767.
        EXPECT_EQ(t.data[4], 32767);
        EXPECT_EQ(t.Bipolar, 1);
        EXPECT_EQ(dco->InputMode(), imGenerate);
    }

    TEST(TzmDXTransDCO, aThousandTwentyFourEntryTableAdvancesByTheTableTimesFrequencyOverRate)
    {
        Component form(nullptr);
        auto* dco = new TzmDXTransDCO(&form);
        dco->SetzmDXSampleCountTable(1024);
        const DcoOscillator& o = dco->Kernel().osc[static_cast<std::size_t>(dco->ActiveSlot())];
        // Increment = table length · frequency / rate = 1024·440/44100 ≈ 10.2168 entries per
        // sample.
        EXPECT_NEAR(o.targetIncrement, 10.2168, 0.0001);
        EXPECT_EQ(o.glidedIncrement, o.targetIncrement);
        // The increment limit is half the table, 512 of 1024.
        EXPECT_EQ(o.limit, 512);

        // Halving the rate doubles the increment: 1024·440/22050 ≈ 20.4336.
        dco->SetzmDXSampleRate(22050);
        EXPECT_NEAR(dco->Kernel().osc[static_cast<std::size_t>(dco->ActiveSlot())].targetIncrement,
            2 * 10.2168, 0.0002);
    }

    TEST(TzmDXTransDCO, frequencyIsClampedToTheRangeBelowHalfTheRate)
    {
        struct Case {
            double set, expected;
        };
        // Frequencies are clamped to the range from 0.000001 Hz up to half the rate, 44100/2 =
        // 22050.
        for (const Case c : { Case { 30000.0, 22050.0 }, Case { 0.0, 0.000001 },
                 Case { -5.0, 0.000001 }, Case { 1234.5, 1234.5 } }) {
            Component form(nullptr);
            auto* dco = new TzmDXTransDCO(&form);
            dco->SetzmDXFrequency(c.set);
            EXPECT_EQ(dco->zmDXFrequency(), c.expected) << c.set;
        }
        Component form(nullptr);
        auto* dco = new TzmDXTransDCO(&form);
        dco->SetzmDXFrequency(std::numeric_limits<double>::quiet_NaN());
        dco->SetzmDXControlDepth(-1.0);
        dco->SetzmDXControlDepth(std::numeric_limits<double>::quiet_NaN());
        // The NaN frequency is ignored, so the default 440 stays. The depth is still 0 after both
        // −1 and NaN.
        EXPECT_EQ(dco->zmDXFrequency(), 440.0);
        EXPECT_EQ(dco->zmDXControlDepth(), 0.0);
        dco->SetzmDXPhase(0);
        // Phase is clamped to 1 to 99, and the MIDI key is clamped to at most 127.
        EXPECT_EQ(dco->zmDXPhase(), 1);
        dco->SetzmDXPhase(200);
        EXPECT_EQ(dco->zmDXPhase(), 99);
        dco->SetzmDXMidiKey(200);
        EXPECT_EQ(dco->zmDXMidiKey(), 127);
    }

    TEST(TzmDXTransDCO, everyPitchSettingEndsTheTransposition)
    {
        using Setter = void (*)(TzmDXTransDCO&);
        const Setter setters[] = {
            [](TzmDXTransDCO& d) { d.SetzmDXFrequency(500.0); },
            [](TzmDXTransDCO& d) { d.SetzmDXDCOType(TDXDCOMode::dcoSaw); },
            [](TzmDXTransDCO& d) { d.SetzmDXPhase(30); },
            [](TzmDXTransDCO& d) { d.SetzmDXControlDepth(0.5); },
            [](TzmDXTransDCO& d) { d.SetzmDXFileFreq0(220.0); },
        };
        for (Setter set : setters) {
            Component form(nullptr);
            auto* dco = new TzmDXTransDCO(&form);
            dco->SetzmDXMidiKey(48);
            // Key 48 is an octave below 60: 440/2 = 220 Hz.
            EXPECT_DOUBLE_EQ(dco->TransposedFrequency(), 220.0);
            set(*dco);
            // Each of the five setters puts the key back to 60.
            EXPECT_EQ(dco->zmDXMidiKey(), 60);
            EXPECT_DOUBLE_EQ(dco->TransposedFrequency(), dco->zmDXFrequency());
        }
    }

    TEST(TzmDXTransDCO, settersAnnounceFrequencyAndDepthUnderTheirMessageNames)
    {
        Component form(nullptr);
        auto* hub = new TzmDXMessager(&form);
        auto* probe = new MessageProbe(&form, "Probe", hub);
        auto* dco = new TzmDXTransDCO(&form);
        // The oscillator announces through the hub, where the probe sees each message with its
        // value.
        dco->zmDXMessagerLink().SetMessager(hub);
        dco->SetzmDXMessageFrequency("M_DCOFreq2");
        dco->SetzmDXMessageControlDepth("M_ValueDoubleMod2");
        double frequency = 0.0, depth = 0.0;
        probe->onReceive = [&](TDXMsg& m) {
            if (m.Name == "M_DCOFreq2")
                frequency = m.DblValue;
            if (m.Name == "M_ValueDoubleMod2")
                depth = m.DblValue;
        };
        dco->SetzmDXFrequency(123.0);
        dco->SetzmDXControlDepth(0.25);
        // Each setter sends its new value in DblValue under its renamed message.
        EXPECT_EQ(frequency, 123.0);
        EXPECT_EQ(depth, 0.25);
    }

    TEST(TzmDXTransDCO, resetDefaultsReturnsToASineAtFourHundredFortyHertz)
    {
        Component form(nullptr);
        auto* dco = new TzmDXTransDCO(&form);
        dco->SetzmDXFrequency(100.0);
        dco->SetzmDXDCOType(TDXDCOMode::dcoRandom);
        dco->SetzmDXPhase(10);
        dco->SetzmDXControlDepth(3.0);
        dco->ResetDefaults();
        EXPECT_EQ(dco->zmDXFrequency(), 440.0);
        EXPECT_EQ(dco->zmDXDCOType(), TDXDCOMode::dcoSin);
        EXPECT_EQ(dco->zmDXPhase(), 50);
        EXPECT_EQ(dco->zmDXControlDepth(), 0.0);
        std::vector<std::int32_t> sine(16);
        ProgramRandom unused;
        // The expected table comes from the same fill routine: 16 entries, phase 50, full scale
        // 32767.
        FillDcoWaveform(TDXDCOMode::dcoSin, 50, sine, 32767, unused);
        const auto s = dco->ActiveTable().Samples();
        EXPECT_EQ(std::vector<std::int32_t>(s.begin(), s.end()), sine);
    }

    TEST(TzmDXTransDCO, aFileTablePlaysAtItsOwnRateWhenTheFrequencyIsTheFilePitch)
    {
        ScopedDataFolders folders;
        TempFolder sounds;
        RecordingDialogs dialogs;
        // One cycle of a sine in 100 frames at 22050 Hz: 220.5 Hz at the file's own rate.
        std::vector<std::int16_t> cycle(100);
        for (int i = 0; i < 100; ++i)
            cycle[static_cast<std::size_t>(i)] = static_cast<std::int16_t>(
                std::lround(30000 * std::sin(2 * std::numbers::pi * i / 100)));
        const std::string file = (sounds.Path() / "cycle.wav").string();
        WriteWave(file, 1, 16, 22050, cycle);

        OfflineGraph graph { kRate, 256, 1 };
        auto* dco = graph.Add<TzmDXTransDCO>("DCO1");
        // The file's pitch is declared as 440, the same as the default frequency. The table
        // therefore plays at the file's own rate: 22050/100 = 220.5 Hz.
        dco->SetzmDXFileFreq0(440.0);
        dco->SetzmDXFilename(file);
        graph.Output("DCO1", 0);
        ASSERT_EQ(dco->ActiveTable().FromFile, 1);
        EXPECT_TRUE(PeaksAt(graph.Render(kRate)[0], 220.5));

        // Doubling the frequency against the file pitch doubles the playback rate: 220.5·880/440 =
        // 441 Hz.
        dco->SetzmDXFrequency(880.0);
        EXPECT_TRUE(PeaksAt(graph.Render(kRate)[0], 441.0));
        EXPECT_EQ(dco->zmDXFilename(), file) << "a new pitch keeps the file";
        dco->SetzmDXDCOType(TDXDCOMode::dcoSin);
        EXPECT_TRUE(dco->zmDXFilename().empty()) << "a waveform replaces the file";
        graph.Render(256);
        // The table built from the new waveform is active only once a block has rendered.
        EXPECT_EQ(dco->ActiveTable().FromFile, 0);
    }

    // The sheet block: the table's, then type 1 byte, frequency, phase 1 byte, control depth.
    std::vector<std::uint8_t> BlockOf(TzmDXTransDCO& dco)
    {
        MemoryStream s;
        dco.SaveToStream(s);
        return s.Bytes();
    }

    TEST(TzmDXTransDCO, sheetBlockRoundTripsTypeFrequencyPhaseAndDepth)
    {
        Component form(nullptr);
        auto* saved = new TzmDXTransDCO(&form);
        saved->SetzmDXSampleCountTable(1000);
        saved->SetzmDXDCOType(TDXDCOMode::dcoTriangle);
        saved->SetzmDXFrequency(261.5);
        saved->SetzmDXPhase(33);
        saved->SetzmDXControlDepth(0.125);
        const auto bytes = BlockOf(*saved);
        // The last 18 bytes are type (1), frequency (8), phase (1) and depth (8). The phase
        // therefore sits 1 + 8 = 9 bytes after the type.
        const std::size_t tail = bytes.size() - 18;
        EXPECT_EQ(bytes[tail], static_cast<std::uint8_t>(TDXDCOMode::dcoTriangle));
        EXPECT_EQ(bytes[tail + 9], 33);

        auto* loaded = new TzmDXTransDCO(&form);
        MemoryStream s(bytes);
        // The table length and waveform come back from the table's part of the block.
        loaded->LoadFromStream(s, loaded->StreamVersion());
        EXPECT_EQ(loaded->zmDXSampleCountTable(), 1000);
        EXPECT_EQ(loaded->zmDXDCOType(), TDXDCOMode::dcoTriangle);
        EXPECT_EQ(loaded->zmDXFrequency(), 261.5);
        EXPECT_EQ(loaded->zmDXPhase(), 33);
        EXPECT_EQ(loaded->zmDXControlDepth(), 0.125);
        const auto a = saved->ActiveTable().Samples();
        const auto b = loaded->ActiveTable().Samples();
        EXPECT_TRUE(std::equal(a.begin(), a.end(), b.begin(), b.end())) << "the same waveform";
    }

    TEST(TzmDXTransDCO, aShortBlockIsAnErrorAndLeavesTheOscillatorAlone)
    {
        Component form(nullptr);
        auto* dco = new TzmDXTransDCO(&form);
        dco->SetzmDXFrequency(300.0);
        auto bytes = BlockOf(*dco);
        // Dropping the last byte cuts the depth field short.
        bytes.pop_back();
        // This value is set after saving, so a load that wrote anything before failing would show
        // 300 here.
        dco->SetzmDXFrequency(500.0);
        MemoryStream s(bytes);
        EXPECT_THROW(dco->LoadFromStream(s, dco->StreamVersion()), StreamError);
        // The failed load leaves the frequency at 500.
        EXPECT_EQ(dco->zmDXFrequency(), 500.0);
    }

} // namespace dco_test
} // namespace nd::test
