#include "app/window/MainWindowTarget.h"

#include "app/window/MainCommands.h"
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

void DisableUnbuiltCommands(MainCommands& commands)
{
    // No printing support is linked.
    for (const char* name : { "aPrintSetup", "aPrint" })
        commands.SetEnabled(name, false);
    // The options, help and about dialogs are wired by their own windows.
    for (const char* name :
        { "aOptions", "aVSTSetup", "aUnInstall", "aHelp", "aAbout", "aMeetUsers" })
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
