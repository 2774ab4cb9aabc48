// The device set-up of the command layer: which device the graph plays on and the dialogs that set
// it up.
#include "app/TfAction.h"

#include "app/TzmNimbuloProps.h"
#include "bridge/device/TzmDXVSTBridge.h"
#include "devices/TzmDXASIO.h"
#include "engine/TzmDXDSPCustom.h"

namespace nd {

void TfAction::SelectDevice()
{
    if (Opt().zmASIO())
        SelectASIO();
    else
        SelectDirectX();
}

void TfAction::SelectASIO()
{
    if (VST().GetzmDXDSPOn())
        return;
    if (!UsesAsio())
        Stop();
    Opt().SetzmASIO(ASIO().zmDXTestDrivers(true) && !ASIO().Drivers().empty());
    BindDevice(Opt().zmASIO());
    ShowDeviceState();
    if (UsesAsio())
        DeviceDialogClosed(RunAsioDialog());
    UpdateStatusBar();
}

void TfAction::SelectDirectX()
{
    if (VST().GetzmDXDSPOn())
        return;
    if (UsesAsio()) {
        Stop();
        Opt().SetzmASIO(false);
        BindDevice(false);
    }
    ShowDeviceState();
    DeviceDialogClosed(RunDirectXDialog());
    UpdateStatusBar();
}

void TfAction::DeviceDialogClosed(bool ok)
{
    if (ok)
        SetChannelOffset(0);
    // Start and Stop also bring the window's controls in line with the device.
    if (ActiveDevice().GetzmDXDSPOn())
        Start();
    else
        Stop();
    ShowDeviceState();
}

} // namespace nd
