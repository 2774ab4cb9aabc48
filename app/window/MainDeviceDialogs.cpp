// The main window's sound device set-up: the ALSA and JACK dialogs the device selection shows.
#include "app/window/AsioSetupDialog.h"
#include "app/window/DXSetupDialog.h"
#include "app/window/TfMain.h"

namespace nd {

bool TfMain::RunDirectXDialog() { return DXSetupDialog(DirectX(), &Window()).Execute(); }

bool TfMain::RunAsioDialog() { return AsioSetupDialog(ASIO(), &Window()).Execute(); }

} // namespace nd
