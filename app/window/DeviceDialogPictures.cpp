/*
 * Draws each device set-up dialog for the screenshots and counts the pictures that could not be
 * saved. Each dialog lives in its own block, so it is gone before the next one is made. The ALSA
 * dialog is drawn once per tab. The JACK info window is drawn only when the default server runs,
 * and the MP3 dialog only when the form has a "FileOut" recorder.
 */
#include "app/window/DeviceDialogPictures.h"

#include "app/TfAction.h"
#include "app/window/AsioSetupDialog.h"
#include "app/window/DXSetupDialog.h"
#include "app/window/GalleryCommand.h"
#include "app/window/LameSetupDialog.h"
#include "devices/TzmDXASIO.h"
#include "devices/TzmDXDSP.h"
#include "platform/jack/JackServerList.h"
#include "soundfiles/TzmDXTransFileOut.h"

#include <QTabWidget>

namespace nd {
namespace DeviceDialogPicturesFile {

    int Draw(QWidget& dialog, const std::string& folder, const std::string& name, std::FILE* out,
        std::FILE* err)
    {
        // Resizing to fit first makes each picture match the content of the page currently shown.
        dialog.adjustSize();
        return SavePicture(dialog, folder, name, out, err) ? 0 : 1;
    }

    // True only when listing succeeds, yields at least one server and the first one runs.
    bool DefaultJackServerAnswers(const std::string& clientName)
    {
        std::vector<JackServerPorts> servers;
        return ListJackServers({}, clientName, servers) && !servers.empty()
            && servers.front().running;
    }

} // namespace DeviceDialogPicturesFile

using namespace DeviceDialogPicturesFile;

int DrawDeviceDialogPictures(
    TfAction& form, const std::string& folder, std::FILE* out, std::FILE* err)
{
    int failures = 0;
    {
        DXSetupDialog alsa(form.DirectX());
        auto* pages = alsa.findChild<QTabWidget*>("pcPages");
        // One name per tab, in tab order, for the three tabs the dialog builds.
        const char* names[]
            = { "dialog-alsa-outputs", "dialog-alsa-inputs", "dialog-alsa-processing" };
        for (int page = 0; pages && page < pages->count(); ++page) {
            pages->setCurrentIndex(page);
            failures += Draw(alsa, folder, names[page], out, err);
        }
    }
    {
        AsioSetupDialog jack(form.ASIO());
        failures += Draw(jack, folder, "dialog-jack", out, err);
    }
    TAsioDriverInfo info;
    // Asking a server that is not there would report it in a message box.
    if (DefaultJackServerAnswers(form.ASIO().ClientName()) && form.ASIO().zmDXDriverInfo(0, info)) {
        AsioInfoDialog jackInfo(info);
        failures += Draw(jackInfo, folder, "dialog-jack-info", out, err);
    } else {
        // A missing server is only reported on out and is not counted as a failure.
        std::fprintf(out, "nimbulodovo: no JACK server answers: no picture of its info window\n");
    }
    if (auto* recorder = form.Node<TzmDXTransFileOut>("FileOut")) {
        LameSetupDialog mp3(*recorder);
        failures += Draw(mp3, folder, "dialog-mp3", out, err);
    }
    return failures;
}

} // namespace nd
