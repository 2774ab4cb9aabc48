#include "app/window/MainWindowTarget.h"

#include "app/OptionsDialogLogic.h"
#include "app/window/MainCommands.h"
#include "app/window/TfAbout.h"
#include "app/window/TfMain.h"

#include <QWidget>

namespace nd {

MainWindowTarget::MainWindowTarget(TfMain& form)
    : FormCommandTarget(form)
    , main_(form)
{
}

// As the user closes it: the window's close query asks to save first.
void MainWindowTarget::CloseWindow() { main_.Window().close(); }

void MainWindowTarget::ShowMidiDialog() { main_.ShowMidiDialog(); }

void MainWindowTarget::SelectDevice() { main_.SelectDevice(); }

void MainWindowTarget::SelectASIO() { main_.SelectASIO(); }

void MainWindowTarget::SelectDirectX() { main_.SelectDirectX(); }

void MainWindowTarget::ShowOptions(OptionsPage page)
{
    switch (page) {
    case OptionsPage::LastUsed:
        main_.ShowOptions(kOptionsOpenStored);
        break;
    case OptionsPage::PluginBridge:
        main_.ShowOptions(kOptionsOpenVst);
        break;
    case OptionsPage::Uninstall:
        main_.ShowOptions(kOptionsOpenUninstall);
        break;
    }
}

void MainWindowTarget::ShowHelp() { main_.ShowHelp(); }

void MainWindowTarget::ShowAbout() { TfAbout(&main_.Window()).exec(); }

void MainWindowTarget::OpenUsersPage() { main_.OpenUsersPage(); }

void DisableUnbuiltCommands(MainCommands& commands)
{
    // No printing support is linked.
    for (const char* name : { "aPrintSetup", "aPrint" })
        commands.SetEnabled(name, false);
    // The joystick has no driver yet.
    for (const char* name : { "aJoySetup", "aJoyEnable", "aJoyForceEnable" })
        commands.SetEnabled(name, false);
    // The curve editor is not built yet.
    commands.SetEnabled("aScale", false);
    // Nothing to animate until the 3D windows come.
    for (const char* name : { "aShowCloudAnimate", "aTangleAnimate" })
        commands.SetEnabled(name, false);
}

} // namespace nd
