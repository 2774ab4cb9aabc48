// TzmDXASIO: the low-latency device on JACK. The server's process callback is the buffer switch:
// each period runs one cycle of the graph at the server's block size and rate and converts
// between the graph's samples and the server's float ports, which are connected to the physical
// ports from the channel offsets on. Only one instance may exist. The server's rate, buffer-size,
// xrun and shutdown notifications become the driver messages of the device; whatever they ask
// for (stop, restart) is posted to the GUI thread, never done inside a callback.
// Thread: Process and ReadInput on JACK's process thread (lock-free, no allocation); the other
// callbacks on JACK's notification thread (they only set flags and post); everything else on
// the GUI thread (may allocate, may block).
#pragma once

#include "devices/TAsioDriverList.h"
#include "engine/TzmDXDSPCustom.h"
#include "platform/jack/JackBackend.h"

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nd {

// What the device keeps of one used channel.
struct TAsioChannelInfo {
    int channel = 0; // server port index (physical port from the offset on)
    bool isInput = false;
    int type = 0; // AsioSampleType
};

// What the info window shows of a driver (a server).
struct TAsioDriverInfo {
    std::string name;
    std::uint32_t version = 0; // the library's version, one byte per number: 1.9.21 = 0x01091500
    int inputChannels = 0;
    int outputChannels = 0;
    std::uint32_t inputLatency = 0; // frames
    std::uint32_t outputLatency = 0;
    std::uint32_t sampleRate = 0;
    int sampleType = 0; // AsioSampleType of its channels
};

// "1.9.21" as one byte per number, the first in the highest byte; missing numbers are 0.
std::uint32_t AsioVersionNumber(const std::string& text);

class TzmDXASIO : public TzmDXDSPCustom, private JackBackendEvents {
    ND_COMPONENT_CLASS
public:
    // Uses the JACK library; throws std::runtime_error when another instance exists.
    explicit TzmDXASIO(Component* owner);
    TzmDXASIO(Component* owner, std::unique_ptr<JackBackend> backend);
    ~TzmDXASIO() override;

    bool GetzmDXDSPOn() const override { return dspOn_; }
    void SetzmDXDSPOn(bool on) override;
    TDXSampleRate GetzmDXSampleRate() const override;
    // Stops a running device, stores, restarts; a started device adopts the server's rate.
    void SetzmDXSampleRate(TDXSampleRate rate) override;
    TDXSampleCount GetzmDXSampleCountDSP() const override;
    // The server decides the block size: does nothing.
    void SetzmDXSampleCountDSP(TDXSampleCount) override { }
    void ReadInput(std::int32_t* buffer, int count, bool& delivered, int channel) override;

    int zmDXDeviceNo() const { return deviceNo_; }
    void SetzmDXDeviceNo(int no);
    TDXChannel zmDXWantInputChannels() const { return wantInputs_; }
    void SetzmDXWantInputChannels(TDXChannel channels);
    TDXChannel zmDXWantOutputChannels() const { return wantOutputs_; }
    void SetzmDXWantOutputChannels(TDXChannel channels);
    TDXChannel zmDXOffsetInputChannels() const { return offsetInputs_; }
    void SetzmDXOffsetInputChannels(TDXChannel offset);
    TDXChannel zmDXOffsetOutputChannels() const { return offsetOutputs_; }
    void SetzmDXOffsetOutputChannels(TDXChannel offset);
    int zmDXCountInputChannels() const { return countInputs_; }
    int zmDXCountOutputChannels() const { return countOutputs_; }
    bool zmDXShift16Bit() const { return shift16_.load(std::memory_order_relaxed); }
    void SetzmDXShift16Bit(bool on);

    // Fired when the driver number changed (the application rebuilds its device menus).
    std::function<void()> OnzmDXChangeDevice;
    virtual void DoChangeDevice();

    // The servers offered: the default one and those named in the options.
    const TAsioDriverList& Drivers() const { return drivers_; }
    void SetServerNames(const std::vector<std::string>& names);
    // The name the client registers under ("NimbuloDovo").
    const std::string& ClientName() const { return clientName_; }
    void SetClientName(const std::string& name) { clientName_ = name; }

    // Loads the JACK library; with showMessages a missing library is reported.
    bool zmDXTestDrivers(bool showMessages);
    // Opens a client on server no of the list; a server that cannot be reached is reported.
    bool zmDXOpenDriver(int no);
    void zmDXCloseDriver();
    // Fills info from server no: opened for the purpose and closed again, or, while the device
    // runs on it, from the client in use. False (reported) when it cannot be reached.
    bool zmDXDriverInfo(int no, TAsioDriverInfo& info);
    const std::vector<TAsioChannelInfo>& InputInfos() const { return inputInfos_; }
    const std::vector<TAsioChannelInfo>& OutputInfos() const { return outputInfos_; }

    // Carries out what the server's notifications asked for; posted to the GUI thread by them.
    void HandleServerRequests();
    // Periods the process callback has served since construction (any thread).
    std::uint64_t ServedPeriods() const { return servedPeriods_.load(std::memory_order_acquire); }

private:
    // The driver messages of the device (selector codes of the ASIO interface).
    enum : long {
        kSelectorSupported = 1,
        kEngineVersion = 2,
        kResetRequest = 3,
        kBufferSizeChange = 4,
        kResyncRequest = 5,
        kSupportsTimeInfo = 7,
    };
    enum : unsigned { kRequestReset = 1, kRequestRate = 2, kRequestShutdown = 4 };

    long AsioMessage(long selector, long value) noexcept;
    void Request(unsigned request) noexcept;

    void Process(std::uint32_t frames) noexcept override;
    void BufferSizeChanged(std::uint32_t frames) noexcept override;
    void SampleRateChanged(std::uint32_t rate) noexcept override;
    void Xrun() noexcept override;
    void ServerShutdown() noexcept override;

    void GetAktChannelCounts();
    bool DXInitIt();
    void DXReleaseIt();
    bool ASIOStart();
    bool DXEngineStart();
    void DXEngineStop();
    void ASIOReset();
    void ShowMessage(const char* textKey, const char* captionKey) const;

    std::unique_ptr<JackBackend> backend_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0); // posted calls check it still lives

    bool dspOn_ = false;
    int deviceNo_ = 0;
    std::atomic<TDXSampleRate> sampleRate_ { 44100 };
    std::atomic<TDXSampleCount> blockSize_ { 1024 };
    TDXChannel wantInputs_ = 2;
    TDXChannel wantOutputs_ = 2;
    TDXChannel offsetInputs_ = 0;
    TDXChannel offsetOutputs_ = 0;
    int countInputs_ = 0;
    int countOutputs_ = 0;
    int usedOffsetInputs_ = 0;
    int usedOffsetOutputs_ = 0;
    std::atomic<bool> shift16_ { true };
    std::vector<TAsioChannelInfo> inputInfos_;
    std::vector<TAsioChannelInfo> outputInfos_;
    TAsioDriverList drivers_;
    std::string clientName_ = "NimbuloDovo";

    // Set once the client serves the device; notifications before that (the library reports
    // rate and size while a client opens) ask for nothing.
    std::atomic<bool> serving_ { false };
    std::atomic<unsigned> requests_ { 0 };
    std::atomic<std::uint32_t> serverRate_ { 0 };
    std::atomic<std::uint64_t> servedPeriods_ { 0 };

    // Process thread only; sized on the GUI thread before the client is activated.
    std::vector<float*> outputBuffers_;
    std::vector<const float*> inputBuffers_;
    bool buffersValid_ = false;
    bool threadNamed_ = false;
};

} // namespace nd
