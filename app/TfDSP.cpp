/*
 * Builds the program's sound graph and the engine parts around it, then wires them together. The
 * constructor registers the classes, creates every node of the standard graph table and applies
 * its inputs and settings. It then creates the two devices, the plug-in bridge, three message
 * hubs, undo, the open and save streams and the graphics timer. Each node is linked to its hub
 * and, by its persistence, to undo, open and save. Engine callbacks are routed into virtual hooks
 * that are empty here and overridden by the layers above. BindDevice points every input and sink
 * at one device: the bridge while a host drives it, else ASIO or DirectX.
 */
#include "app/TfDSP.h"

#include "app/ProgramClasses.h"
#include "app/StandardGraph.h"
#include "bridge/device/SharedMemoryHostLink.h"
#include "bridge/device/TzmDXVSTBridge.h"
#include "devices/TzmDXASIO.h"
#include "devices/TzmDXDSP.h"
#include "engine/GuiDispatcher.h"
#include "engine/SheetError.h"
#include "engine/SheetTokens.h"
#include "engine/TzmDXIn.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXOut.h"
#include "engine/TzmDXStreamLoad.h"
#include "engine/TzmDXStreamSave.h"
#include "engine/TzmDXTimer.h"
#include "engine/TzmDXUndo.h"
#include "nodes/TzmDXAnalysePeak.h"
#include "support/LanguageTables.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace nd {
namespace {

    constexpr const char* kStreamIdentify = "Nimbulo-Dovo 3.12 FILE";
    constexpr const char* kEventIdentify = "Nimbulo-Dovo 3.12 EVENT";
    constexpr const char* kStreamName = "Nimbulo-Sheet";
    // Passed to undo as its step count.
    constexpr int kUndoSnapshots = 129;
    constexpr std::uint32_t kUndoGroupingMs = 1000;
    constexpr std::uint32_t kGraphicsTickMs = 50;
    // Output channel numbers wrap modulo this count; ASIO is also asked for this many output
    // channels.
    constexpr int kOutputChannels = 10;

    // Looks the property up in the component's class info and parses the text by that property's
    // type; a missing or read-only property throws logic_error naming the component.
    void ApplySetting(Component& c, const std::string& property, const std::string& value)
    {
        const PropertyInfo* info = c.GetClassInfo().FindProperty(property);
        if (!info || !info->set)
            throw std::logic_error(
                c.Name() + " (" + c.ClassName() + ") has no settable property " + property);
        info->set(c, ParsePropertyValue(*info, value));
    }

    // True only when the whole range from at lies inside the stream and the bytes read equal
    // expected; a negative at returns false. It moves the stream position, so callers restore it.
    bool BytesAt(Stream& s, std::int64_t at, std::string_view expected)
    {
        if (at < 0 || at + static_cast<std::int64_t>(expected.size()) > s.Size())
            return false;
        std::string bytes(expected.size(), '\0');
        s.Seek(at);
        return s.Read(bytes.data(), bytes.size()) == bytes.size() && bytes == expected;
    }

    // The reader keeps what it read when a sheet's data simply stops; a sheet file that was cut
    // short must not half replace the present sound, so it fails (and the load rolls back).
    void RefuseTruncatedSheet(Stream& s)
    {
        // Kept because each BytesAt call seeks; the position is put back before returning.
        const std::int64_t stoppedAt = s.Position();
        const bool ranToTheEnd = stoppedAt == s.Size();
        const bool isSheet = BytesAt(s, 0, kSheetBanner);
        const bool endTokenLast = BytesAt(
            s, stoppedAt - static_cast<std::int64_t>(kSheetEndToken.size()), kSheetEndToken);
        s.Seek(stoppedAt);
        // Throws only when all three hold: the reader consumed the whole file, the file starts
        // with the sheet banner, and the end token is not its last bytes. A stream that stopped
        // early, or one that is not a sheet, passes.
        if (ranToTheEnd && isSheet && !endTokenLast)
            throw SheetError("The sheet ends before its end: the file is truncated or damaged");
    }

    // Names the new component and hands back the same pointer, so creating and naming fit in one
    // assignment.
    template <class T> T* Named(T* component, const char* name)
    {
        component->SetName(name);
        return component;
    }

    // Save, open and undo each get these same three identifiers.
    void Identify(TzmWStreamList& list)
    {
        list.SetzmStreamIdentify(kStreamIdentify);
        list.SetzmEventIdentify(kEventIdentify);
        list.SetzmStreamName(kStreamName);
    }

} // namespace

// The order matters: classes must be registered before CreateGraph creates nodes by class name,
// and the nodes must exist before the engine components look them up by name. Hooks need undo,
// save and the devices in place. The form starts bound to DirectX.
TfDSP::TfDSP(Component* owner)
    : Component(owner)
{
    RegisterProgramClasses();
    CreateGraph();
    CreateEngineComponents();
    BindHooks();
    AssignOutputChannels(channelOffset_);
    BindDevice(false);
}

