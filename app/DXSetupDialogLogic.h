// What the sound-card (ALSA) set-up dialog shows and stores, without widgets: the settings read
// from the device when the dialog shows, the lists of its combo boxes, which buttons may be
// pressed, and Apply, which stores everything with the device stopped around the change.
// Thread: GUI; may allocate (lists the PCMs, starts and stops the device).
#pragma once

#include "devices/DXSetupChoices.h"

#include <string>
#include <vector>

namespace nd {

class TzmDXDSP;

// The dialog's values: as the controls hold them.
struct DXSetupSettings {
    int rate = 44100;
    int deviceSampleCount = 8192; // frames
    int power = DXPowerPosition(8); // the power track bar's position (interrupts reversed)
    std::vector<int> outputs; // per output pair, its device number (-1: none)
    std::vector<int> inputs;
};

class DXSetupDialogLogic {
public:
    // Resolves the device's automatic numbers and reads its settings and device lists.
    explicit DXSetupDialogLogic(TzmDXDSP& device);

    const DXSetupSettings& Shown() const { return shown_; }
    const std::vector<int>& Rates() const { return rates_; }
    const std::vector<DXComboItem>& OutputItems() const { return outputItems_; }
    const std::vector<DXComboItem>& InputItems() const { return inputItems_; }

    // "1 + 2:" for pair 0, "15 + 16:" for pair 7.
    static std::string PairLabel(int pair);
    // The line of items showing deviceNo; -1 when none does.
    static int ItemIndex(const std::vector<DXComboItem>& items, int deviceNo);
    // The latency label for a buffer of frames at the rate chosen.
    static std::string LatencyText(int frames, int rate) { return DXLatencyText(frames, rate); }

    bool Running() const;
    // "Start DSP": only with the device off and a line chosen in the first output combo.
    bool StartEnabled(bool firstOutputChosen) const { return !Running() && firstOutputChosen; }
    bool StopEnabled() const { return Running(); }

    // Stores rate, device buffer, interrupts and every pair's device number; a running device is
    // stopped first and started again afterwards.
    void Apply(const DXSetupSettings& settings);
    // Applies, then starts the device.
    void StartDSP(const DXSetupSettings& settings);
    void StopDSP();

private:
    TzmDXDSP& device_;
    DXSetupSettings shown_;
    std::vector<int> rates_;
    std::vector<DXComboItem> outputItems_;
    std::vector<DXComboItem> inputItems_;
};

} // namespace nd
