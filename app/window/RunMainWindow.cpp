#include "app/window/RunMainWindow.h"

#include "app/EventLoopDispatcher.h"
#include "app/OptionsStore.h"
#include "app/TzmNimbuloProps.h"
#include "app/window/TfMain.h"
#include "engine/QueuedGuiDispatcher.h"
#include "engine/TzmDXMessager.h"

#include <QApplication>
#include <QWidget>

#include <filesystem>

namespace nd {

bool HasWindowSystem()
{
    return !qEnvironmentVariableIsEmpty("DISPLAY")
        || !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

int RunMainWindow(const std::string& argument, std::FILE* err)
{
    int argc = 1;
    char name[] = "nimbulodovo";
    char* argv[] = { name, nullptr };
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Nimbulo-Dovo!"));
    // The graphics timer's ticks and the devices' reports run in the event loop.
    EventLoopDispatcher dispatcher;
    const ScopedGuiDispatcher useDispatcher(&dispatcher);
    TfMain form;
    OptionsStore().Read(form.Opt(), err);
    form.Show(argument);
    return QApplication::exec();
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
    const std::string path = (std::filesystem::path(folder) / "main.png").string();
    if (!window.grab().save(QString::fromStdString(path), "PNG")) {
        std::fprintf(err, "nimbulodovo: cannot write %s\n", path.c_str());
        return false;
    }
    std::fprintf(out, "nimbulodovo: drew %s\n", path.c_str());
    return true;
}

} // namespace nd