TfDSP::~TfDSP()
{
    // No audio thread may pull a node that is about to go.
    // The bridge's command thread ends first: it runs cycles and calls into this form.
    if (vst_)
        vst_->SetzmDXVSTRun(false);
    // bound_ may be the same object as directX_ or asio_; the running check stops each device at
    // most once.
    for (TzmDXDSPCustom* device :
        { bound_, static_cast<TzmDXDSPCustom*>(directX_), static_cast<TzmDXDSPCustom*>(asio_) })
        if (device && device->GetzmDXDSPOn())
            device->SetzmDXDSPOn(false);
}

void TfDSP::CreateGraph()
{
    const std::vector<StandardGraphNode>& graph = StandardGraph();
    // First pass: every node is created and named; an unregistered class or one without a factory
    // throws.
    for (const StandardGraphNode& node : graph) {
        const ClassInfo* info = ClassRegistry::Find(node.className);
        if (!info || !info->create)
            throw std::logic_error(
                "The class " + node.className + " of " + node.name + " is not registered");
        info->create(this)->SetName(node.name);
    }
    // As when a form reads its data: inputs and links by name are resolved once all exist.
    BeginLoading();
    for (const StandardGraphNode& node : graph) {
        Component& c = *FindComponent(node.name);
        if (!node.inputs.empty()) {
            // A node that lists inputs must be a TzmDXTransInput, else logic_error.
            auto* input = As<TzmDXTransInput>(&c);
            if (!input)
                throw std::logic_error(node.name + " takes no inputs");
            input->SetzmDXInputList(node.inputs);
        }
        for (const auto& [property, value] : node.settings)
            ApplySetting(c, property, value);
    }
    // Ends the loading phase begun above, once every input and setting is applied.
    Loaded();
}

void TfDSP::CreateEngineComponents()
{
    directX_ = Named(new TzmDXDSP(this), "DirectX");
    directX_->SetzmDXSampleRate(22050);
    directX_->SetzmDXSampleCountDSP(1024);
    directX_->SetzmDXDeviceSampleCount(8192);
    directX_->SetzmDXDeviceInterrupts(4);
    directX_->SetzmDXMessageGetOverload("M_DSPOverLoad");

    asio_ = Named(new TzmDXASIO(this), "ASIO");
    asio_->SetzmDXDeviceNo(0);
    asio_->SetzmDXWantInputChannels(2);
    asio_->SetzmDXWantOutputChannels(kOutputChannels);
    asio_->SetzmDXShift16Bit(true);
    asio_->SetzmDXOffsetInputChannels(0);
    asio_->SetzmDXOffsetOutputChannels(0);
    asio_->SetzmDXMessageGetOverload("M_DSPOverLoad");

    vst_ = Named(new TzmDXVSTBridge(this), "VST");
    vst_->SetzmDXUniqIdentifyString("NimbuloBridge");
    vst_->SetzmDXMessageGetOverload("M_GET_DSPOverLoad");
    // The host link is made on demand from the bridge's identify string as it stands at that
    // moment.
    vst_->SetLinkFactory([this] {
        return std::make_unique<SharedMemoryHostLink>(
            vst_->zmDXUniqIdentifyString(), BridgeLimits {});
    });

    volMessager_ = Named(new TzmDXMessager(this), "VolMessager");
    grafikMessager_ = Named(new TzmDXMessager(this), "GrafikMessager");
    switchMessager_ = Named(new TzmDXMessager(this), "SwitchMessager");

    undo_ = Named(new TzmDXUndo(this), "Undo");
    undo_->SetzmUndoSteps(kUndoSnapshots);
    undo_->SetzmUndoInterval(kUndoGroupingMs);
    undo_->SetzmEnabled(false); // until start-up has finished
    open_ = Named(new TzmDXStreamLoad(this), "Open");
    open_->SetzmResourceType("NBX");
    // Runs after every file load through open; a throw here fails that load.
    open_->zmOnLoadEnd = [](Stream& s, const std::string&) { RefuseTruncatedSheet(s); };
    save_ = Named(new TzmDXStreamSave(this), "Save");
    save_->SetzmFileName("Untitled");
    // Save, open and undo each receive the identifiers from Identify.
    for (TzmWStreamList* list : { static_cast<TzmWStreamList*>(save_),
             static_cast<TzmWStreamList*>(open_), static_cast<TzmWStreamList*>(undo_) })
        Identify(*list);

    grafikFileTimer_ = Named(new TzmDXTimer(this), "GrafikFileTimer");
    grafikFileTimer_->SetzmDXInterval(kGraphicsTickMs);
    grafikFileTimer_->zmDXMessagerLink().SetMessager(grafikMessager_);
    // The thread needs the GUI thread's dispatcher; headless forms without one enable the timer
    // (which starts the thread) once they have one. Ticks stay off until start-up has finished.
    if (MainGuiDispatcher())
        grafikFileTimer_->SetzmDXThreadRun(true);

    // Nodes without a hub keep no messager. Nodes with persistence None join nothing; all other
    // nodes join undo, and only Sheet nodes also join open and save.
    for (const StandardGraphNode& node : StandardGraph()) {
        Component* c = FindComponent(node.name);
        TzmDXMessager* hub = node.hub == GraphHub::Vol ? volMessager_
            : node.hub == GraphHub::Grafik             ? grafikMessager_
            : node.hub == GraphHub::Switch             ? switchMessager_
                                                       : nullptr;
        if (hub)
            As<TzmDXComponent>(c)->zmDXMessagerLink().SetMessager(hub);
        if (node.persistence == GraphPersistence::None)
            continue;
        // Joining in graph order makes the order of the blocks in every sheet.
        TzmStreamLink& link = As<TzmWStream>(c)->zmStreamLink();
        link.SetzmUndo(undo_);
        if (node.persistence == GraphPersistence::Sheet) {
            link.SetzmStreamLoad(open_);
            link.SetzmStreamSave(save_);
        }
    }
}

