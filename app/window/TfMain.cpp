/*
 * Builds the main window on top of TfMidi's logic. The constructor pairs two window hubs with the
 * engine's hubs, builds panels, sliders, controls, menus and buttons into widgets_, wires the
 * commands, then syncs every display from engine state. Most overridden hooks call the TfMidi
 * version first, then mirror its result into widgets and commands. Show runs the first-start
 * sequence only once: bind the device, restore placement, apply the layout, show, start, then the
 * background. The window's close query and close callbacks lead to MayClose and Closed.
 */
#include "app/window/TfMain.h"

#include "app/ActionTable.h"
#include "app/CloudChoices.h"
#include "app/LoadListController.h"
#include "app/MainDeviceDisplay.h"
#include "app/MainStatusTexts.h"
#include "app/TzmNimbuloProps.h"
#include "app/window/MainBuilders.h"
#include "app/window/MainCommands.h"
#include "app/window/MainStatusBar.h"
#include "app/window/MainWindowTarget.h"
#include "app/window/MainWindowWidget.h"
#include "app/window/QtTranslatableNode.h"
#include "app/window/TfBackground.h"
#include "app/window/TfMidiDlg.h"
#include "app/window/WindowLayouts.h"
#include "bridge/device/TzmDXVSTBridge.h"
#include "engine/TzmDXMessager.h"
#include "engine/TzmDXOut.h"
#include "engine/TzmDXStreamSave.h"
#include "engine/TzmDXUndo.h"
#include "granular/TzmDXTransCloud.h"
#include "nodes/TzmDXAnalyseMorph.h"
#include "nodes/TzmDXTransVol.h"
#include "support/Dialogs.h"
#include "support/LanguageTables.h"
#include "visual/ControlFont.h"
#include "visual/TzmDXTrackBarCombo.h"
#include "visual/TzmDXTrackBarDouble.h"
#include "visual/TzmDXTrackFieldDouble.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QSignalBlocker>
#include <QSpinBox>

#include <algorithm>
#include <cmath>

namespace nd {
namespace TfMainFile {

    constexpr const char* kSheetFilter = "Nimbulo (*.nbx)|*.nbx|All Files (*.*)|*.*";
    // The interface scale follows the screen width against this designed width.
    constexpr double kDesignedScreenWidth = 800.0;
    constexpr int kFullScale = 100;
    // DeviceChanged pairs entry i of this list with widgets_.outputs[i], so both must hold
    // kOutputSliders entries in the same order.
    constexpr const char* kOutputNodes[kOutputSliders]
        = { "OutL", "OutR", "Out2", "Out3", "Out4", "Out5", "Out6", "Out7", "Out8", "Out9" };

    // Light text and sunken panels on the striped background.
    constexpr const char* kStyle = "QGroupBox { color: #d8d8e8; border: 1px solid #6a6a84; "
                                   "border-radius: 3px; margin-top: 6px; }"
                                   "QGroupBox::title { subcontrol-origin: margin; left: 6px; "
                                   "padding: 0 2px; }"
                                   "QLabel { color: #d8d8e8; }"
                                   "QPushButton:flat { border: none; padding: 0px; "
                                   "text-align: left; color: #d8d8e8; }";

    QPalette WindowPalette()
    {
        QPalette p;
        p.setColor(QPalette::Window, QColor(51, 51, 66));
        p.setColor(QPalette::WindowText, QColor(216, 216, 232));
        p.setColor(QPalette::Button, QColor(72, 72, 92));
        p.setColor(QPalette::ButtonText, QColor(235, 235, 245));
        p.setColor(QPalette::Base, QColor(28, 28, 38));
        p.setColor(QPalette::Text, QColor(235, 235, 245));
        p.setColor(QPalette::Highlight, QColor(96, 128, 200));
        return p;
    }

    // Signals are blocked while the state is set, so mirroring engine state into a checkable
    // button does not fire its command again. A null button is one the layout did not build, and
    // is ignored.
    void SetChecked(QAbstractButton* button, bool on)
    {
        if (!button)
            return;
        const QSignalBlocker quiet(button);
        button->setChecked(on);
    }

