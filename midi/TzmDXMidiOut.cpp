/*
 * Implements the output component. The selection setters check the back end's port list and raise
 * EmidioutputError. OpenDevice resolves the stored name or number against the current list, never
 * raises, and records its outcome in lastResult_. Every send goes through Send, which holds
 * sendMutex_ only while the connection takes the bytes. CloseDevice clears open_ first, then moves
 * the connection out under the same lock, so a send in progress finishes before the connection is
 * destroyed. Long sends post a notification to the GUI thread through alive_, which the destructor
 * nulls so that late posts do nothing.
 */
#include "midi/TzmDXMidiOut.h"

#include "engine/ClassInfoBuilder.h"
#include "engine/GuiDispatcher.h"
#include "engine/MessagerLinkProperties.h"
#include "midi/MidiResultCodes.h"
#include "midi/MidiStoredPort.h"
#include "support/TraceLog.h"

#include <algorithm>
#include <thread>

namespace nd {

// How often a send is tried while the port is not ready, a millisecond apart.
inline constexpr int kMidiNotReadyTries = 5;

const ClassInfo& TzmDXMidiOut::StaticClassInfo()
{
    // Built on the first call and shared afterwards; a function-local static is initialized only
    // once.
    static const ClassInfo info = [] {
        ClassInfoBuilder<TzmDXMidiOut> b("TzmDXMidiOut", &TzmDXComponent::StaticClassInfo());
        b.String(
             "zmDXProductName", &TzmDXMidiOut::zmDXProductName, &TzmDXMidiOut::SetzmDXProductName)
            .Integer("zmDXDeviceID", &TzmDXMidiOut::zmDXDeviceID, &TzmDXMidiOut::SetzmDXDeviceID);
        AddMessagerLinkProperties(b);
        return b.Build();
    }();
    return info;
}

TzmDXMidiOut::TzmDXMidiOut(Component* owner)
    : TzmDXComponent(owner)
    , ports_(PreferredMidiApi())
{
}

TzmDXMidiOut::~TzmDXMidiOut()
{
    *alive_ = nullptr;
    // Any EmidioutputError from closing is swallowed, since an exception escaping a destructor
    // would end the program.
    try {
        CloseDevice();
    } catch (const EmidioutputError&) {
        // Destruction goes on.
    }
}

void TzmDXMidiOut::Raise(const std::string& text) const { throw EmidioutputError(text); }

void TzmDXMidiOut::Raise(std::uint32_t code)
{
    // The code is stored before throwing, so LastResult reports the same failure the exception
    // describes.
    lastResult_.store(code, std::memory_order_relaxed);
    throw EmidioutputError(MidiErrorText(code));
}

std::vector<std::string> TzmDXMidiOut::ListedPortsOrRaise()
{
    std::vector<std::string> names;
    const MidiStatus status = ports_.System().ListPorts(MidiDirection::Output, names);
    if (status != MidiStatus::Ok)
        Raise(MidiResultCode(status));
    return names;
}

std::vector<std::string> TzmDXMidiOut::PortNames() { return ports_.Names(MidiDirection::Output); }

void TzmDXMidiOut::SetzmDXMidiApi(MidiApi api)
{
    if (IsOpen())
        Raise("Change to DeviceID while device was Open");
    ports_.SetApi(api);
}

void TzmDXMidiOut::SetzmDXDeviceID(int id)
{
    if (IsOpen())
        Raise("Change to DeviceID while device was Open");
    if (id < -1)
        Raise("Invalid device ID");
    // Device -1 needs no listing: it names the program's own port, so it succeeds even when the
    // back end cannot list ports.
    if (id == -1) {
        deviceId_ = -1;
        productName_ = kMidiOwnOutputName;
        return;
    }
    // With ports "A" and "B", id 1 selects "B" and id 2 raises "Invalid device ID".
    const std::vector<std::string> names = ListedPortsOrRaise();
    if (static_cast<std::size_t>(id) >= names.size())
        Raise("Invalid device ID");
    deviceId_ = id;
    productName_ = names[static_cast<std::size_t>(id)];
}

void TzmDXMidiOut::SetzmDXProductName(const std::string& name)
{
    if (IsOpen())
        Raise("Change to ProductName while device was open");
    // While the component is loading, a set name is ignored and nothing is listed.
    if (IsLoading())
        return;
    if (name == kMidiOwnOutputName) {
        SetzmDXDeviceID(-1);
        return;
    }
    const MidiPortMatch match = FindStoredPort(ListedPortsOrRaise(), name, -1);
    if (match.index < 0)
        Raise("MIDI output Device " + name + " not installed");
    deviceId_ = match.index;
    productName_ = name;
}

void TzmDXMidiOut::SelectStoredPort(const std::string& name, int id)
{
    if (IsOpen())
        Raise("Change to ProductName while device was open");
    // Any id below -1 becomes -1, and -1 forces the own port's name: (name "X", id -5) becomes
    // (-1, "NimbuloDovo Out").
    deviceId_ = std::max(id, -1);
    productName_ = deviceId_ < 0 ? std::string(kMidiOwnOutputName) : name;
}

bool TzmDXMidiOut::OpenDevice()
{
    if (IsOpen())
        return false;
    ProgramTraceLog().Trace("zmDXMidiOut", TraceKind::Code, "zmDXOpen");
    // Cleared first, so LastResult reports only this open's outcome.
    lastResult_.store(kMidiNoError, std::memory_order_relaxed);
    std::string portName; // empty: the program's own port
    // Listing is skipped only for device -1 with the own port's name. Any other selection is
    // looked up by FindStoredPort in the current list, which may move deviceId_ to where the name
    // now sits.
    if (deviceId_ >= 0 || productName_ != kMidiOwnOutputName) {
        std::vector<std::string> names;
        const MidiStatus status = ports_.System().ListPorts(MidiDirection::Output, names);
        if (status != MidiStatus::Ok) {
            lastResult_.store(MidiResultCode(status), std::memory_order_relaxed);
            return false;
        }
        const MidiPortMatch match = FindStoredPort(names, productName_, deviceId_);
        if (match.index < 0) {
            lastResult_.store(match.error, std::memory_order_relaxed);
            return false;
        }
        // The name and number are rewritten to what was actually found, so a later open finds the
        // same port.
        portName = names[static_cast<std::size_t>(match.index)];
        productName_ = portName;
        deviceId_ = match.index;
    }
    MidiStatus status = MidiStatus::Ok;
    std::string why;
    // An empty portName asks for the program's own port.
    auto connection = ports_.System().OpenOutput(portName, status, why);
    if (!connection) {
        lastResult_.store(MidiResultCode(status), std::memory_order_relaxed);
        return false;
    }
    {
        // Send reads connection_ only under sendMutex_, so it is published under that lock before
        // open_ turns true.
        std::lock_guard lock(sendMutex_);
        connection_ = std::move(connection);
    }
    // An empty openedName_ marks the own port, which PortPresent counts as present without asking
    // the back end.
    openedName_ = portName;
    open_.store(true, std::memory_order_release);
    return true;
}

bool TzmDXMidiOut::CloseDevice()
{
    if (!IsOpen())
        return false;
    ProgramTraceLog().Trace("zmDXMidiOut", TraceKind::Code, "zmDXClose");
    // open_ goes false first, so SendEvent refuses new sends; a Send already holding the lock
    // finishes before the move, and the connection is destroyed when closing leaves scope, after
    // the lock is released.
    open_.store(false, std::memory_order_release);
    std::unique_ptr<MidiOutputConnection> closing;
    {
        std::lock_guard lock(sendMutex_);
        closing = std::move(connection_);
    }
    return true;
}

bool TzmDXMidiOut::PortPresent()
{
    if (!IsOpen())
        return false;
    if (openedName_.empty())
        return true;
    const std::vector<std::string> names = PortNames();
    return std::find(names.begin(), names.end(), openedName_) != names.end();
}

void TzmDXMidiOut::Send(const std::uint8_t* bytes, std::size_t size)
{
    MidiStatus status = MidiStatus::NoSystem;
    {
        std::lock_guard lock(sendMutex_);
        if (!connection_)
            Raise("MIDI Output device not Open");
        // NotReady is retried up to kMidiNotReadyTries times, a millisecond apart, with the lock
        // held, so other senders may wait about 5 ms. Any other status ends the loop at once.
        for (int tries = 0; tries < kMidiNotReadyTries; ++tries) {
            status = connection_->Send(bytes, size);
            if (status != MidiStatus::NotReady)
                break;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }
    // After five NotReady answers the status is still NotReady, and it raises like any other
    // failure.
    if (status != MidiStatus::Ok)
        Raise(MidiResultCode(status));
}

void TzmDXMidiOut::SendShortMessage(TMIDIShortEvent message)
{
    const std::uint8_t bytes[3]
        = { ShortEventStatus(message), ShortEventData1(message), ShortEventData2(message) };
    const std::size_t size = ShortMessageLength(bytes[0]);
    // A length of 0 is treated as a status byte with no short message, and it raises before
    // anything is sent.
    if (size == 0)
        Raise(kMidiErrorInvalidMessage);
    Send(bytes, size);
}

void TzmDXMidiOut::SendLongMessage(const std::uint8_t* data, std::size_t length)
{
    // Null data, an empty block or one longer than kMidiLongMessageMaxBytes is refused before the
    // port is touched.
    if (!data || length == 0 || length > kMidiLongMessageMaxBytes)
        Raise(kMidiErrorInvalidMessage);
    Send(data, length);
    // Reached only after a successful send, because Send raises otherwise. The posted call holds
    // its own copy of alive_ and checks both the component and the handler again, since either may
    // be gone by the time it runs.
    GuiDispatcher* dispatcher = MainGuiDispatcher();
    if (OnzmDXmidioutput && dispatcher)
        dispatcher->Post([alive = alive_] {
            if (TzmDXMidiOut* self = *alive; self && self->OnzmDXmidioutput)
                self->OnzmDXmidioutput(self);
        });
}

void TzmDXMidiOut::SendEvent(const TMidiEvent& event)
{
    if (!IsOpen())
        Raise("MIDI Output device not Open");
    // A set sysexData takes the long path whatever the status bytes hold; a sysexLength of 0 there
    // is raised by SendLongMessage.
    if (event.sysexData)
        SendLongMessage(event.sysexData, event.sysexLength);
    else
        SendShortMessage(PackShortEvent(event.status, event.data1, event.data2));
}

} // namespace nd