void TfDSP::BindHooks()
{
    // Only the Vol and Grafik hubs report broadcasts to MessageSeen; the Switch hub does not.
    for (TzmDXMessager* hub : { volMessager_, grafikMessager_ })
        hub->OnzmDXBroadCast = [this](Component* sender, const TDXMsgChannel& channel,
                                   TDXMsg& msg) { MessageSeen(sender, channel, msg); };
    undo_->OnzmUndoMenue = [this](Component*, bool undoEnabled, bool redoEnabled) {
        UndoStateChanged(undoEnabled, redoEnabled);
    };
    undo_->OnzmUndoTimer = [this](Component*) { UndoGroupClosed(); };
    // A null component stands for the form itself, as SetChannelOffset's snapshot passes nullptr.
    undo_->OnzmChangeComponent = [this](Component* c) { ComponentChanged(c ? c : this); };
    save_->zmOnModified = [this](Component*) { SheetModified(); };
    directX_->OnzmDXChangeDevice = [this] { DeviceChanged(); };
    asio_->OnzmDXChangeDevice = [this] { DeviceChanged(); };
    // Activation and deactivation both call BridgeActivated, which must read the bridge's state
    // itself.
    vst_->zmDXOnPlugActivate = [this](Component*) { BridgeActivated(); };
    vst_->zmDXOnPlugDeactivate = [this](Component*) { BridgeActivated(); };
    vst_->zmDXOnMidi = [this](Component*, std::uint32_t event) { BridgeMidiReceived(event); };
    grafikFileTimer_->SetOnzmDXTimer([this](Component*) { TimerTick(); });

    // Open writes the blocks too, only so that a failed load can put them back as they were.
    for (TzmWStreamList* list : { static_cast<TzmWStreamList*>(save_),
             static_cast<TzmWStreamList*>(open_), static_cast<TzmWStreamList*>(undo_) }) {
        // Captured per list, so the block readers can tell an undo restore from a sheet load.
        const bool fromUndo = list == undo_;
        list->zmOnAddSizeBevoreComponents = [this](int& size) { AddBeforeBlockSize(size); };
        list->zmOnAddSizeAfterComponents = [this](int& size) { AddAfterBlockSize(size); };
        list->zmOnSaveBevoreComponents = [this](Stream& s) { SaveBeforeBlock(s); };
        list->zmOnSaveAfterComponents = [this](Stream& s) { SaveAfterBlock(s); };
        list->zmOnLoadBevoreComponents = [this, fromUndo](Stream& s, const std::string& ident) {
            LoadBeforeBlock(s, ident, fromUndo);
        };
        list->zmOnLoadAfterComponents = [this, fromUndo](Stream& s, const std::string& ident) {
            LoadAfterBlock(s, ident, fromUndo);
        };
    }
}

// The heartbeat is broadcast first, then the layers above get GraphicsTick on the same timer
// callback.
void TfDSP::TimerTick()
{
    // File players and the recorder listen on VolMessager: they get their heartbeat here.
    TDXMsg msg = MakeMsg("M_Timer1");
    volMessager_->Broadcast(grafikFileTimer_, TDXMsgChannel("CHANNEL1"), msg);
    GraphicsTick();
}

