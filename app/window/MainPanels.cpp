// The main window's titled panels where they stand as designed, the empty frames that later
// parts fill (each marked as a frame, so a translation of the window stops at it), the logo and
// the status bar.
#include "app/ProgramIdentity.h"
#include "app/window/DialogLook.h"
#include "app/window/MainBuilders.h"
#include "app/window/MainStatusBar.h"
#include "app/window/MainWidgets.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>

namespace nd {
namespace MainPanelsFile {

    struct PanelPlace {
        const char* name;
        const char* title;
        QRect bounds;
    };
    // Four columns under the menu bar row: the run and set-up panels, the sampler and effect
    // column, the vapor column, and the mixer with the small level panels below it.
    constexpr PanelPlace kPanels[] = {
        { "gpMenu", "", { 0, 0, 640, 26 } },
        { "gpLogo", "Nimbulo-Dovo !", { 640, 0, 347, 26 } },
        { "gpRun", "Run", { 0, 26, 150, 50 } },
        { "gpMorph", "Morphing", { 0, 76, 150, 104 } },
        { "gpUndo", "Unsure ?", { 0, 180, 150, 46 } },
        { "gpSetup", "Fast-Setups", { 0, 226, 150, 76 } },
        { "gpWindows", "Windows", { 0, 302, 150, 82 } },
        { "gpLimiter", "Limiter", { 0, 384, 150, 200 } },
        { "gpSampler", "Sampler", { 150, 26, 250, 170 } },
        { "gpLoadlist", "Loadlist", { 150, 196, 250, 148 } },
        { "gpRecord", "Record", { 150, 344, 250, 70 } },
        { "gpEffects", "Effects", { 150, 414, 250, 170 } },
        { "gpVaporizer", "Vaporizer", { 400, 26, 250, 122 } },
        { "gpManual", "PM Field", { 400, 148, 250, 174 } },
        { "gpVaporParam", "Vapor Modulations", { 400, 322, 250, 182 } },
        { "gpVaporRandom", "Vapor Random", { 400, 504, 250, 80 } },
        { "gpMixer", "Mixer", { 650, 26, 337, 189 } },
        { "gPDirectOut", "Direct Generator Outputs", { 650, 215, 337, 189 } },
        { "gpDCO", "DCO", { 650, 404, 96, 180 } },
        { "gpInput", "Input", { 746, 404, 104, 180 } },
        { "gpFeed", "Feed", { 850, 404, 60, 180 } },
        { "gpTrigger", "Vapor Trigger", { 910, 404, 77, 180 } },
        { "gpStatus", "", { 0, 584, 987, 20 } },
    };

    struct FramePlace {
        const char* panel;
        const char* name;
        QRect bounds; // inside the panel
    };
    constexpr FramePlace kFrames[] = {
        { "gpSampler", "fFile", { 4, 14, 242, 152 } },
        { "gpLoadlist", "fLoadList", { 4, 14, 242, 130 } },
        { "gpRecord", "fRecord", { 4, 14, 242, 52 } },
        { "gpEffects", "fEffect", { 4, 14, 242, 152 } },
        { "gpVaporParam", "fFader", { 4, 14, 120, 164 } },
        { "gpVaporParam", "fCloudFader", { 126, 14, 120, 164 } },
        { "gpVaporizer", "fVaporPan", { 190, 14, 56, 104 } },
        { "gpDCO", "fDCO", { 40, 58, 52, 84 } },
        { "gpDCO", "fDCOPan", { 40, 144, 52, 32 } },
        { "gpInput", "fInputPan", { 72, 40, 30, 136 } },
        { "gpFeed", "fFeedPan", { 42, 14, 16, 162 } },
    };

} // namespace MainPanelsFile

using namespace MainPanelsFile;

QAbstractButton* MainWidgets::Button(const std::string& action) const
{
    const auto found = buttons.find(action);
    return found == buttons.end() ? nullptr : found->second;
}

void BuildMainPanels(QWidget& window, MainWidgets& widgets)
{
    for (const PanelPlace& place : kPanels) {
        auto* panel = new QGroupBox(QString::fromUtf8(place.title), &window);
        panel->setObjectName(QString::fromUtf8(place.name));
        panel->setGeometry(place.bounds);
        // The panels' context menus come with the window's commands (BuildPanelMenus).
        panel->setContextMenuPolicy(Qt::NoContextMenu);
        widgets.panels[place.name] = panel;
    }
    widgets.panels["gpLogo"]->setToolTip(
        AsQString(kProgramTitle) + QLatin1Char(' ') + AsQString(kProgramVersion));
    for (const FramePlace& place : kFrames) {
        auto* frame = new QFrame(widgets.panels[place.panel]);
        frame->setObjectName(QString::fromUtf8(place.name));
        frame->setProperty("ndFrame", true);
        frame->setFrameShape(QFrame::StyledPanel);
        frame->setFrameShadow(QFrame::Sunken);
        frame->setGeometry(place.bounds);
    }
    QGroupBox* status = widgets.panels["gpStatus"];
    widgets.statusBar = new MainStatusBar(status);
    widgets.statusBar->setGeometry(0, 0, status->width(), status->height());
}

} // namespace nd
