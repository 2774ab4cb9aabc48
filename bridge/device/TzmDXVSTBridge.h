// TzmDXVSTBridge: the audio device a bridge plug-in in a host sequencer clocks. It claims a
// plug-in instance, runs one cycle of the graph for every block the plug-in posts (its inputs
// are the capture channels, the graph's outputs go back) and passes MIDI both ways.
// Thread: the command thread ("nd-audio") runs every cycle, ReadInput and the MIDI handler,
// lock-free and without allocation; switching on and off runs on the GUI thread through
// synchronised calls; properties, zmDXVSTRun and the rest on the GUI thread.
#pragma once

#include "bridge/device/BridgeHostLink.h"
#include "engine/SpscRing.h"
#include "engine/TzmDXDSPCustom.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>

namespace nd {

class SynchronisedCall;

class TzmDXVSTBridge : public TzmDXDSPCustom {
    ND_COMPONENT_CLASS
public:
    using LinkFactory = std::function<std::unique_ptr<BridgeHostLink>()>;

    explicit TzmDXVSTBridge(Component* owner);
    ~TzmDXVSTBridge() override;

    // How the device reaches plug-ins; without one, zmDXVSTRun serves nothing.
    void SetLinkFactory(LinkFactory factory) { linkFactory_ = std::move(factory); }

    int zmDXPlugInstance() const { return instance_.load(std::memory_order_relaxed); }
    bool zmDXVSTRun() const { return run_; }
    void SetzmDXVSTRun(bool run);
    int zmDXCountInputChannels() const { return inputs_.load(std::memory_order_relaxed); }
    int zmDXCountOutputChannels() const { return outputs_.load(std::memory_order_relaxed); }
    std::string zmDXUniqIdentifyString() const { return baseName_; }
    void SetzmDXUniqIdentifyString(const std::string& name);

    // GUI thread, after every search and on switching on and off.
    std::function<void(Component*)> zmDXOnFindPlugInstance;
    std::function<void(Component*)> zmDXOnPlugActivate;
    std::function<void(Component*)> zmDXOnPlugDeactivate;
    // On the command thread: a MIDI message from the host (status in bits 0-7).
    std::function<void(Component*, std::uint32_t)> zmDXOnMidi;

    // Queues a MIDI message for the host while the device is on; dropped while it is off or
    // when the queue is full. One producer thread (the program's MIDI output).
    void zmDXSendMidiDataToHost(std::uint32_t data);

    bool GetzmDXDSPOn() const override { return dspOn_.load(std::memory_order_relaxed); }
    // Only the plug-in switches the device.
    void SetzmDXDSPOn(bool) override { }
    TDXSampleRate GetzmDXSampleRate() const override;
    void SetzmDXSampleRate(TDXSampleRate rate) override;
    TDXSampleCount GetzmDXSampleCountDSP() const override;
    void SetzmDXSampleCountDSP(TDXSampleCount count) override;
    void ReadInput(std::int32_t* buffer, int count, bool& delivered, int channel) override;

    void Loaded() override;

private:
    void StartVSTThread();
    void StopVSTThread();
    void CommandLoop() noexcept;
    void Search();
    void CommandData(const BridgeCommandRecord& record) noexcept;
    void Process(const BridgeCommandRecord& record) noexcept;
    void MakeDSPON(bool on);
    // Gives the graph the device's rate and block size, standing it while it changes.
    void ReformatGraph();
    bool OnGuiThread(std::function<void()> step);

    LinkFactory linkFactory_;
    bool run_ = false;
    std::string baseName_ = "zmVSTBridge";
    std::atomic<int> sampleRate_ { 44100 };
    std::atomic<int> blockSize_ { 0 };
    std::atomic<bool> dspOn_ { false };
    std::atomic<int> instance_ { -1 };
    std::atomic<int> inputs_ { 0 };
    std::atomic<int> outputs_ { 0 };

    // The command thread and what only it touches.
    std::thread thread_;
    std::atomic<bool> stop_ { false };
    std::unique_ptr<BridgeHostLink> link_;
    std::unique_ptr<SynchronisedCall> guiCall_;
    int cycleInputs_ = 0; // of the block being processed
    SpscRing<std::uint32_t> midiToHost_ { 256 };
};

} // namespace nd
