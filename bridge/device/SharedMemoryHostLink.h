// SharedMemoryHostLink: the bridge device's link to plug-ins through the shared-memory protocol
// (a plug-in's block and events, found by name).
// Thread: as BridgeHostLink says.
#pragma once

#include "bridge/BridgeAppSide.h"
#include "bridge/device/BridgeHostLink.h"

#include <string>

namespace nd {

class SharedMemoryHostLink final : public BridgeHostLink {
public:
    // Serves plug-ins under baseName; limits: the largest block, capture and output counts a
    // plug-in may post.
    SharedMemoryHostLink(const std::string& baseName, BridgeLimits limits);

    int Claim(const std::string& baseName) override;
    std::optional<BridgeCommandRecord> WaitCommand(std::chrono::milliseconds timeout) override;
    const float* InputChannel(int channel) override;
    float* OutputChannel(int channel) override;
    void Answer() override;
    void QueueMidiToHost(std::uint32_t message) override;
    void CloseView() override { }
    void Wake() override;
    void Release() override;

private:
    BridgeAppSide side_;
};

} // namespace nd
