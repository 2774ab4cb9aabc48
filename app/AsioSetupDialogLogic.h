// What the JACK set-up dialog and its info window show and store, without widgets: the server
// list, the rates offered, the channel offsets as the spin boxes show them (from 1), which
// controls may be used while the device runs, Apply (stop, store, start again), and the texts of
// the info window.
// Thread: GUI; may allocate, talks to the JACK servers.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace nd {

class TzmDXASIO;
struct TAsioDriverInfo;

inline constexpr int kAsioOffsetShownMin = 1;
inline constexpr int kAsioOffsetShownMax = 255;

struct AsioSetupSettings {
    int driver = 0;
    int rate = 44100;
    int inputOffset = 1; // as shown: the device's offset + 1
    int outputOffset = 1;
};

// Which controls may be used: rate, offsets, "Options...", "Info..." and "Start DSP" only while
// the device is off; "Stop DSP" only while it runs.
struct AsioSetupEnabling {
    bool rate, offsets, options, info, start, stop;
};
AsioSetupEnabling AsioEnablingFor(bool running);

// The info window's texts.
std::string AsioVersionText(std::uint32_t version); // "$01091500"
std::string AsioLatencyText(std::uint32_t frames, std::uint32_t rate); // "5.3 ms"
std::string AsioSampleTypeText(int type); // "Float32LSB (Ok, supported!)"

class AsioSetupDialogLogic {
public:
    explicit AsioSetupDialogLogic(TzmDXASIO& device);

    std::vector<std::string> DriverNames() const;
    AsioSetupSettings Shown() const;
    // The rates of the rate combo; while a server is in use, only the rate it runs at.
    std::vector<int> Rates() const;
    bool Running() const;

    // Choosing another server switches the device off.
    void DriverChanged();
    // Stores server, rate and offsets; a running device is stopped first and started again.
    void Apply(const AsioSetupSettings& settings);
    void StartDSP(const AsioSetupSettings& settings);
    void StopDSP();
    // "Options...": JACK servers have no control panel of their own; says so.
    void ShowOptions() const;
    // "Info...": asks server driver; rate becomes the rate the server runs at. None (reported by
    // the device) when it cannot be reached.
    std::optional<TAsioDriverInfo> Info(int driver, int& rate) const;

private:
    TzmDXASIO& device_;
};

} // namespace nd