    void SetEnabled(QAbstractButton* button, bool on)
    {
        if (button)
            button->setEnabled(on);
    }

} // namespace TfMainFile

using namespace TfMainFile;

TfMain::TfMain(Component* owner)
    : TfMidi(owner)
{
    volMessagerMain_ = new TzmDXMessager(this);
    volMessagerMain_->SetName("VolMessagerMain");
    grafikMessagerMain_ = new TzmDXMessager(this);
    grafikMessagerMain_->SetName("GrafikMessagerMain");
    PairHubs();

    window_ = std::make_unique<MainWindowWidget>();
    window_->setPalette(WindowPalette());
    window_->setStyleSheet(QString::fromUtf8(kStyle));
    window_->resize(kMainClientWidth, kMainClientHeight);
    BuildMainPanels(*window_, widgets_);
    BuildLevelSliders(*this, widgets_);
    BuildMainControls(*this, widgets_);
    commandTarget_ = std::make_unique<MainWindowTarget>(*this);
    // BuildPanelMenus and BuildPanelButtons take *commands_, so the commands must exist before
    // they run. ConnectControls comes after all widgets are built.
    commands_ = std::make_unique<MainCommands>(*commandTarget_, *window_);
    DisableUnbuiltCommands(*commands_);
    commands_->InstallShortcutHandler();
    BuildPanelMenus(*commands_, widgets_);
    BuildPanelButtons(*this, *commands_, widgets_);
    ConnectControls();
    ApplyInterfaceFont();
    // Nothing to undo or redo before the first change.
    commands_->ShowUndoState(Undo().zmUndoAvail() > 0, false);
    UpdateLanguageMenu();
    UpdateCaption();
    DeviceChanged();
    ShowDeviceState();
    UpdateStatusBar();
    RefreshControls();
}

TfMain::~TfMain()
{
    // No key reaches the commands while the window goes; the controls leave the window's hubs
    // while those still stand.
    commands_.reset();
    window_.reset();
}

QWidget& TfMain::Window() const { return *window_; }

void TfMain::PairHubs()
{
    // Each window hub is a member of its engine hub and the other way round: a message sent on
    // one side reaches the members of both, and neither hub sends it back where it came from.
    volMessagerMain_->zmDXMessagerLink().SetMessager(&VolMessager());
    VolMessager().zmDXMessagerLink().SetMessager(volMessagerMain_);
    grafikMessagerMain_->zmDXMessagerLink().SetMessager(&GrafikMessager());
    GrafikMessager().zmDXMessagerLink().SetMessager(grafikMessagerMain_);
}

void TfMain::ConnectControls()
{
    window_->onCloseQuery = [this] { return MayClose(); };
    window_->onClosed = [this] { Closed(); };
    window_->onHover = [this](TzmDXTrackBarCustom* slider) { SetWheelTarget(slider); };
    window_->onWheel
        = [this](const QPoint& position, int delta) { return RouteWheel(position, delta); };
    window_->WatchSliders();
}

void TfMain::ChooseCloudWindow(int choice)
{
    SetCloudWindow(*this, choice);
    RefreshControls();
}

void TfMain::ChooseFilterMode(int mode)
{
    SetFilterMode(*this, mode);
    RefreshControls();
}

bool TfMain::RouteWheel(const QPoint& globalPosition, int delta)
{
    // The wheel goes to the slider last hovered, as set through onHover. It acts only while that
    // slider is visible and the pointer is still inside its on-screen rectangle. Returning false
    // lets the event follow its normal path.
    TzmDXTrackBarCustom* slider = wheelTarget_;
    if (!slider || !slider->isVisible())
        return false;
    const QRect onScreen(slider->mapToGlobal(QPoint(0, 0)), slider->size());
    if (!onScreen.contains(globalPosition))
        return false;
    if (QWidget* focused = window_->focusWidget())
        focused->clearFocus();
    // Each event moves exactly one step in the wheel's direction, whatever the delta: 120 and 240
    // both give +1.0.
    slider->WheelStep(delta > 0 ? 1.0 : -1.0);
    return true;
}

// ---- start and close ----

void TfMain::Show(const std::string& argument)
{
    // After the first start, Show only shows the window again.
    if (!firstShow_) {
        window_->show();
        return;
    }
    // The device the user chose last time plays; it is bound before the start may autostart it.
    // (A first start's fresh options choose the sound card.)
    BindDevice(Opt().zmASIO());
    // This must precede ApplyLayout, because it may recompute the interface scale that ApplyLayout
    // reads.
    RestorePlacement();
    ApplyLayout();
    if (Opt().zmMaximised())
        window_->showMaximized();
    else
        window_->show();
    FirstShow(argument);
    ApplyBackground();
    firstShow_ = false;
}

void TfMain::RestorePlacement()
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    const int width = screen ? screen->geometry().width() : kMainClientWidth;
    TzmNimbuloProps& opt = Opt();
    // A changed screen width drops the stored geometry and recomputes the scale. For example,
    // width 640 gives round(640 / 800 × 100) = 80, while any width of 800 or more is capped at
    // 100.
    if (width != opt.zmInterfaceOldScreenWidth()) {
        opt.SetzmInterfaceScale(std::min(
            static_cast<int>(std::lround(width / kDesignedScreenWidth * kFullScale)), kFullScale));
        opt.SetzmInterfaceOldScreenWidth(width);
        return;
    }
    // A stored width or height of zero means there is no saved geometry, so the window keeps its
    // built size.
    if (opt.zmInterfaceWidth() > 0 && opt.zmInterfaceHeight() > 0)
        window_->setGeometry(opt.zmInterfaceLeft(), opt.zmInterfaceTop(), opt.zmInterfaceWidth(),
            opt.zmInterfaceHeight());
}

