// The render's files of every kind: a file left unfinished (a render stopped by an error) still
// holds what was written, the wider wave formats carry the samples exactly, and the mono mix
// is the mean of the two sides.
#include "devices/RenderOutputFormat.h"

#include "soundfiles/TzmDXAudioFileReader.h"
#include "soundfiles/WaveFile.h"
#include "support/SignalMeasures.h"
#include "support/TestFolders.h"

#include <gtest/gtest.h>

namespace nd {
namespace {

    constexpr int kRate = 44100;

    // Decodes any container through the common reader: Length() frames times the channel count of
    // 16-bit samples, and every byte asked for must arrive.
    std::vector<std::int16_t> DecodeAll(const std::string& path, TWaveFormat& format)
    {
        TzmDXAudioFileReader reader(path);
        format = reader.Format();
        std::vector<std::int16_t> samples(
            static_cast<std::size_t>(reader.Length()) * reader.Format().Channels);
        const auto bytes = static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t));
        EXPECT_EQ(reader.Read(samples.data(), bytes), bytes);
        return samples;
    }

    TEST(RenderOutputFile, aFileLeftUnfinishedStillHoldsWhatWasWritten)
    {
        const test::TempFolder folder;
        // Half a second of a 440 Hz sine with amplitude 6000, which is 22050 samples at kRate.
        const std::vector<std::int32_t> tone = test::Sine(440.0, kRate, kRate / 2, 6000.0);
        for (const char* name : { "cut.wav", "cut.flac", "cut.mp3" }) {
            SCOPED_TRACE(name);
            const std::string path = (folder.Path() / name).string();
            RenderFileFormat format;
            format.container = *RenderContainerOfPath(path);
            // The writer gets one Append and no Finish; the decode below must still find the tone,
            // within 1 % of the sample count and 10 % of the amplitude.
            OpenRenderOutput(path, 1, kRate, format)->Append(tone); // never finished

            TWaveFormat decoded;
            const std::vector<std::int16_t> samples = DecodeAll(path, decoded);
            EXPECT_EQ(decoded.SampleRate, static_cast<std::uint32_t>(kRate));
            EXPECT_EQ(decoded.Channels, 1);
            EXPECT_NEAR(static_cast<double>(samples.size()), tone.size(), 0.01 * tone.size());
            EXPECT_NEAR(test::ToneAmplitude(samples, 440.0, kRate), 6000.0, 600.0);
        }
    }

    TEST(RenderOutputFile, wideWaveSamplesCarryTheSixteenBitValueInTheirTopBits)
    {
        const test::TempFolder folder;
        // The values outside 16-bit range check that both wide formats clamp to -32768 and 32767
        // before widening.
        const std::vector<std::int32_t> samples = { -40000, -32768, -1, 0, 1, 12345, 32767, 40000 };
        for (const auto& [format, bytes] : { std::pair { RenderSampleFormat::Pcm24, 3 },
                 std::pair { RenderSampleFormat::Pcm32, 4 } }) {
            SCOPED_TRACE(bytes);
            const std::string path = (folder.Path() / "wide.wav").string();
            RenderWaveWriter writer(path, 1, kRate, format);
            writer.Append(samples);
            writer.Finish();

            TWaveFileInfo info;
            ASSERT_TRUE(WaveOpenForRead(path, info));
            EXPECT_EQ(info.Format.BitsPerSample, bytes * 8);
            ASSERT_EQ(info.FrameCount, static_cast<std::int64_t>(samples.size()));
            std::vector<std::uint8_t> data(samples.size() * bytes);
            info.Stream->ReadExact(data.data(), data.size());
            WaveClose(info);
            for (std::size_t n = 0; n < samples.size(); ++n) {
                std::int32_t value = 0;
                for (int b = 0; b < bytes; ++b)
                    value |= std::int32_t { data[n * bytes + b] } << (8 * b + 8 * (4 - bytes));
                EXPECT_EQ(value >> 16, std::clamp(samples[n], -32768, 32767)) << n;
            }
        }
    }

    TEST(RenderOutputFile, theMonoMixIsTheMeanOfTheTwoSides)
    {
        const test::TempFolder folder;
        const std::string path = (folder.Path() / "mono.wav").string();
        RenderFileFormat format;
        format.monoMix = true;
        const auto file = OpenRenderOutput(path, 2, kRate, format);
        // The file takes two-channel frames even though the file it writes is mono.
        EXPECT_EQ(file->Channels(), 2) << "it takes stereo frames";
        file->Append(std::vector<std::int32_t> {
            1000, 0, 0, -3000, 32767, 32767, -32768, -32768, 100, 300 });
        file->Finish();

        TWaveFileInfo info;
        ASSERT_TRUE(WaveOpenForRead(path, info));
        EXPECT_EQ(info.Format.Channels, 1);
        std::vector<std::int16_t> mono(static_cast<std::size_t>(info.FrameCount));
        info.Stream->ReadExact(mono.data(), mono.size() * sizeof(std::int16_t));
        WaveClose(info);
        // Each frame becomes (left + right) / 2: (1000 + 0) / 2 = 500, (0 - 3000) / 2 = -1500,
        // (100 + 300) / 2 = 200, and equal sides at the limits stay at the limits.
        EXPECT_EQ(mono, (std::vector<std::int16_t> { 500, -1500, 32767, -32768, 200 }));
    }

} // namespace
} // namespace nd
