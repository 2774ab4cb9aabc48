/*
 * Puts the PCM interface on libasound. AlsaPcmBackend lists PCMs from the device-name hints,
 * probes channel counts, and opens PCMs that it wraps in AlsaPcmStream, whose methods pass
 * straight to the snd_pcm calls on the poll thread. Open configures in a fixed order: hardware
 * parameters (access, format, channels, rate), then ring and period, then the software start
 * threshold. A failing step is reported with ALSA's own message, taken from the per-thread store
 * that the constructor's KeepAlsaLibMessages call sets up. PcmGuard closes the handle on every
 * early return, and ownership moves to the stream only at the end.
 */
#include "platform/alsa/AlsaPcmBackend.h"

#include "platform/alsa/AlsaLibMessages.h"

#include <alsa/asoundlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <utility>

namespace nd {

namespace {

    constexpr const char* kDefaultName = "default";

    snd_pcm_stream_t StreamOf(PcmDirection direction)
    {
        return direction == PcmDirection::Playback ? SND_PCM_STREAM_PLAYBACK
                                                   : SND_PCM_STREAM_CAPTURE;
    }

    // Some plugins report a lost or stopped stream only through the state.
    int StateError(snd_pcm_t* pcm) noexcept
    {
        // Turns an xrun, suspend or unplug into the same negative errno that snd_pcm_avail_update
        // would return, so callers handle both paths alike; any other state gives 0, meaning no
        // error.
        switch (snd_pcm_state(pcm)) {
        case SND_PCM_STATE_XRUN:
            return -EPIPE;
        case SND_PCM_STATE_SUSPENDED:
            return -ESTRPIPE;
        case SND_PCM_STATE_DISCONNECTED:
            return -ENODEV;
        default:
            return 0;
        }
    }

    class AlsaPcmStream : public PcmStream {
    public:
        AlsaPcmStream(snd_pcm_t* pcm, int rate, std::int64_t ringFrames)
            : pcm_(pcm)
            , rate_(rate)
            , ringFrames_(ringFrames)
        {
        }
        // The stream owns the handle Open gave it and closes it once; copying is deleted so two
        // objects never close the same handle.
        ~AlsaPcmStream() override { snd_pcm_close(pcm_); }
        AlsaPcmStream(const AlsaPcmStream&) = delete;
        AlsaPcmStream& operator=(const AlsaPcmStream&) = delete;

        std::int64_t Avail() noexcept override
        {
            const snd_pcm_sframes_t frames = snd_pcm_avail_update(pcm_);
            if (frames < 0)
                return frames;
            // A negative count is already an errno and is returned as is; a non-negative count is
            // returned only when StateError finds no stopped state, so an error state wins over a
            // count.
            if (const int error = StateError(pcm_))
                return error;
            return frames;
        }
        // count is in frames, not samples: with two int16 channels, count frames span 2*count
        // values. The result is ALSA's: the frames written, which on a non-blocking PCM may be
        // fewer than count, or a negative errno.
        std::int64_t Write(const std::int16_t* frames, std::int64_t count) noexcept override
        {
            return snd_pcm_writei(pcm_, frames, static_cast<snd_pcm_uframes_t>(count));
        }
        std::int64_t Read(std::int16_t* frames, std::int64_t count) noexcept override
        {
            return snd_pcm_readi(pcm_, frames, static_cast<snd_pcm_uframes_t>(count));
        }
        std::int64_t Forward(std::int64_t count) noexcept override
        {
            return snd_pcm_forward(pcm_, static_cast<snd_pcm_uframes_t>(count));
        }
        int Prepare() noexcept override { return snd_pcm_prepare(pcm_); }
        int Start() noexcept override { return snd_pcm_start(pcm_); }
        int Resume() noexcept override { return snd_pcm_resume(pcm_); }
        int Drop() noexcept override { return snd_pcm_drop(pcm_); }
        int Rate() const noexcept override { return rate_; }
        std::int64_t RingFrames() const noexcept override { return ringFrames_; }

