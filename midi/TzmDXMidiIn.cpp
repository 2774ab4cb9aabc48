/*
 * Implements the MIDI input component: it chooses a port by number or name, opens it with its
 * reception, reception thread and event ring, and hands received messages to its handlers. The
 * port-choice setters raise EMidiInputError while the port is open. OpenDevice resolves the stored
 * choice against the current port list, builds the reception parts, starts the thread and connects
 * the port; messages are still dropped until StartInput. Short messages reach OnzmDXMidiInput on
 * the reception thread and the other handlers on the GUI thread, while system-exclusive pieces are
 * read with ReadLongMessage.
 */
#include "midi/TzmDXMidiIn.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/MessagerLinkProperties.h"
#include "midi/MidiReception.h"
#include "midi/MidiResultCodes.h"
#include "midi/MidiStoredPort.h"
#include "midi/TDXMIDIThread.h"
#include "support/TraceLog.h"

#include <algorithm>

namespace nd {

const ClassInfo& TzmDXMidiIn::StaticClassInfo()
{
    // Built once, on the first call. The error and short-event properties have no setter, so they
    // are read-only.
    static const ClassInfo info = [] {
        ClassInfoBuilder<TzmDXMidiIn> b("TzmDXMidiIn", &TzmDXComponent::StaticClassInfo());
        b.String("zmDXProductName", &TzmDXMidiIn::zmDXProductName, &TzmDXMidiIn::SetzmDXProductName)
            .Integer("zmDXDeviceID", &TzmDXMidiIn::zmDXDeviceID, &TzmDXMidiIn::SetzmDXDeviceID)
            .Integer("zmDXError", &TzmDXMidiIn::zmDXError, nullptr)
            .Integer("zmDXSysexBufferSize", &TzmDXMidiIn::zmDXSysexBufferSize,
                &TzmDXMidiIn::SetzmDXSysexBufferSize)
            .Integer("zmDXSysexBufferCount", &TzmDXMidiIn::zmDXSysexBufferCount,
                &TzmDXMidiIn::SetzmDXSysexBufferCount)
            .Boolean("zmDXSysexOnly", &TzmDXMidiIn::zmDXSysexOnly, &TzmDXMidiIn::SetzmDXSysexOnly)
            .String("zmDXShortEventString", &TzmDXMidiIn::zmDXShortEventString, nullptr);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXMidiIn::TzmDXMidiIn(Component* owner)
    : TzmDXComponent(owner)
    , ports_(PreferredMidiApi())
{
}

TzmDXMidiIn::~TzmDXMidiIn()
{
    try {
        CloseDevice();
    } catch (const EMidiInputError&) {
        // Destruction goes on; the port is closed as far as it would.
    }
}

void TzmDXMidiIn::Raise(const std::string& text) const { throw EMidiInputError(text); }

std::vector<std::string> TzmDXMidiIn::ListedPortsOrRaise()
{
    std::vector<std::string> names;
    const MidiStatus status = ports_.System().ListPorts(MidiDirection::Input, names);
    if (status != MidiStatus::Ok) {
        // The code is kept in zmDXError before its text is raised.
        error_ = MidiResultCode(status);
        Raise(ErrorText(error_));
    }
    return names;
}

std::vector<std::string> TzmDXMidiIn::PortNames() { return ports_.Names(MidiDirection::Input); }

void TzmDXMidiIn::SetzmDXMidiApi(MidiApi api)
{
    if (open_)
        Raise("Change to DeviceID while device was open");
    ports_.SetApi(api);
}

void TzmDXMidiIn::SetzmDXDeviceID(int id)
{
    if (open_)
        Raise("Change to DeviceID while device was open");
    if (id < -1)
        Raise("Invalid device ID");
    // -1 chooses no port and needs no listing.
    if (id == -1) {
        deviceId_ = -1;
        productName_ = kMidiNoDeviceName;
        return;
    }
    const std::vector<std::string> names = ListedPortsOrRaise();
    if (static_cast<std::size_t>(id) >= names.size())
        Raise("Invalid device ID");
    deviceId_ = id;
    // The name is kept as well, so OpenDevice finds the same port by name even if the list
    // shifted. Example: names {"A","B"} and id 1 store "B".
    productName_ = names[static_cast<std::size_t>(id)];
}

void TzmDXMidiIn::SetzmDXProductName(const std::string& name)
{
    if (open_)
        Raise("Change to ProductName while device was open");
    // While loading, the call changes nothing and lists no ports.
    if (IsLoading())
        return;
    // With number -1, an empty name matches nothing and raises, as does a name that is not in the
    // list.
    const MidiPortMatch match = FindStoredPort(ListedPortsOrRaise(), name, -1);
    if (match.index < 0)
        Raise("MIDI Input Device " + name + " not installed ");
    deviceId_ = match.index;
    productName_ = name;
}

void TzmDXMidiIn::SelectStoredPort(const std::string& name, int id)
{
    if (open_)
        Raise("Change to ProductName while device was open");
    // Nothing is listed here. Ids below -1 become -1, and OpenDevice resolves the choice when it
    // opens.
    deviceId_ = std::max(id, -1);
    productName_ = name.empty() && deviceId_ < 0 ? kMidiNoDeviceName : name;
}

void TzmDXMidiIn::SetzmDXSysexBufferSize(std::uint16_t size)
{
    if (open_)
        Raise("Change to SysexBufferSize while device was open");
    sysexBufferSize_ = size;
}

void TzmDXMidiIn::SetzmDXSysexBufferCount(std::uint16_t count)
{
    if (open_)
        Raise("Change to SysexBuffercount while device was open");
    sysexBufferCount_ = count;
}

// Atomic, because the reception thread reads the flag for each message. Unlike the other setters,
// it may change while the port is open.
void TzmDXMidiIn::SetzmDXSysexOnly(bool only) { sysexOnly_.store(only, std::memory_order_relaxed); }

std::string TzmDXMidiIn::zmDXShortEventString() const
{
    return FormatShortEvent(lastShort_.load(std::memory_order_relaxed));
}

void TzmDXMidiIn::OpenDevice()
{
    // If no port is chosen, or the port is already open, nothing happens and zmDXError keeps its
    // value.
    if (deviceId_ < 0 || open_)
        return;
    ProgramTraceLog().Trace("zmDXMidiIn", TraceKind::Code, "zmDXOpen");
    error_ = kMidiNoError;
    std::vector<std::string> names;
    MidiStatus status = ports_.System().ListPorts(MidiDirection::Input, names);
    if (status != MidiStatus::Ok) {
        error_ = MidiResultCode(status);
        return;
    }
    // The no-device name counts as no name, so the number decides. A found port updates the name
    // and number to where the port is now.
    const MidiPortMatch match = FindStoredPort(names, productName_, deviceId_, kMidiNoDeviceName);
    if (match.index < 0) {
        error_ = match.error;
        return;
    }
    const std::string portName = names[static_cast<std::size_t>(match.index)];
    productName_ = portName;
    deviceId_ = match.index;

    // The ring has one slot per buffer. The thread starts before the port connects, so the first
    // notices are taken at once. Until StartInput, the reception drops everything.
    ring_ = std::make_unique<MidiEventRing>(sysexBufferCount_);
    reception_ = std::make_unique<MidiReception>(sysexBufferCount_, sysexBufferSize_);
    portGone_ = false;
    openForDispatch_.store(true, std::memory_order_release);
    thread_ = std::make_unique<TDXMIDIThread>(*this, *reception_, *ring_, ports_.Api(), portName);
    std::string why;
    connection_ = ports_.System().OpenInput(portName, *reception_, status, why);
    // FreeReception joins the thread and drops what was built, while zmDXError holds the reason.
    if (!connection_) {
        error_ = MidiResultCode(status);
        FreeReception();
        return;
    }
    open_ = true;
}

void TzmDXMidiIn::StartInput()
{
    if (!open_)
        return;
    ProgramTraceLog().Trace("zmDXMidiIn", TraceKind::Code, "zmDXStart");
    reception_->Start();
}

void TzmDXMidiIn::CloseDevice()
{
    if (!open_)
        return;
    ProgramTraceLog().Trace("zmDXMidiIn", TraceKind::Code, "zmDXClose");
    // Cleared first, so the GUI-thread dispatches stop calling handlers. The connection goes
    // before the thread is joined.
    open_ = false;
    // No message reaches the reception after the connection is gone, so the thread may end.
    connection_.reset();
    FreeReception();
}

void TzmDXMidiIn::FreeReception()
{
    // Reception-thread dispatch stops before the join, and the thread goes before the reception
    // and ring it holds references to. Resetting connection_ again covers the failed-open path.
    openForDispatch_.store(false, std::memory_order_release);
    thread_.reset();
    connection_.reset();
    reception_.reset();
    ring_.reset();
}

bool TzmDXMidiIn::ReadLongMessage(std::vector<std::uint8_t>& bytes)
{
    MidiEventItem item;
    // Gives false when the port is closed or nothing is waiting. Each call returns one piece, so a
    // block longer than the buffer size takes several calls.
    if (!ring_ || !ring_->TakeEvent(item))
        return false;
    const auto piece = reception_->Buffer(item.buffer, item.length);
    bytes.assign(piece.begin(), piece.end());
    // The buffer goes back to the free list only after its bytes are copied, as the reception may
    // refill it at once.
    reception_->ReturnBuffer(item.buffer);
    return true;
}

void TzmDXMidiIn::ReportPortGone()
{
    // Reported once per open, since OpenDevice clears the flag.
    if (portGone_)
        return;
    portGone_ = true;
    error_ = kMidiErrorNoDevice;
    if (OnzmDXPortGone)
        OnzmDXPortGone(this);
}

void TzmDXMidiIn::DispatchShortInput(TMIDIShortEvent shortEvent, std::uint32_t)
{
    // Runs on the reception thread. The last message feeds zmDXShortEventString even when no
    // handler is set.
    lastShort_.store(shortEvent, std::memory_order_relaxed);
    if (openForDispatch_.load(std::memory_order_acquire) && OnzmDXMidiInput)
        OnzmDXMidiInput(shortEvent);
}

void TzmDXMidiIn::DispatchShortInputSynchronized(TMIDIShortEvent shortEvent, std::uint32_t)
{
    // Runs on the GUI thread and checks open_, since the call may run after the port was closed.
    if (open_ && OnzmDXMidiInputSynchronized)
        OnzmDXMidiInputSynchronized(shortEvent);
}

void TzmDXMidiIn::DispatchSysExOverflow()
{
    if (open_ && OnzmDXSysExOverflow)
        OnzmDXSysExOverflow(this);
}

std::string TzmDXMidiIn::ErrorText(std::uint32_t code) { return MidiErrorText(code); }

} // namespace nd
