#include "app/window/GalleryCommand.h"

#include "app/EventLoopDispatcher.h"
#include "app/GallerySound.h"
#include "app/window/DeviceDialogPictures.h"
#include "app/window/DialogPictures.h"
#include "app/window/GalleryWindow.h"
#include "app/window/MidiDialogPictures.h"
#include "app/window/OptionsPictures.h"
#include "app/window/RunMainWindow.h"
#include "engine/QueuedGuiDispatcher.h"
#include "support/DataFolders.h"

#include <QApplication>
#include <QPixmap>
#include <QTimer>
#include <QWindow>

#include <filesystem>
#include <memory>

namespace nd {
namespace GalleryCommandFile {

    constexpr const char* kDefaultSheet = "BellShimmer.nbx";
    // The offline device is paced by this timer: short against the 50 ms graphics tick, so the
    // meters see sound that is at most this late.
    constexpr int kPaceMs = 10;
    constexpr int kStatusEveryTicks = 10;
    // Before the pictures: ticks of sound on the first page (so the sheet has started), then on
    // each page (so its meters and views have taken the sound in).
    constexpr int kFirstPictureTicks = 40;
    constexpr int kPageTicks = 12;
    constexpr int kWindowWidth = 960;
    constexpr int kWindowHeight = 640;

    // Ticks sound and window a graphics tick at a time with no clock, then draws each page, then
    // the program's small windows.
    int DrawPictures(GallerySound& sound, GalleryWindow& window, const std::string& folder,
        std::FILE* out, std::FILE* err)
    {
        int failures = 0;
        for (int page = 0; page < window.PageCount(); ++page) {
            window.ShowPage(page);
            for (int t = 0; t < (page == 0 ? kFirstPictureTicks : kPageTicks); ++t) {
                sound.Step();
                QApplication::processEvents();
            }
            window.UpdateStatus();
            for (const GalleryPicture& picture : window.Page(page).pictures)
                failures += SavePicture(*picture.widget, folder, picture.name, out, err) ? 0 : 1;
        }
        failures += DrawDeviceDialogPictures(sound.Form(), folder, out, err);
        failures += DrawDialogPictures(folder, out, err) ? 0 : 1;
        failures += DrawOptionsPictures(folder, out, err);
        return failures == 0 ? 0 : 1;
    }

} // namespace GalleryCommandFile

using namespace GalleryCommandFile;

bool SavePicture(QWidget& widget, const std::string& folder, const std::string& name,
    std::FILE* out, std::FILE* err)
{
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    const std::string path = (std::filesystem::path(folder) / (name + ".png")).string();
    if (!widget.grab().save(QString::fromStdString(path), "PNG")) {
        std::fprintf(err, "nimbulodovo: cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(out, "nimbulodovo: drew %s\n", path.c_str());
    return true;
}

std::string GalleryDefaultSheet() { return (ProgramFolder() / "sheets" / kDefaultSheet).string(); }

bool GalleryHasDisplay()
{
    for (const char* name : { "DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM" })
        if (!qEnvironmentVariableIsEmpty(name))
            return true;
    return false;
}

int RunGalleryCommand(const GalleryOptions& options, std::FILE* out, std::FILE* err)
{
    const bool pictures = !options.screenshotsFolder.empty();
    // Pictures are drawn offscreen; a window needs somewhere to show.
    if (pictures && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    if (!GalleryHasDisplay()) {
        std::fputs("nimbulodovo: --gallery needs a display, and there is none: neither DISPLAY "
                   "nor WAYLAND_DISPLAY is set (run it under xvfb-run, or draw the pictures "
                   "with --screenshots DIR)\n",
            err);
        return 1;
    }
    int argc = 1;
    char name[] = "nimbulodovo";
    char* argv[] = { name, nullptr };
    QApplication app(argc, argv);

    // The graphics timer's ticks and the devices' reports run in the event loop.
    EventLoopDispatcher dispatcher;
    const ScopedGuiDispatcher useDispatcher(&dispatcher);
    GallerySoundRequest request;
    request.sheetFile = options.sheetFile.empty() ? GalleryDefaultSheet() : options.sheetFile;
    request.trySoundCard = !pictures;
    std::unique_ptr<GallerySound> sound = GallerySound::Start(request, err);
    if (!sound)
        return 1;
    auto gallery = std::make_unique<GalleryWindow>(*sound);
    GalleryWindow& window = *gallery;
    window.resize(kWindowWidth, kWindowHeight);
    window.show();
    std::fprintf(out, "nimbulodovo: gallery of %d pages, playing %s\n", window.PageCount(),
        sound->Description().c_str());
    std::fflush(out);
    if (pictures) {
        const int status = DrawPictures(*sound, window, options.screenshotsFolder, out, err);
        // The program holds one form at a time: the gallery's goes before the main window's,
        // and that before the dialogs'.
        gallery.reset();
        sound.reset();
        const bool mainDrawn
            = DrawMainWindowPicture(options.screenshotsFolder, request.sheetFile, out, err);
        const int dialogFailures = DrawMidiDialogPictures(options.screenshotsFolder, out, err);
        return mainDrawn && dialogFailures == 0 ? status : 1;
    }

    bool shownSaid = false;
    sound->OnTick = [&] {
        if (!shownSaid && window.windowHandle() && window.windowHandle()->isExposed()) {
            std::fputs("nimbulodovo: the gallery window is showing\n", out);
            std::fflush(out);
            shownSaid = true;
        }
        if (sound->Ticks() % kStatusEveryTicks == 0)
            window.UpdateStatus();
    };
    QTimer pace;
    pace.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pace, &QTimer::timeout, [&sound] { sound->CatchUp(); });
    if (!sound->OnSoundCard())
        pace.start(kPaceMs);
    if (options.quitAfterSeconds > 0.0)
        QTimer::singleShot(static_cast<int>(options.quitAfterSeconds * 1000.0), &app,
            [] { QApplication::quit(); });
    sound->StartTicks();
    QApplication::exec();
    pace.stop();
    sound->OnTick = nullptr;
    std::fprintf(out,
        "nimbulodovo: the gallery closed after %.1f s of sound and %lld graphics "
        "ticks; %s\n",
        sound->PlayedSeconds(), static_cast<long long>(sound->Ticks()),
        sound->Peak().Text().c_str());
    return 0;
}

} // namespace nd