    private:
        snd_pcm_t* pcm_;
        int rate_;
        std::int64_t ringFrames_;
    };

    // Closes the PCM unless released.
    struct PcmGuard {
        snd_pcm_t* pcm = nullptr;
        ~PcmGuard()
        {
            if (pcm)
                snd_pcm_close(pcm);
        }
        // Hands the handle to the caller and leaves the guard empty, so its destructor closes
        // nothing.
        snd_pcm_t* Release() { return std::exchange(pcm, nullptr); }
    };

    // Hint descriptions can span several lines; only the text before the first newline is kept,
    // and a null pointer gives an empty string.
    std::string FirstLine(const char* text)
    {
        std::string s = text ? text : "";
        return s.substr(0, s.find('\n'));
    }

} // namespace

AlsaPcmBackend::AlsaPcmBackend() { KeepAlsaLibMessages(); }

std::vector<PcmDeviceEntry> AlsaPcmBackend::ListDevices(PcmDirection direction)
{
    std::vector<PcmDeviceEntry> entries;
    // The default entry is first even when hint listing fails; without hints the list holds only
    // this entry.
    entries.push_back({ kDefaultName, "Default ALSA device", true });
    void** hints = nullptr;
    if (snd_device_name_hint(-1, "pcm", &hints) < 0 || !hints)
        return entries;
    const char* wanted = direction == PcmDirection::Playback ? "Output" : "Input";
    for (void** hint = hints; *hint; ++hint) {
        char* name = snd_device_name_get_hint(*hint, "NAME");
        char* description = snd_device_name_get_hint(*hint, "DESC");
        char* ioid = snd_device_name_get_hint(*hint, "IOID");
        // A hint without IOID serves both directions.
        const bool fits = !ioid || std::string(ioid) == wanted;
        if (name && fits) {
            // The hint named default is not added a second time; it only lends its description to
            // the first entry.
            if (std::string(name) == kDefaultName) {
                if (description)
                    entries.front().description = FirstLine(description);
            } else {
                entries.push_back({ name, FirstLine(description), false });
            }
        }
        // Each hint string is a malloc'd copy owned by this loop, so all three are freed whether
        // used or not; free on a null pointer does nothing.
        free(name);
        free(description);
        free(ioid);
    }
    snd_device_name_free_hint(hints);
    return entries;
}

std::unique_ptr<PcmStream> AlsaPcmBackend::Open(const std::string& name, PcmDirection direction,
    const PcmRequest& request, PcmOpenFailure& failure)
{
    PcmGuard guard;
    TakeAlsaLibMessage(); // what came before is about something else
    auto fail = [&failure](PcmOpenStep step, int error) {
        failure.step = step;
        failure.error = error;
        failure.detail = TakeAlsaLibMessage();
        return std::unique_ptr<PcmStream>();
    };
    int error = snd_pcm_open(&guard.pcm, name.c_str(), StreamOf(direction), SND_PCM_NONBLOCK);
    if (error < 0) {
        // A failed open may have written to guard.pcm; it is reset so the guard does not close a
        // handle that was never opened.
        guard.pcm = nullptr;
        return fail(PcmOpenStep::Open, error);
    }
    snd_pcm_t* pcm = guard.pcm;

    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    // A rate below 1 becomes 1; set_rate_near then moves rate to the nearest one the device
    // accepts, so 44100 asked may come back as 48000.
    unsigned rate = static_cast<unsigned>(std::max(request.rate, 1));
    if ((error = snd_pcm_hw_params_any(pcm, hw)) < 0
        || (error = snd_pcm_hw_params_set_access(pcm, hw, SND_PCM_ACCESS_RW_INTERLEAVED)) < 0
        || (error = snd_pcm_hw_params_set_format(pcm, hw, SND_PCM_FORMAT_S16_LE)) < 0
        || (error = snd_pcm_hw_params_set_channels(pcm, hw, 2)) < 0
        || (error = snd_pcm_hw_params_set_rate_near(pcm, hw, &rate, nullptr)) < 0)
        return fail(PcmOpenStep::Format, error);

    // The ring is at least 2 frames and the period is clamped to 1..ring/2, so two periods fit in
    // the requested ring: ringFrames 8192 with periodFrames 1024 keeps 1024, while periodFrames
    // 10000 becomes 4096.
    snd_pcm_uframes_t ring
        = static_cast<snd_pcm_uframes_t>(std::max<std::int64_t>(request.ringFrames, 2));
    snd_pcm_uframes_t period = static_cast<snd_pcm_uframes_t>(
        std::clamp<std::int64_t>(request.periodFrames, 1, static_cast<std::int64_t>(ring / 2)));
    if ((error = snd_pcm_hw_params_set_buffer_size_near(pcm, hw, &ring)) < 0)
        return fail(PcmOpenStep::Buffer, error);
    // The period only sets how finely the hardware position moves; a refusal is harmless.
    snd_pcm_hw_params_set_period_size_near(pcm, hw, &period, nullptr);
    // Nothing reaches the device until snd_pcm_hw_params installs the set; its failure is also
    // reported as the buffer step.
    if ((error = snd_pcm_hw_params(pcm, hw)) < 0)
        return fail(PcmOpenStep::Buffer, error);
    // The device may have rounded ring and rate; the values read back are what Rate and RingFrames
    // report.
    snd_pcm_hw_params_get_buffer_size(hw, &ring);
    snd_pcm_hw_params_get_rate(hw, &rate, nullptr);

    snd_pcm_sw_params_t* sw;
    snd_pcm_sw_params_alloca(&sw);
    // A start threshold equal to the boundary is never reached by writing, so ALSA does not start
    // the PCM on its own; it starts only when Start is called.
    snd_pcm_uframes_t boundary = 0;
    // The device starts the streams itself, after filling the playback ring.
    if ((error = snd_pcm_sw_params_current(pcm, sw)) < 0
        || (error = snd_pcm_sw_params_get_boundary(sw, &boundary)) < 0
        || (error = snd_pcm_sw_params_set_start_threshold(pcm, sw, boundary)) < 0
        || (error = snd_pcm_sw_params(pcm, sw)) < 0)
        return fail(PcmOpenStep::Buffer, error);

    return std::make_unique<AlsaPcmStream>(
        guard.Release(), static_cast<int>(rate), static_cast<std::int64_t>(ring));
}

// Opens the PCM only to read the largest channel count its configuration allows; the guard closes
// it on every return. Counts above 1024 are reported as 1024, so an unbounded plugin still yields
// a usable int.
int AlsaPcmBackend::MaxChannels(const std::string& name, PcmDirection direction)
{
    PcmGuard guard;
    int error = snd_pcm_open(&guard.pcm, name.c_str(), StreamOf(direction), SND_PCM_NONBLOCK);
    if (error < 0) {
        guard.pcm = nullptr;
        return error;
    }
    snd_pcm_hw_params_t* hw;
    snd_pcm_hw_params_alloca(&hw);
    if ((error = snd_pcm_hw_params_any(guard.pcm, hw)) < 0)
        return error;
    unsigned channels = 0;
    if ((error = snd_pcm_hw_params_get_channels_max(hw, &channels)) < 0)
        return error;
    return static_cast<int>(std::min<unsigned>(channels, 1024));
}

std::string AlsaPcmBackend::ErrorText(int error) const { return snd_strerror(error); }

// A function-local static, built on the first call, which installs the message handler once, and
// shared by every later caller.
AlsaPcmBackend& SystemAlsaBackend()
{
    static AlsaPcmBackend backend;
    return backend;
}

} // namespace nd