void TfMain::StorePlacement()
{
    TzmNimbuloProps& opt = Opt();
    opt.SetzmMaximised(window_->isMaximized());
    // normalGeometry is the unmaximised rectangle, so closing while maximised still stores the
    // restorable size. geometry stands in when normalGeometry is invalid.
    const QRect r
        = window_->normalGeometry().isValid() ? window_->normalGeometry() : window_->geometry();
    opt.SetzmInterfaceLeft(r.left());
    opt.SetzmInterfaceTop(r.top());
    opt.SetzmInterfaceWidth(r.width());
    opt.SetzmInterfaceHeight(r.height());
}

bool TfMain::MayClose()
{
    // Either the sheet or the load list can cancel closing. Placement is stored only when the
    // close goes ahead.
    if (!QuerySave() || !LoadListMayClose())
        return false;
    StorePlacement();
    return true;
}

void TfMain::Closed()
{
    // closed_ makes a second close notification a no-op, so the saves and the start/stop action
    // run once.
    if (closed_)
        return;
    closed_ = true;
    // Each step reports its own failure; closing goes on whatever happened.
    SaveStartSheet();
    ListControl().SaveAtExit();
    ExecuteAction(kActionStartStop, 0.0, this);
}

std::optional<std::string> TfMain::ChooseSheetToOpen(const std::string& startFolder)
{
    return CurrentDialogs().ChooseFile(
        "Open Nimbulo Sheet", startFolder, kSheetFilter, false, EngineLanguageIndex());
}

std::optional<std::string> TfMain::ChooseSheetToSave(const std::string& startFolder)
{
    return CurrentDialogs().ChooseFile(
        "Save Nimbulo Sheet", startFolder, kSheetFilter, true, EngineLanguageIndex());
}

// ---- hooks ----

void TfMain::UndoStateChanged(bool undoEnabled, bool redoEnabled)
{
    TfMidi::UndoStateChanged(undoEnabled, redoEnabled);
    // The null check covers calls made before the commands are built and after the destructor
    // resets them.
    if (commands_)
        commands_->ShowUndoState(undoEnabled, redoEnabled);
    UpdateStatusBar();
}

void TfMain::UndoGroupClosed()
{
    TfMidi::UndoGroupClosed();
    // The next change of these starts a new undo group.
    if (widgets_.field)
        widgets_.field->SetzmDXHasChanged(false);
    if (widgets_.trigger)
        widgets_.trigger->SetzmDXHasChanged(false);
    for (TzmDXTrackBarDouble* time : widgets_.envelopeTimes)
        if (time)
            time->SetzmDXHasChanged(false);
    if (widgets_.birthTime)
        widgets_.birthTime->SetzmDXHasChanged(false);
}

