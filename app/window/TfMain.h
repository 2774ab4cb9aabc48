// TfMain: the top layer of the main form and the window the performer plays with: titled panels
// of level sliders and controls bound to the window's two hubs (paired with the engine's, so a
// control and a node on one name follow each other both ways), the panel buttons that run the
// program actions, the status bar, and the display hooks the layers below call.
// Thread: GUI.
#pragma once

#include "app/TfMidi.h"
#include "app/window/MainWidgets.h"

#include <memory>
#include <string>

class QPoint;
class QWidget;

namespace nd {

class MainCommands;
class MainWindowTarget;
class MainWindowWidget;
class TfBackground;
class TzmDXMessager;
struct OptionsDialogContext;
class TzmDXTrackBarCustom;

class TfMain : public TfMidi {
public:
    explicit TfMain(Component* owner = nullptr);
    ~TfMain() override;

    // The top-level window ("fMain"), built hidden.
    QWidget& Window() const;
    const MainWidgets& Widgets() const { return widgets_; }
    // The window's actions and menus; their commands run on this form.
    MainCommands& Commands() const { return *commands_; }
    TzmDXMessager& VolMessagerMain() const { return *volMessagerMain_; }
    TzmDXMessager& GrafikMessagerMain() const { return *grafikMessagerMain_; }

    // Shows the window; the first time, the program starts (start sheet, the sheet or load list
    // named by argument, graphics timer, autostart) as a program start does.
    void Show(const std::string& argument = {});
    // The close query: the sheet's and the load list's save questions; on yes the window's
    // placement goes into the options.
    bool MayClose();
    // After the window closed: the start sheet and load list are saved (a failure is reported
    // and closing goes on) and the engine stops. The options are the caller's to write.
    void Closed();

    // The vaporizer's lists: the cloud takes the choice, the controls show what it took.
    void ChooseCloudWindow(int choice);
    void ChooseFilterMode(int mode);

    // The slider the mouse last moved over: a wheel turn over it turns its wheel.
    TzmDXTrackBarCustom* WheelTarget() const { return wheelTarget_; }
    void SetWheelTarget(TzmDXTrackBarCustom* slider) { wheelTarget_ = slider; }
    // A wheel turn at a screen position: true when it went to the wheel target.
    bool RouteWheel(const QPoint& globalPosition, int delta);

    // The options dialog, modal, on the page a command asks for (kOptionsOpen...); its hooks
    // reach this form. Returns the dialog's result.
    int ShowOptions(int request);
    // The background window as the options say (made at the first use).
    void ApplyBackground();
    // Null until the first ApplyBackground.
    TfBackground* Background() const { return background_.get(); }

protected:
    void UndoStateChanged(bool undoEnabled, bool redoEnabled) override;
    void UndoGroupClosed() override;
    void DeviceChanged() override;
    void BridgeActivated() override;
    void ShowDeviceState() override;
    void UpdateStatusBar() override;
    void RefreshControls() override;
    void ApplyLayout() override;
    void ShowMorphPause(bool paused) override;
    void ShowMorphTime() override;
    void ShowMorphProgress(int percent) override;
    void UpdateCaption() override;
    void UpdateLanguageMenu() override;
    void ApplyLanguage() override;
    std::optional<std::string> ChooseSheetToOpen(const std::string& startFolder) override;
    std::optional<std::string> ChooseSheetToSave(const std::string& startFolder) override;
    bool HasDeviceDialogs() const override { return true; }
    bool RunDirectXDialog() override;
    bool RunAsioDialog() override;
    void RunMidiDialog(MidiDialogLogic& dialog) override;

private:
    void PairHubs();
    void ConnectControls();
    void ShowBridgeState();
    void ApplyInterfaceFont();
    void RestorePlacement();
    void StorePlacement();
    OptionsDialogContext OptionsContext();

    TzmDXMessager* volMessagerMain_ = nullptr;
    TzmDXMessager* grafikMessagerMain_ = nullptr;
    std::unique_ptr<MainWindowWidget> window_;
    std::unique_ptr<TfBackground> background_;
    std::unique_ptr<MainWindowTarget> commandTarget_;
    std::unique_ptr<MainCommands> commands_;
    MainWidgets widgets_;
    TzmDXTrackBarCustom* wheelTarget_ = nullptr;
    bool firstShow_ = true;
    bool closed_ = false;
};

} // namespace nd
