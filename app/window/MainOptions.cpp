// The main window's options: the dialog's hooks on this form, and the background window.
#include "app/ActionTable.h"
#include "app/OptionsStore.h"
#include "app/ProgramIdentity.h"
#include "app/Uninstaller.h"
#include "app/window/DesktopWallpaper.h"
#include "app/window/LameSetupDialog.h"
#include "app/window/TfBackground.h"
#include "app/window/TfMain.h"
#include "app/window/TfOptions.h"
#include "app/window/TfSplash.h"
#include "bridge/device/TzmDXVSTBridge.h"
#include "soundfiles/TzmDXTransFileOut.h"

#include <QCoreApplication>

namespace nd {

OptionsDialogContext TfMain::OptionsContext()
{
    OptionsDialogContext context;
    OptionsDialogHooks& h = context.hooks;
    // The joystick and limiter set-ups join as their dialogs come.
    h.selectDirectX = [this] { SelectDirectX(); };
    h.selectAsio = [this] { SelectASIO(); };
    h.midiSetup = [this] { ShowMidiDialog(); };
    if (auto* fileOut = Node<TzmDXTransFileOut>("FileOut"))
        h.lameSetup = [this, fileOut] { LameSetupDialog(*fileOut, &Window()).Execute(); };
    h.outputGlideChanged = [this] { SetMorphTime(MorphTime()); };
    h.loadOptionsChanged = [this] { SetCurrentLoadOptions(CurrentLoadOptions()); };
    h.applyBackground = [this] { ApplyBackground(); };
    h.applyLayout = [this] { ApplyLayout(); };
    h.setDesktopWallpaper = DesktopWallpaperCommand(Language());
    h.stopEngine = [this] { ExecuteAction(kActionStartStop, 0.0, this); };
    // Ends at once: no save questions while the uninstaller runs.
    h.quitApplication = [] { QCoreApplication::quit(); };
    context.bridgeRunning = VST().GetzmDXDSPOn();
    OptionsStore store;
    context.uninstaller = RegisteredUninstaller(store);
    context.language = Language();
    return context;
}

int TfMain::ShowOptions(int request)
{
    return nd::ShowOptions(Opt(), OptionsContext(), request, &Window());
}

void TfMain::ApplyBackground()
{
    if (!background_) {
        background_ = std::make_unique<TfBackground>();
        background_->SetTitle(std::string(kProgramTitle), TfSplash::VersionLine().toStdString());
    }
    // The X/Y fields' picture joins when the field panel takes one.
    nd::ApplyBackground(Opt(), *background_, &Window(), nullptr);
}

} // namespace nd
