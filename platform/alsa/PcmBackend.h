// The PCM interface the sound-card device polls: streams of 16-bit stereo frames that report how
// many frames may be written or read now, and the list of PCMs one may open. ALSA stands behind
// it in the program, a scripted double in the tests.
// Thread: Open and ListDevices on the GUI thread (may allocate); a stream's operations on the
// device's poll thread (no allocation; they never block, the PCMs are opened non-blocking).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace nd {

enum class PcmDirection { Playback, Capture };

// One PCM one may open: its name ("default", "hw:CARD=PCH,DEV=0"), the first line of its
// description, and whether it is the system's default.
struct PcmDeviceEntry {
    std::string name;
    std::string description;
    bool isDefault = false;
};

// What the device asks for; the stream reports what was accepted.
struct PcmRequest {
    int rate = 44100;
    std::int64_t ringFrames = 8192;
    std::int64_t periodFrames = 1024;
};

// The opening step that failed, so the device can name it in its error report.
enum class PcmOpenStep { Open, Format, Buffer };

struct PcmOpenFailure {
    PcmOpenStep step = PcmOpenStep::Open;
    int error = 0; // negative errno
    std::string detail; // the library's own words about it; empty when it said nothing
};

class PcmStream {
public:
    virtual ~PcmStream() = default;

    // Frames that may be written (playback) or read (capture) now, or a negative errno
    // (-EPIPE after an xrun, -ESTRPIPE while suspended, -ENODEV when the device is gone).
    virtual std::int64_t Avail() noexcept = 0;
    // Interleaved stereo frames; the frames transferred or a negative errno.
    virtual std::int64_t Write(const std::int16_t* frames, std::int64_t count) noexcept = 0;
    virtual std::int64_t Read(std::int16_t* frames, std::int64_t count) noexcept = 0;
    // Capture: drops count frames unread; the frames dropped or a negative errno.
    virtual std::int64_t Forward(std::int64_t count) noexcept = 0;
    // 0 or a negative errno.
    virtual int Prepare() noexcept = 0;
    virtual int Start() noexcept = 0;
    virtual int Resume() noexcept = 0;
    virtual int Drop() noexcept = 0;

    // What the PCM accepted when it was opened.
    virtual int Rate() const noexcept = 0;
    virtual std::int64_t RingFrames() const noexcept = 0;
};

class PcmBackend {
public:
    virtual ~PcmBackend() = default;
    // The PCMs of one direction, the default first.
    virtual std::vector<PcmDeviceEntry> ListDevices(PcmDirection direction) = 0;
    // Opens name non-blocking for 16-bit stereo interleaved frames near the request; nullptr and
    // failure filled when a step fails.
    virtual std::unique_ptr<PcmStream> Open(const std::string& name, PcmDirection direction,
        const PcmRequest& request, PcmOpenFailure& failure)
        = 0;
    // The most channels the PCM offers, or a negative errno when it cannot be opened.
    virtual int MaxChannels(const std::string& name, PcmDirection direction) = 0;
    // The text of a negative errno.
    virtual std::string ErrorText(int error) const = 0;
};

} // namespace nd
