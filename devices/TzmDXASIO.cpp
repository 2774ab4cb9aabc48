/*
 * Drives a JACK client through the ASIO-style device interface. Properties set on the GUI thread
 * stop, change and restart the engine. DXEngineStart opens the chosen server through the backend,
 * takes its block size and rate, registers ports and activates. The backend's process thread calls
 * Process each period to run the graph and fill the port buffers. Notifications from JACK's thread
 * are folded into request bits, which a posted call handles on the GUI thread. Only one instance
 * may exist at a time, held in theInstance.
 */
#include "devices/TzmDXASIO.h"

#include "devices/AsioSampleConversion.h"
#include "engine/ClassInfoBuilder.h"
#include "engine/EngineLimits.h"
#include "engine/GuiDispatcher.h"
#include "engine/ThreadName.h"
#include "platform/jack/JackLibraryBackend.h"
#include "support/Dialogs.h"
#include "support/LanguageTables.h"

#include <algorithm>
#include <stdexcept>

namespace nd {
namespace {

    // The driver callbacks of the original carried no context, so one device serves them all.
    std::atomic<TzmDXASIO*> theInstance { nullptr };

} // namespace

const ClassInfo& TzmDXASIO::StaticClassInfo()
{
    using D = TzmDXASIO;
    // The class info is built once, on first use; the two count properties have no setter and so
    // are read-only.
    static const ClassInfo info
        = ClassInfoBuilder<D>("TzmDXASIO", &TzmDXDSPCustom::StaticClassInfo())
              .Integer("zmDXDeviceNo", &D::zmDXDeviceNo, &D::SetzmDXDeviceNo)
              .Integer(
                  "zmDXWantInputChannels", &D::zmDXWantInputChannels, &D::SetzmDXWantInputChannels)
              .Integer("zmDXWantOutputChannels", &D::zmDXWantOutputChannels,
                  &D::SetzmDXWantOutputChannels)
              .Integer("zmDXCountInputChannels", &D::zmDXCountInputChannels, nullptr)
              .Integer("zmDXCountOutputChannels", &D::zmDXCountOutputChannels, nullptr)
              .Boolean("zmDXShift16Bit", &D::zmDXShift16Bit, &D::SetzmDXShift16Bit)
              .Integer("zmDXOffsetInputChannels", &D::zmDXOffsetInputChannels,
                  &D::SetzmDXOffsetInputChannels)
              .Integer("zmDXOffsetOutputChannels", &D::zmDXOffsetOutputChannels,
                  &D::SetzmDXOffsetOutputChannels)
              .Build();
    return info;
}

TzmDXASIO::TzmDXASIO(Component* owner)
    : TzmDXASIO(owner, std::make_unique<JackLibraryBackend>())
{
}

TzmDXASIO::TzmDXASIO(Component* owner, std::unique_ptr<JackBackend> backend)
    : TzmDXDSPCustom(owner)
    , backend_(std::move(backend))
    , drivers_(ListAsioDrivers({}))
{
    // The swap succeeds only while no instance is registered, so a second device throws and leaves
    // the first in place.
    TzmDXASIO* none = nullptr;
    if (!theInstance.compare_exchange_strong(none, this))
        throw std::runtime_error("Only one TzmDXASIO Component allowed!");
}

TzmDXASIO::~TzmDXASIO()
{
    // A refused second instance never got here: its constructor threw.
    DXEngineStop();
    zmDXCloseDriver();
    // Clearing the slot lets a new instance be constructed.
    theInstance.store(nullptr);
}

// ---- properties (GUI thread)

void TzmDXASIO::SetzmDXDSPOn(bool on)
{
    // While loading, the switch is ignored and dspOn_ keeps its value.
    if (on == dspOn_ || IsLoading())
        return;
    if (on) {
        dspOn_ = DXEngineStart();
    } else {
        DXEngineStop();
        dspOn_ = false;
    }
    // The state is reported with the outcome, so a failed start reports false.
    RunningStateReached(dspOn_);
}

TDXSampleRate TzmDXASIO::GetzmDXSampleRate() const
{
    return sampleRate_.load(std::memory_order_relaxed);
}

void TzmDXASIO::SetzmDXSampleRate(TDXSampleRate rate)
{
    rate = ClampSampleRate(rate);
    if (rate == GetzmDXSampleRate())
        return;
    const bool wasOn = dspOn_;
    // The engine is stopped around the change, and PropagateFormat passes the new rate on before
    // any restart; a restart then takes the server's own rate in DXInitIt.
    SetzmDXDSPOn(false);
    ChangeValue(sampleRate_, rate);
    PropagateFormat();
    if (wasOn)
        SetzmDXDSPOn(true);
}

TDXSampleCount TzmDXASIO::GetzmDXSampleCountDSP() const
{
    return blockSize_.load(std::memory_order_relaxed);
}

void TzmDXASIO::SetzmDXDeviceNo(int no)
{
    if (no < 0)
        return;
    // The number is clamped to the last driver: with three drivers, 7 becomes 2; negative numbers
    // were ignored above.
    no = std::min(no, static_cast<int>(drivers_.size()) - 1);
    if (no == deviceNo_)
        return;
    const bool wasOn = dspOn_;
    SetzmDXDSPOn(false);
    ChangeValue(deviceNo_, no);
    // During loading, the change handler is not called.
    if (!IsLoading())
        DoChangeDevice();
    if (wasOn)
        SetzmDXDSPOn(true);
}

void TzmDXASIO::SetzmDXWantInputChannels(TDXChannel channels)
{
    ChangeValue(wantInputs_, ClampChannel(channels));
}

void TzmDXASIO::SetzmDXWantOutputChannels(TDXChannel channels)
{
    ChangeValue(wantOutputs_, ClampChannel(channels));
}

void TzmDXASIO::SetzmDXOffsetInputChannels(TDXChannel offset)
{
    ChangeValue(offsetInputs_, ClampChannel(offset));
}

void TzmDXASIO::SetzmDXOffsetOutputChannels(TDXChannel offset)
{
    ChangeValue(offsetOutputs_, ClampChannel(offset));
}

void TzmDXASIO::SetzmDXShift16Bit(bool on) { ChangeValue(shift16_, on); }

void TzmDXASIO::DoChangeDevice()
{
    if (OnzmDXChangeDevice)
        OnzmDXChangeDevice();
}

void TzmDXASIO::SetServerNames(const std::vector<std::string>& names)
{
    drivers_ = ListAsioDrivers(names);
    // A device number beyond a shorter list moves to the last entry, going through the usual stop
    // and restart.
    if (deviceNo_ >= static_cast<int>(drivers_.size()))
        SetzmDXDeviceNo(static_cast<int>(drivers_.size()) - 1);
}

// ---- driver (GUI thread)

void TzmDXASIO::ShowMessage(const char* textKey, const char* captionKey) const
{
    CurrentDialogs().ShowError(LangText(textKey), LangText(captionKey), EngineLanguageIndex());
}

bool TzmDXASIO::zmDXTestDrivers(bool showMessages)
{
    if (backend_->LibraryLoaded())
        return true;
    if (showMessages)
        ShowMessage("CASIO_zmDXExternNotFound", "CASIO_zmDXExternNotFoundCaption");
    return false;
}

bool TzmDXASIO::zmDXOpenDriver(int no)
{
    // Any open client is closed first, so a failed open leaves no client.
    zmDXCloseDriver();
    if (no < 0 || no >= static_cast<int>(drivers_.size()))
        return false;
    if (!zmDXTestDrivers(true))
        return false;
    const JackOpenResult result
        = backend_->Open(drivers_[static_cast<std::size_t>(no)].ServerName, clientName_, *this);
    if (result != JackOpenResult::Opened) {
        // A server that cannot be reached is, to the user, a driver that is not there.
        if (result == JackOpenResult::NoServer)
            ShowMessage("CASIO_NoDriver", "CASIO_NoDriverCaption");
        else
            ShowMessage("CASIO_zmDXExternNotFound", "CASIO_zmDXExternNotFoundCaption");
        return false;
    }
    // Channel counts need the physical ports, so they are taken only once the client is open.
    GetAktChannelCounts();
    return true;
}

void TzmDXASIO::zmDXCloseDriver() { backend_->Close(); }

// Packs a dotted decimal version into one byte a part, from the top: "1.9.17" gives 0x01091100.
// Each part is capped at 255, at most four parts are read, and parsing stops at the first other
// character, so an empty text gives 0.
std::uint32_t AsioVersionNumber(const std::string& text)
{
    std::uint32_t version = 0;
    int shift = 24;
    std::size_t i = 0;
    while (shift >= 0 && i < text.size() && text[i] >= '0' && text[i] <= '9') {
        unsigned number = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
            number = std::min(number * 10 + static_cast<unsigned>(text[i] - '0'), 255u);
        version |= number << shift;
        shift -= 8;
        if (i < text.size() && text[i] == '.')
            ++i;
    }
    return version;
}

bool TzmDXASIO::zmDXDriverInfo(int no, TAsioDriverInfo& info)
{
    info = {};
    // A running device keeps its client: asking must not take the server away from it.
    const bool borrowed = dspOn_ && no == deviceNo_ && backend_->IsOpen();
    // Without a borrowed client, a running engine refuses the query rather than open a second
    // client; otherwise the driver is opened only for this call and closed again at the end.
    if (!borrowed && (dspOn_ || !zmDXOpenDriver(no)))
        return false;
    info.name = drivers_[static_cast<std::size_t>(no)].Name;
    info.version = AsioVersionNumber(backend_->LibraryVersion());
    info.inputChannels = static_cast<int>(backend_->PhysicalPorts(JackPhysical::Capture).size());
    info.outputChannels = static_cast<int>(backend_->PhysicalPorts(JackPhysical::Playback).size());
    // A period passes in the client before the ports' own delay begins.
    const std::uint32_t period = backend_->BufferSize();
    info.inputLatency = period + backend_->PhysicalLatency(JackPhysical::Capture);
    info.outputLatency = period + backend_->PhysicalLatency(JackPhysical::Playback);
    info.sampleRate = backend_->SampleRate();
    info.sampleType = kAsioFloat32LSB;
    if (!borrowed)
        zmDXCloseDriver();
    return true;
}

void TzmDXASIO::GetAktChannelCounts()
{
    const int inputs = static_cast<int>(backend_->PhysicalPorts(JackPhysical::Capture).size());
    const int outputs = static_cast<int>(backend_->PhysicalPorts(JackPhysical::Playback).size());
    // Offsets are kept inside the physical port range; with no ports they become 0.
    usedOffsetInputs_ = std::clamp<int>(offsetInputs_, 0, std::max(inputs - 1, 0));
    usedOffsetOutputs_ = std::clamp<int>(offsetOutputs_, 0, std::max(outputs - 1, 0));
    // Drivers of that name pair their channels.
    if (drivers_[static_cast<std::size_t>(deviceNo_)].Name.find("ASIO DirectX")
        != std::string::npos) {
        // Clearing bit 0 rounds down to an even channel: offset 3 becomes 2.
        usedOffsetInputs_ &= ~1;
        usedOffsetOutputs_ &= ~1;
    }
    // A count is what is left after the offset, capped at the wanted number: 8 capture ports,
    // offset 2 and 4 wanted give 4, while offset 6 gives 2.
    countInputs_ = std::clamp<int>(inputs - usedOffsetInputs_, 0, wantInputs_);
    countOutputs_ = std::clamp<int>(outputs - usedOffsetOutputs_, 0, wantOutputs_);
}

bool TzmDXASIO::DXInitIt()
{
    if (!zmDXOpenDriver(deviceNo_))
        return false;
    const std::uint32_t frames = backend_->BufferSize();
    const std::uint32_t rate = backend_->SampleRate();
    // A server block beyond kMaxBlockSamples would not fit the graph's buffers.
    if (frames == 0 || frames > static_cast<std::uint32_t>(kMaxBlockSamples) || rate == 0)
        return false;
    blockSize_.store(ClampSampleCount(frames), std::memory_order_relaxed);
    // The server runs at its own rate: the device takes it rather than play at a wrong one.
    sampleRate_.store(ClampSampleRate(rate), std::memory_order_relaxed);
    PropagateFormat();
    // Ports are registered for the counts taken when the driver opened.
    if (!backend_->RegisterPorts(countInputs_, countOutputs_))
        return false;
    inputInfos_.clear();
    outputInfos_.clear();
    // Each info holds the physical channel, offset included; its position in the list is the
    // registered port index.
    for (int i = 0; i < countInputs_; ++i)
        inputInfos_.push_back({ i + usedOffsetInputs_, true, kAsioFloat32LSB });
    for (int i = 0; i < countOutputs_; ++i)
        outputInfos_.push_back({ i + usedOffsetOutputs_, false, kAsioFloat32LSB });
    return true;
}

void TzmDXASIO::DXReleaseIt()
{
    // Serving is cleared before closing, so Process and Request ignore anything the closing client
    // still delivers.
    serving_.store(false);
    zmDXCloseDriver();
    // The client's threads are gone: take over what the last period wrote.
    servedPeriods_.load(std::memory_order_acquire);
    inputInfos_.clear();
    outputInfos_.clear();
    outputBuffers_.clear();
    inputBuffers_.clear();
}

bool TzmDXASIO::ASIOStart()
{
    // There is one slot per registered port, filled by Process each period.
    outputBuffers_.assign(outputInfos_.size(), nullptr);
    inputBuffers_.assign(inputInfos_.size(), nullptr);
    // Requests left from an earlier client are dropped.
    requests_.store(0);
    threadNamed_ = false; // every client brings its own process thread
    // Serving is switched on before activation, since the process thread may run as soon as the
    // client is active.
    serving_.store(true, std::memory_order_release);
    if (!backend_->Activate())
        return false;
    // Connecting is a convenience: a refused connection leaves the port for the user to wire.
    const auto playback = backend_->PhysicalPorts(JackPhysical::Playback);
    for (const TAsioChannelInfo& info : outputInfos_)
        if (info.channel < static_cast<int>(playback.size()))
            backend_->ConnectOutput(info.channel - usedOffsetOutputs_,
                playback[static_cast<std::size_t>(info.channel)]);
    const auto capture = backend_->PhysicalPorts(JackPhysical::Capture);
    for (const TAsioChannelInfo& info : inputInfos_)
        if (info.channel < static_cast<int>(capture.size()))
            backend_->ConnectInput(
                info.channel - usedOffsetInputs_, capture[static_cast<std::size_t>(info.channel)]);
    return true;
}

bool TzmDXASIO::DXEngineStart()
{
    if (dspOn_)
        return true;
    // A failed start releases everything DXInitIt or ASIOStart set up, so the driver is closed
    // again.
    if (!DXInitIt()) {
        DXReleaseIt();
        return false;
    }
    // The load measurement starts fresh for each run.
    ResetLoadMeasurement();
    if (!ASIOStart()) {
        DXReleaseIt();
        return false;
    }
    return true;
}

void TzmDXASIO::DXEngineStop()
{
    if (!dspOn_)
        return;
    DXReleaseIt();
    ResetLoadMeasurement();
}

void TzmDXASIO::ASIOReset()
{
    if (!dspOn_)
        return;
    // A reset is a full stop and start, which reopens the client and takes the server's current
    // block size and rate.
    SetzmDXDSPOn(false);
    SetzmDXDSPOn(true);
}

void TzmDXASIO::HandleServerRequests()
{
    // All bits are taken at once, so a request arriving during handling posts a new call.
    const unsigned requests = requests_.exchange(0);
    if (!dspOn_ || requests == 0)
        return;
    // Only one request is acted on, in this order: shutdown, then rate change, then reset; the
    // other bits taken with it are dropped.
    if (requests & kRequestShutdown) {
        SetzmDXDSPOn(false);
        ShowMessage("CASIO_NoDriver", "CASIO_NoDriverCaption");
    } else if (requests & kRequestRate) {
        SetzmDXSampleRate(static_cast<TDXSampleRate>(serverRate_.load()));
    } else if (requests & kRequestReset) {
        ASIOReset();
    }
}

// ---- server notifications (JACK's notification thread)

void TzmDXASIO::Request(unsigned request) noexcept
{
    // Notifications that arrive after DXReleaseIt cleared serving_ are dropped.
    if (!serving_.load(std::memory_order_acquire))
        return;
    // One posted call serves every request that arrives before it runs.
    if (requests_.fetch_or(request) != 0)
        return;
    GuiDispatcher* gui = MainGuiDispatcher();
    if (!gui)
        return; // without a GUI thread the requests wait for HandleServerRequests
    try {
        // The weak pointer keeps the posted call from touching a device destroyed before it runs.
        gui->Post([this, alive = std::weak_ptr<int>(alive_)] {
            if (alive.lock())
                HandleServerRequests();
        });
    } catch (...) {
        // Out of memory on a notification thread: the request stays flagged.
    }
}

long TzmDXASIO::AsioMessage(long selector, long value) noexcept
{
    switch (selector) {
    case kSelectorSupported:
        // Only the version query, reset and resync are reported as handled.
        return value == kEngineVersion || value == kResetRequest || value == kResyncRequest ? 1 : 0;
    case kEngineVersion:
        return 2;
    case kResetRequest:
    case kBufferSizeChange:
        // A block size change is handled like a reset: the restart picks up the new size.
        Request(kRequestReset);
        return 1;
    case kResyncRequest:
        // A resync only marks an overload; the engine keeps running.
        SetOverload();
        return 1;
    case kSupportsTimeInfo:
        return 1;
    default:
        return 0;
    }
}

void TzmDXASIO::BufferSizeChanged(std::uint32_t frames) noexcept
{
    // Only a size that differs from the running block restarts the engine.
    if (static_cast<TDXSampleCount>(frames) != GetzmDXSampleCountDSP())
        AsioMessage(kBufferSizeChange, 0);
}

void TzmDXASIO::SampleRateChanged(std::uint32_t rate) noexcept
{
    // A rate equal to the current one needs no restart.
    if (static_cast<TDXSampleRate>(rate) == GetzmDXSampleRate())
        return;
    // The rate is stored before the request, so the GUI-thread handler reads the rate it was asked
    // for.
    serverRate_.store(rate);
    Request(kRequestRate);
}

void TzmDXASIO::Xrun() noexcept
{
    // An xrun is counted and then reported like a resync, as an overload.
    TroubleCounters().NoteXrun();
    AsioMessage(kResyncRequest, 0);
}

void TzmDXASIO::ServerShutdown() noexcept
{
    TroubleCounters().NoteDeviceError();
    Request(kRequestShutdown);
}

// ---- one period (process thread)

void TzmDXASIO::Process(std::uint32_t frames) noexcept
{
    // ASIOStart clears the flag, so each new client's thread gets the name once.
    if (!threadNamed_) {
        SetCurrentThreadName("nd-audio");
        threadNamed_ = true;
    }
    if (!serving_.load(std::memory_order_acquire))
        return;
    // Silence first: a skipped block, an output without a block and a period of a size the
    // graph is not set up for all play silence, never the last period again.
    for (std::size_t i = 0; i < outputBuffers_.size(); ++i) {
        float* out = backend_->OutputBuffer(static_cast<int>(i), frames);
        // The pointer is kept so the graph callback below writes into this period's port buffers.
        outputBuffers_[i] = out;
        std::fill(out, out + frames, 0.0f);
    }
    const int count = GetzmDXSampleCountDSP();
    if (static_cast<int>(frames) == count) {
        for (std::size_t i = 0; i < inputBuffers_.size(); ++i)
            inputBuffers_[i] = backend_->InputBuffer(static_cast<int>(i), frames);
        // Inputs can be read only while RunCycle runs; ReadInput refuses them otherwise.
        buffersValid_ = true;
        const bool shift16 = zmDXShift16Bit();
        // The callback converts each output block from the graph's integers into the port's buffer
        // by its sample type, with the 16-bit shift setting taken once for the whole period.
        RunCycle(count, static_cast<int>(outputBuffers_.size()), true,
            [this, shift16](int channel, const std::int32_t* block, int n) {
                GraphToAsio(outputInfos_[static_cast<std::size_t>(channel)].type, block,
                    outputBuffers_[static_cast<std::size_t>(channel)], n, shift16);
            });
        buffersValid_ = false;
    }
    // Every served period is counted, skipped blocks included; the release pairs with the acquire
    // in DXReleaseIt.
    servedPeriods_.fetch_add(1, std::memory_order_release);
}

void TzmDXASIO::ReadInput(std::int32_t* buffer, int count, bool& delivered, int channel)
{
    // Channels without a port, and calls outside a running cycle, are refused with delivered set
    // false.
    if (channel < 0 || channel >= static_cast<int>(inputBuffers_.size()) || !buffersValid_) {
        delivered = false;
        return;
    }
    // Never more than the caller's block holds.
    AsioToGraph(inputInfos_[static_cast<std::size_t>(channel)].type,
        inputBuffers_[static_cast<std::size_t>(channel)], buffer,
        std::min(count, GetzmDXSampleCountDSP()), zmDXShift16Bit());
    delivered = true;
}

} // namespace nd