void TfDSP::BindDevice(bool useAsio)
{
    // The choice is stored even while the bridge takes the graph.
    usesAsio_ = useAsio;
    // A plug-in host driving the bridge takes the graph whatever the choice.
    TzmDXDSPCustom* active = vst_->GetzmDXDSPOn() ? static_cast<TzmDXDSPCustom*>(vst_)
        : useAsio                                 ? static_cast<TzmDXDSPCustom*>(asio_)
                                                  : directX_;
    // Only the active device is linked to the Grafik hub; the other two are unlinked.
    for (TzmDXDSPCustom* device : { static_cast<TzmDXDSPCustom*>(directX_),
             static_cast<TzmDXDSPCustom*>(asio_), static_cast<TzmDXDSPCustom*>(vst_) })
        device->zmDXMessagerLink().SetMessager(device == active ? grafikMessager_ : nullptr);
    BindDeviceTo(*active);
}

void TfDSP::BindDeviceTo(TzmDXDSPCustom& device)
{
    // Every TzmDXIn and every sink connector in the graph is pointed at the device; other nodes
    // are left alone.
    for (const StandardGraphNode& node : StandardGraph()) {
        Component* c = FindComponent(node.name);
        if (auto* in = As<TzmDXIn>(c))
            in->SetzmDXDSP(&device);
        else if (auto* end = As<TzmDXDSPConnecter>(c); end && end->IsSink())
            end->SetzmDXDSP(&device);
    }
    // The free notification follows the bound device, so Notification learns when it is destroyed.
    if (bound_ != &device) {
        if (bound_)
            RemoveFreeNotification(bound_);
        bound_ = &device;
        FreeNotification(bound_);
    }
}

void TfDSP::AssignOutputChannels(int first)
{
    const std::vector<std::string>& outputs = StandardOutputNames();
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // The double modulo keeps the result in 0..9 for negative sums too. For example, first 7
        // and i 5 give 12 % 10 = 2; first -3 and i 0 give -3 % 10 = -3, then (-3 + 10) % 10 = 7.
        const int channel
            = ((first + static_cast<int>(i)) % kOutputChannels + kOutputChannels) % kOutputChannels;
        Node<TzmDXOut>(outputs[i])->SetzmDXChannel(static_cast<TDXChannel>(channel));
    }
}

void TfDSP::SetChannelOffset(int offset)
{
    // The same offset returns before an undo snapshot is taken.
    if (offset == channelOffset_)
        return;
    // The snapshot is taken before the change, so an undo brings back the previous offset.
    undo_->ComponentChanging(nullptr); // the snapshot belongs to the form itself
    // Any negative offset becomes 9, so stepping down from 0 wraps to the top; 12 becomes 2 by the
    // modulo below.
    if (offset < 0)
        offset = kOutputChannels - 1;
    channelOffset_ = offset % kOutputChannels;
    AssignOutputChannels(channelOffset_);
    DeviceChanged();
}

// Sets each output meter's hold level back to 0.
void TfDSP::ResetOutputMeters()
{
    for (const std::string& name : StandardOutputMeterNames())
        Node<TzmDXAnalysePeak>(name)->SetzmDXHoldLevel(0);
}

// The result is open's load result; a throw in zmOnLoadEnd fails it.
bool TfDSP::LoadSheetFile(const std::string& path)
{
    open_->SetzmFileName(path);
    return open_->LoadFromFile(EngineLanguageIndex());
}

bool TfDSP::SaveSheetFile(const std::string& path)
{
    save_->SetzmFileName(path);
    return save_->SaveToFile(EngineLanguageIndex());
}

// When the bound device is removed, binding falls back to DirectX, or to null if DirectX itself
// went.
void TfDSP::Notification(Component* component, Operation operation)
{
    Component::Notification(component, operation);
    if (operation != Operation::Remove || component != bound_)
        return;
    bound_ = component == directX_ ? nullptr : directX_;
}

void TfDSP::AddAfterBlockSize(int&) { }
void TfDSP::AddBeforeBlockSize(int&) { }
// Without an override, whatever the block holds is skipped by moving to the stream's end.
void TfDSP::LoadAfterBlock(Stream& s, const std::string&, bool) { s.Seek(s.Size()); }
void TfDSP::LoadBeforeBlock(Stream& s, const std::string&, bool) { s.Seek(s.Size()); }
// The remaining hooks are empty here; the layers above override the ones they need.
void TfDSP::SaveAfterBlock(Stream&) { }
void TfDSP::SaveBeforeBlock(Stream&) { }
void TfDSP::UndoStateChanged(bool, bool) { }
void TfDSP::UndoGroupClosed() { }
void TfDSP::SheetModified() { }
void TfDSP::DeviceChanged() { }
void TfDSP::ComponentChanged(Component*) { }
void TfDSP::MessageSeen(Component*, const TDXMsgChannel&, TDXMsg&) { }
void TfDSP::GraphicsTick() { }
void TfDSP::BridgeActivated() { }
void TfDSP::BridgeMidiReceived(std::uint32_t) { }

} // namespace nd
