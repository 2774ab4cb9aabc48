// A load list rendered offline: the run steps in rendered time and each sheet change glides, so
// the sound moves from the first sheet's pitch to the second's over the morph time the second
// sheet brings.
#include "app/CommandLine.h"
#include "app/LoadListController.h"
#include "app/LoadListFile.h"
#include "app/PropertyAssignment.h"
#include "app/RenderCommand.h"
#include "app/TfAction.h"
#include "app/TzmNimbuloProps.h"
#include "devices/RenderOutputFormat.h"
#include "devices/RenderWaveWriter.h"
#include "soundfiles/WaveFile.h"
#include "support/SignalMeasures.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace nd::test {
namespace {

    // One rate serves the tone file, the render and the analysis; PitchAt's window of kRate / 10
    // frames lasts 0.1 s.
    constexpr int kRate = 22050;

    // Speed 1 plays this pitch and speed 2 should give 880 Hz, which the last check measures.
    constexpr double kToneHz = 440.0;

    // A file player looping a tone at speed (2 is an octave up); the sheet brings its own morph
    // and step times.
    std::string ToneSheet(const std::filesystem::path& file, const std::string& tone, double speed,
        double morphSeconds)
    {
        // Builds the sheet in a TfAction, applying each assignment string in order, then stores
        // the morph time and a 1 s step time in the saved sheet.
        TfAction maker;
        const std::vector<std::string> settings { "File1.zmDXFilename=" + tone,
            "File1.zmDXPlay=true", "File1.zmDXLoop=true", "VolFile1.zmDXVolumedB=0",
            "PanFile1.zmDXPan=0.5", "VolThruL.zmDXVolumedB=0", "VolOutL.zmDXVolumedB=0",
            "ReSampleF1.zmDXReSample=" + std::to_string(speed) };
        for (const std::string& setting : settings)
            ApplyPropertyAssignment(maker, setting);
        maker.Opt().SetzmLoadChecks(true);
        maker.Opt().SetzmLoadMorphLoadListTime(true);
        maker.SetMorphTime(morphSeconds);
        maker.ListControl().TakeStepTime(1.0);
        // EXPECT rather than ASSERT lets the caller go on and get the path, so a failed save shows
        // up later when the render reads the list.
        EXPECT_TRUE(maker.SaveSheetFile(file.string()));
        return file.string();
    }

    // Reads every interleaved 16-bit frame at once and keeps the first sample of each, so the
    // result holds one sample per frame.
    std::vector<std::int16_t> LeftChannel(const std::string& path)
    {
        TWaveFileInfo info;
        EXPECT_TRUE(WaveOpenForRead(path, info));
        std::vector<std::int16_t> frames(
            static_cast<std::size_t>(info.FrameCount) * info.Format.Channels);
        // Sizing the buffer as FrameCount times Channels holds for 16-bit samples only, the format
        // the render is checked in.
        info.Stream->ReadExact(frames.data(), frames.size() * sizeof(std::int16_t));
        WaveClose(info);
        std::vector<std::int16_t> left;
        for (std::size_t n = 0; n < frames.size(); n += info.Format.Channels)
            left.push_back(frames[n]);
        return left;
    }

    // Measures the strongest frequency between 300 and 1000 Hz in the 0.1 s after fromSeconds; the
    // caller has to keep that window inside the render, and 4.3 + 0.1 stays under 4.5.
    double PitchAt(const std::vector<std::int16_t>& left, double fromSeconds)
    {
        const auto from = static_cast<std::size_t>(fromSeconds * kRate);
        const std::span<const std::int16_t> window(left.data() + from, kRate / 10);
        return PeakFrequency(window, kRate, 300.0, 1000.0, 5.0);
    }

    TEST(LoadListRender, TheSoundGlidesFromTheFirstSheetToTheSecondOverTheMorphTime)
    {
        TempFolder folder;
        const std::string tone = (folder.Path() / "tone.wav").string();
        {
            // The writer sits in its own scope so the tone file is finished and closed before any
            // sheet points at it.
            RenderWaveWriter writer(tone, 1, kRate, RenderSampleFormat::Pcm16);
            writer.Append(Sine(kToneHz, kRate, kRate, 8000.0));
            writer.Finish();
        }
        LoadListContents list;
        // The first sheet plays at the tone's pitch with an almost instant morph; the second
        // doubles the speed and brings a 2 s morph, so the change at 1 s glides until about 3 s.
        list.items = { { ToneSheet(folder.Path() / "low.nbx", tone, 1.0, 0.01), {} },
            { ToneSheet(folder.Path() / "high.nbx", tone, 2.0, 2.0), {} } };
        RenderOptions options;
        options.sheetFile = (folder.Path() / "piece.nbl").string();
        WriteLoadListFile(options.sheetFile, list);
        options.outputFile = (folder.Path() / "piece.wav").string();
        // 4.5 s covers the step at 1 s, the glide to about 3 s and the settled pitch measured at
        // 4.3 s.
        options.seconds = 4.5;
        options.rate = kRate;
        // Both the printed log and the error text go to one temporary file, which is rewound and
        // read back (up to 4096 bytes).
        std::FILE* out = std::tmpfile();
        ASSERT_EQ(RunRenderCommand(options, out, out), 0);
        std::rewind(out);
        std::string printed(4096, '\0');
        printed.resize(std::fread(printed.data(), 1, printed.size(), out));
        std::fclose(out);
        // The log gives each sheet change with its rendered time, so the step lands at 1.00 s.
        EXPECT_NE(printed.find("0.00 s: sheet 1 of 2: " + list.items[0].path), std::string::npos)
            << printed;
        EXPECT_NE(printed.find("1.00 s: sheet 2 of 2: " + list.items[1].path), std::string::npos)
            << printed;

        const std::vector<std::int16_t> left = LeftChannel(options.outputFile);
        EXPECT_NEAR(PitchAt(left, 0.5), 440.0, 3.0) << "the first sheet";
        std::vector<double> gliding;
        // Samples taken during the glide: the first must already be above 445 Hz and each later
        // one more than 10 Hz above the one before, all below 870 Hz, meaning the pitch is still
        // rising and hasn't arrived.
        for (double t : { 1.2, 1.6, 2.0, 2.4 })
            gliding.push_back(PitchAt(left, t));
        for (std::size_t k = 0; k < gliding.size(); ++k) {
            EXPECT_GT(gliding[k], k == 0 ? 445.0 : gliding[k - 1] + 10.0) << "rising at " << k;
            EXPECT_LT(gliding[k], 870.0) << "still on its way at " << k;
        }
        EXPECT_NEAR(PitchAt(left, 4.3), 880.0, 5.0) << "the second sheet";
    }

} // namespace
} // namespace nd::test
