#include "app/window/RunMainWindow.h"

#include "app/EventLoopDispatcher.h"
#include "app/OptionsStore.h"
#include "app/StopSignals.h"
#include "app/TzmNimbuloProps.h"
#include "app/window/FirstPaintReport.h"
#include "app/window/GalleryCommand.h"
#include "app/window/TfMain.h"
#include "app/window/TfSplash.h"
#include "app/window/WidgetDialogs.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/TzmDXMessager.h"
#include "support/ScopeExit.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <memory>

namespace nd {

bool HasWindowSystem()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

namespace RunMainWindowFile {

    // How often the loop looks whether the window shows and whether a signal asked to close.
    constexpr int kWatchMs = 100;

} // namespace RunMainWindowFile

using namespace RunMainWindowFile;

int RunMainWindow(const std::string& argument, std::FILE* out, std::FILE* err)
{
    int argc = 1;
    char name[] = "nimbulodovo";
    char* argv[] = { name, nullptr };
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nimbulo-Dovo!"));
    // The graphics timer's ticks and the devices' reports run in the event loop.
    EventLoopDispatcher dispatcher;
    const ScopedGuiDispatcher useDispatcher(&dispatcher);
    // SIGINT and SIGTERM close the window as its close button does.
    const StopSignals stopSignals;
    // The splash stands while the graph and the window are built; it goes once the window shows,
    // however the start goes.
    auto splash = std::make_unique<TfSplash>();
    splash->ShowNow();
    WidgetDialogs dialogs;
    SetDialogs(&dialogs);
    const ScopeExit quietDialogs([] { SetDialogs(nullptr); });
    TfMain form;
    OptionsStore options;
    options.Read(form.Opt(), err);
    FirstPaintReport firstPaint(form.Window(), out);
    form.Show(argument);
    splash.reset();
    bool shownSaid = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, &watch, [&] {
        QWidget& window = form.Window();
        if (!shownSaid && window.windowHandle() && window.windowHandle()->isExposed()) {
            std::fputs("nimbulodovo: the window is showing\n", out);
            std::fflush(out);
            shownSaid = true;
        }
        if (stopSignals.Requested() && window.isVisible())
            window.close();
    });
    watch.start(kWatchMs);
    const int status = QApplication::exec();
    if (!options.Write(form.Opt()))
        std::fprintf(err, "nimbulodovo: the options were not saved to %s: %s\n",
            options.FileName().c_str(), options.LastError().c_str());
    return status;
}

bool DrawMainWindowPicture(
    const std::string& folder, const std::string& sheetFile, std::FILE* out, std::FILE* err)
{
    TfMain form;
    if (!sheetFile.empty())
        form.LoadSheet(sheetFile);
    // The controls take what the nodes told them on the graphics ticks.
    for (int tick = 0; tick < 2; ++tick)
        for (TzmDXMessager* hub : { &form.VolMessager(), &form.GrafikMessager() }) {
            TDXMsg timer = MakeMsg("M_Timer1");
            hub->Broadcast(nullptr, "ALL", timer);
        }
    QWidget& window = form.Window();
    window.show();
    QApplication::processEvents();
    if (!SavePicture(window, folder, "main", out, err))
        return false;
    form.SetNewbieMode(true); // the beginner's layout
    QApplication::processEvents();
    return SavePicture(window, folder, "main-beginner", out, err);
}

} // namespace nd
