// TDXDSPDevices: the device numbers of the eight input or the eight output pairs of a sound-card
// device (-2 automatic, -1 none, n >= 0 the n-th PCM of the device list), read and written
// through the owning device.
// Thread: GUI; may allocate.
#pragma once

#include <cstdint>

namespace nd {

class TzmDXDSP;

using TDXDeviceNo = std::int16_t; // -2 .. 255
inline constexpr TDXDeviceNo kDXDeviceAutomatic = -2;
inline constexpr TDXDeviceNo kDXDeviceNone = -1;
inline constexpr TDXDeviceNo kDXDeviceNoMax = 255;
inline constexpr int kDXMaxPairs = 8;

class TDXDSPDevices {
public:
    TDXDSPDevices(TzmDXDSP* owner, bool inputs)
        : owner_(owner)
        , inputs_(inputs)
    {
    }

    // The number of pair index (0 .. 7); -1 without an owner.
    int zmDXDevice(int index) const;
    void SetzmDXDevice(int index, int deviceNo);

private:
    TzmDXDSP* owner_;
    bool inputs_;
};

} // namespace nd
