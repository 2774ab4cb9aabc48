// TfDSP: the engine layer of the main form. It owns the standard sound graph, the devices, the
// three message hubs, the sheet lists (Undo, Open, Save) and the graphics timer, binds the graph
// to a device, assigns the output channels, and offers the hooks the layers above implement.
// Thread: GUI; may allocate. The devices' audio threads run inside them.
#pragma once

#include "engine/Component.h"
#include "engine/Stream.h"
#include "engine/TDXMsg.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace nd {

class TzmDXASIO;
class TzmDXDSP;
class TzmDXDSPCustom;
class TzmDXMessager;
class TzmDXStreamLoad;
class TzmDXStreamSave;
class TzmDXTimer;
class TzmDXUndo;
class TzmDXVSTBridge;

class TfDSP : public Component {
public:
    // Builds the whole form: registers the engine's classes when needed, creates every node of
    // the standard graph with its wiring and settings, and binds the graph to DirectX.
    explicit TfDSP(Component* owner = nullptr);
    ~TfDSP() override;

    TzmDXDSP& DirectX() const { return *directX_; }
    TzmDXASIO& ASIO() const { return *asio_; }
    TzmDXVSTBridge& VST() const { return *vst_; }
    TzmDXMessager& VolMessager() const { return *volMessager_; }
    TzmDXMessager& GrafikMessager() const { return *grafikMessager_; }
    TzmDXMessager& SwitchMessager() const { return *switchMessager_; }
    TzmDXUndo& Undo() const { return *undo_; }
    TzmDXStreamLoad& Open() const { return *open_; }
    TzmDXStreamSave& Save() const { return *save_; }
    TzmDXTimer& GrafikFileTimer() const { return *grafikFileTimer_; }

    // A component of the form by name, as T; null when there is none of that class.
    template <class T> T* Node(std::string_view name) const { return As<T>(FindComponent(name)); }

    // Makes VST (while a plug-in host drives it), else ASIO (useAsio) or DirectX the active
    // device: its link joins GrafikMessager, the others' leave it, and the graph is bound to it.
    void BindDevice(bool useAsio);
    // The choice of the last BindDevice: ASIO, else DirectX.
    bool UsesAsio() const { return usesAsio_; }
    // Binds the graph's device ends (InL, InR, OutL, OutR, Out2 .. Out9, Null, FileOut) to
    // device, which may be any device, e.g. an offline one; hub membership stays as it is.
    void BindDeviceTo(TzmDXDSPCustom& device);
    // The device the graph was last bound to (DirectX before any binding, and again when a
    // device bound with BindDeviceTo is destroyed).
    TzmDXDSPCustom& ActiveDevice() const { return *bound_; }

    // OutL takes channel first, OutR first + 1, ... Out9 first + 9, each modulo 10.
    void AssignOutputChannels(int first);
    // Nothing when offset is the current one. Otherwise Undo takes a snapshot, a negative offset
    // becomes 9, the offset is taken modulo 10, the outputs are reassigned and DeviceChanged runs.
    void SetChannelOffset(int offset);
    int ChannelOffset() const { return channelOffset_; }
    // Clears the hold levels of the output meters.
    void ResetOutputMeters();

    // Loads a sheet through Open. A missing file is reported through the dialogs and the result
    // is false, as for data that is no sheet; damaged data, and a sheet that stops before its end
    // token (Open's zmOnLoadEnd checks that for every load), throws SheetError (StreamError when
    // the file cannot be read) and every value stays as it was.
    bool LoadSheetFile(const std::string& path);
    // Saves a sheet through Save (atomically: a failed save leaves the previous file). A failure
    // is reported through the dialogs and the result is false.
    bool SaveSheetFile(const std::string& path);

    void Notification(Component* component, Operation operation) override;

protected:
    // Hooks for the layers above; empty here. The block readers skip the block's data.
    virtual void AddAfterBlockSize(int& size);
    virtual void AddBeforeBlockSize(int& size);
    virtual void LoadAfterBlock(Stream& s, const std::string& ident, bool fromUndo);
    virtual void LoadBeforeBlock(Stream& s, const std::string& ident, bool fromUndo);
    virtual void SaveAfterBlock(Stream& s);
    virtual void SaveBeforeBlock(Stream& s);
    virtual void UndoStateChanged(bool undoEnabled, bool redoEnabled);
    virtual void UndoGroupClosed();
    virtual void SheetModified();
    virtual void DeviceChanged();
    // c is the form itself for the snapshot SetChannelOffset takes.
    virtual void ComponentChanged(Component* c);
    virtual void MessageSeen(Component* sender, const TDXMsgChannel& channel, TDXMsg& msg);
    // Every tick of GrafikFileTimer, after "M_Timer1" went out on VolMessager.
    virtual void GraphicsTick();
    // The plug-in bridge device's events: switched on or off (GUI thread), a MIDI message from
    // the host (on the bridge's command thread).
    virtual void BridgeActivated();
    virtual void BridgeMidiReceived(std::uint32_t event);

private:
    void CreateGraph();
    void CreateEngineComponents();
    void BindHooks();
    void TimerTick();

    TzmDXDSP* directX_ = nullptr;
    TzmDXASIO* asio_ = nullptr;
    TzmDXVSTBridge* vst_ = nullptr;
    TzmDXMessager* volMessager_ = nullptr;
    TzmDXMessager* grafikMessager_ = nullptr;
    TzmDXMessager* switchMessager_ = nullptr;
    TzmDXUndo* undo_ = nullptr;
    TzmDXStreamLoad* open_ = nullptr;
    TzmDXStreamSave* save_ = nullptr;
    TzmDXTimer* grafikFileTimer_ = nullptr;
    TzmDXDSPCustom* bound_ = nullptr;
    int channelOffset_ = 0;
    bool usesAsio_ = false;
};

} // namespace nd