void TfMain::DeviceChanged()
{
    TfMidi::DeviceChanged();
    if (!window_)
        return; // the lower layers bind the device before the window stands
    const DeviceDisplay d = ComputeDeviceDisplay(DeviceFactsOf(*this, Opt().zmASIO()));
    if (widgets_.inL) {
        widgets_.inL->setEnabled(d.leftInput);
        widgets_.inL->SetCaption(d.leftInputCaption);
    }
    if (widgets_.inR) {
        widgets_.inR->setEnabled(d.rightInput);
        widgets_.inR->SetCaption(d.rightInputCaption);
    }
    // The trigger depends on the left input only.
    if (widgets_.trigger)
        widgets_.trigger->setEnabled(d.leftInput);
    if (widgets_.triggerLabel)
        widgets_.triggerLabel->setEnabled(d.leftInput);
    SetEnabled(widgets_.Button("Link"), d.link);
    for (int i = 0; i < kOutputSliders; ++i) {
        const std::string& caption = d.outputCaptions[static_cast<std::size_t>(i)];
        // Each caption goes to both the slider and the output node's link. A slider this layout
        // did not build, or a node the sheet lacks, is skipped.
        if (TzmDXTrackBarCombo* slider = widgets_.outputs[static_cast<std::size_t>(i)])
            slider->SetCaption(caption);
        if (auto* out = Node<TzmDXOut>(kOutputNodes[i]))
            out->zmDXTangleLink().SetCaption(caption);
    }
    ResetOutputMeters();
}

void TfMain::BridgeActivated()
{
    TfMidi::BridgeActivated();
    ShowBridgeState();
}

void TfMain::ShowBridgeState()
{
    const bool bridge = VST().GetzmDXDSPOn();
    // While the bridge runs, the Start and Stop buttons give way to the bridge icon and the
    // instance label. The label shows the translated prefix followed by the instance number.
    for (const char* name : { "aStart", "aStop" })
        if (QAbstractButton* b = widgets_.Button(name))
            b->setVisible(!bridge);
    widgets_.bridgeIcon->setVisible(bridge);
    widgets_.instanceLabel->setText(QString::fromStdString(
        LangText("nbl_VSTinstance") + std::to_string(VST().zmDXPlugInstance())));
    widgets_.instanceLabel->setVisible(bridge);
    commands_->ShowBridgeState(bridge);
    // The device displays are refreshed because a running bridge changes what they show.
    DeviceChanged();
    ShowDeviceState();
}

void TfMain::ShowDeviceState()
{
    TfMidi::ShowDeviceState();
    const bool bridge = VST().GetzmDXDSPOn();
    const bool running = ActiveDevice().GetzmDXDSPOn();
    if (!commands_)
        return;
    commands_->ShowDeviceState(running, Opt().zmASIO());
    // With the bridge on, its state is applied after the device's, so the bridge state is what the
    // commands show last.
    if (bridge)
        commands_->ShowBridgeState(true);
    SetChecked(widgets_.Button("aStart"), running);
    SetChecked(widgets_.Button("aStop"), !running);
}

void TfMain::UpdateStatusBar()
{
    if (!widgets_.statusBar)
        return;
    StatusFacts facts;
    facts.bridgeRuns = VST().GetzmDXDSPOn();
    facts.deviceRuns = ActiveDevice().GetzmDXDSPOn();
    // The sheet counts as modified when either the sheet or the load list has unsaved changes.
    facts.modified = Save().zmModified() || ListControl().List().Modified();
    facts.undoLevel = Undo().zmUndoAvail();
    facts.autoSave = ListControl().AutoSave();
    widgets_.statusBar->SetTexts(StatusBarTexts(facts));
}

void TfMain::RefreshControls()
{
    TfMidi::RefreshControls();
    const auto* cloud = Node<TzmDXTransCloud>("Cloud");
    if (!cloud || !widgets_.generators)
        return;
    {
        // The blockers keep these writes from being taken as user edits that would send the values
        // back to the cloud.
        const QSignalBlocker quiet(widgets_.generators);
        widgets_.generators->setValue(cloud->zmDXGenerators());
    }
    commands_->SetChecked("aCloudAutoUpDate", cloud->zmDXUpDateAuto());
    {
        const QSignalBlocker quiet(widgets_.windowType);
        // A cloud with a file name selects the from-file entry. Otherwise the entry index is the
        // window type's enum value.
        widgets_.windowType->setCurrentIndex(cloud->zmDXFilename().empty()
                ? static_cast<int>(cloud->zmDXWindowType())
                : kCloudWindowFromFile);
    }
    {
        const QSignalBlocker quiet(widgets_.filterMode);
        widgets_.filterMode->setCurrentIndex(static_cast<int>(cloud->zmDXIIRMode()));
    }
    if (const auto* inL = Node<TzmDXTransVol>("VolInL"))
        SetChecked(widgets_.Button("Link"), inL->zmDXGroup() > 0);
    widgets_.field->SetzmDXThumbOn(cloud->zmDXIsManualEnabled());
}

