/*
 * Reads the capture input sound file and installs it on the offline device at the device's sample
 * rate. Wave files that the wave functions accept are loaded by the device itself; any other file
 * goes through the general decoder. The result is resampled when its rate differs from the
 * device's. Every failure becomes a runtime_error that starts with the path.
 */
#include "app/CaptureInput.h"

#include "devices/TzmDXRenderDevice.h"
#include "soundfiles/DecodedSound.h"
#include "soundfiles/EAudioReadError.h"
#include "soundfiles/WaveFile.h"
#include "support/RegularFile.h"

#include <stdexcept>

namespace nd {
namespace {

    // The file read by the wave functions, or by the audio file reader where they refuse it.
    DecodedSound ReadInput(TzmDXRenderDevice& device, const std::string& path)
    {
        TWaveFileInfo info;
        // The header is opened only to accept the file and learn its rate. It is closed before the
        // device loads the file itself.
        if (WaveOpenForRead(path, info, WaveSampleFormats::PcmOrFloat)) {
            WaveClose(info);
            device.LoadCaptureWave(path);
            return { device.Capture(), device.CaptureChannels(),
                static_cast<int>(info.Format.SampleRate) };
        }
        // A non-empty problem text from the regular-file check stops here, before the decoder is
        // tried.
        if (const std::string problem = RegularFileProblem(path); !problem.empty())
            throw std::runtime_error(path + ": " + problem);
        try {
            return DecodeSoundFile(path);
        } catch (const EAudioReadError& e) {
            throw std::runtime_error(path + ": " + e.what());
        }
    }

} // namespace

void LoadCaptureInput(TzmDXRenderDevice& device, const std::string& path, std::FILE* err)
{
    DecodedSound sound = ReadInput(device, path);
    const int rate = device.GetzmDXSampleRate();
    if (sound.rate != rate) {
        // The file's own rate is saved before resampling so that the note can name it.
        const int fileRate = sound.rate;
        try {
            ResampleSound(sound, rate);
        } catch (const EAudioReadError& e) {
            throw std::runtime_error(path + ": " + e.what());
        }
        std::fprintf(err,
            "nimbulodovo: note: %s is at %d Hz; resampled to the render rate of %d Hz\n",
            path.c_str(), fileRate, rate);
    }
    // The samples are moved into the device, so sound is left without them.
    device.SetCapture(std::move(sound.samples), sound.channels);
}

} // namespace nd
