// The PCM interface on ALSA (libasound): PCMs opened non-blocking, 16-bit stereo interleaved,
// and the device list "default" followed by the PCMs that snd_device_name_hint names.
// Thread: Open, ListDevices and MaxChannels on the GUI thread; streams on the poll thread.
#pragma once

#include "platform/alsa/PcmBackend.h"

namespace nd {

// ALSA's library messages are kept for the failure reports (see AlsaLibMessages.h), never
// printed on stderr.
class AlsaPcmBackend : public PcmBackend {
public:
    AlsaPcmBackend();
    std::vector<PcmDeviceEntry> ListDevices(PcmDirection direction) override;
    std::unique_ptr<PcmStream> Open(const std::string& name, PcmDirection direction,
        const PcmRequest& request, PcmOpenFailure& failure) override;
    int MaxChannels(const std::string& name, PcmDirection direction) override;
    std::string ErrorText(int error) const override;
};

// The program's one ALSA backend.
AlsaPcmBackend& SystemAlsaBackend();

} // namespace nd