void TfMain::ApplyInterfaceFont()
{
    const std::string& name = Opt().zmInterfaceFontName();
    // The designed bitmap faces are not on Linux; the control font stands in for them.
    const bool designed = name.empty() || name == "Small Fonts" || name == "Arial";
    QFont font(designed ? QString::fromUtf8(kControlFontFamily) : QString::fromStdString(name));
    // The point size comes from the interface scale, with a minimum of 1.
    font.setPointSize(std::max(1, InterfaceFontPoints(Opt().zmInterfaceScale())));
    window_->setFont(font);
}

void TfMain::ApplyLayout()
{
    TfMidi::ApplyLayout();
    commands_->ShowNewbieMode(NewbieMode());
    // The window is hidden during the rearrangement only when it is already showing after the
    // first start. The first Show applies the layout before the window appears.
    const bool hide = !firstShow_ && window_->isVisible();
    if (hide)
        window_->hide();
    window_->SetShowHints(Opt().zmInterfaceShowHint());
    ApplyInterfaceFont();
    TzmWPoser poser(ProgramLayoutResources());
    poser.SetzmResourceUse(true);
    poser.SetzmResourceName(std::string(NewbieMode() ? kBeginnerLayout : kExpertLayout));
    poser.SetzmScaleFakt(Opt().zmInterfaceScale());
    poser.SetzmScaleDiv(kFullScale);
    ApplyWindowLayout(*window_, poser);
    // The window fits the panels: its largest size ends at the status panel.
    const QGroupBox* status = widgets_.panels.at("gpStatus");
    // The maximum size is lifted first, since the previous layout pinned it. Otherwise a larger
    // layout's resize would be clamped to the old size.
    window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    window_->resize(status->x() + status->width(), status->y() + status->height());
    // Pinning the maximum to the fitted size keeps the window from growing past its panels.
    window_->setMaximumSize(window_->size());
    if (hide)
        window_->show();
    ShowBridgeState();
}

void TfMain::ShowMorphPause(bool paused) { SetChecked(widgets_.Button("aMorphPause"), paused); }

void TfMain::ShowMorphTime()
{
    if (widgets_.morph) {
        // MutedSend silences the slider's link while its value is set, so the morph time shown is
        // not sent out again as a change.
        const MutedSend quiet(widgets_.morph->zmDXMessagerLink());
        widgets_.morph->SetzmDXValueDouble(MorphTime());
    }
    if (widgets_.morphTime) {
        const QSignalBlocker quiet(widgets_.morphTime);
        widgets_.morphTime->setValue(MorphTime());
    }
}

void TfMain::ShowMorphProgress(int percent)
{
    QProgressBar* bar = widgets_.morphProgress;
    const auto* morph = Node<TzmDXAnalyseMorph>("Morph");
    if (!bar || !morph)
        return;
    // The bar follows percent, clamped to 0–100, only while a morph runs. Otherwise it is reset to
    // 0 once, and left alone after that.
    if (morph->zmDXMorphStart())
        bar->setValue(std::clamp(percent, 0, 100));
    else if (bar->value() > 0)
        bar->setValue(0);
}

void TfMain::UpdateCaption()
{
    if (!window_)
        return;
    window_->setWindowTitle(QString::fromStdString(MainWindowTitle(Save().zmFileName())));
}

void TfMain::UpdateLanguageMenu()
{
    TfMidi::UpdateLanguageMenu();
    if (commands_)
        commands_->ShowLanguage(Language());
}

void TfMain::RunMidiDialog(MidiDialogLogic& dialog) { RunMidiDialogWindow(dialog, window_.get()); }

void TfMain::ApplyLanguage()
{
    TfMidi::ApplyLanguage();
    // TfMidi's part runs first; then the window's widgets are translated into the chosen language
    // by object name.
    TranslateWindow(*window_, Language());
}

} // namespace nd
