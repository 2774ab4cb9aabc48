// The main window's panels' context menus and its menu bar, all showing the window's commands.
#include "app/window/MainBuilders.h"
#include "app/window/MainCommands.h"
#include "app/window/MainMenuBar.h"
#include "app/window/MainWidgets.h"

#include <QGroupBox>
#include <QMenu>

#include <utility>

namespace nd {
namespace MainPanelMenusFile {

    // Each panel's context menu; the menu bar's and the status bar's panels have none.
    constexpr std::pair<const char*, MainMenuId> kPanelMenus[] = {
        { "gpLogo", MainMenuId::Help },
        { "gpRun", MainMenuId::Nimbulo },
        { "gpMorph", MainMenuId::Popup },
        { "gpUndo", MainMenuId::Edit },
        { "gpSampler", MainMenuId::Popup },
        { "gpLoadlist", MainMenuId::Loadlist },
        { "gpRecord", MainMenuId::Record },
        { "gpDCO", MainMenuId::Popup },
        { "gpMixer", MainMenuId::Popup },
        { "gPDirectOut", MainMenuId::Popup },
        { "gpInput", MainMenuId::Popup },
        { "gpEffects", MainMenuId::Loadlist },
        { "gpSetup", MainMenuId::Nimbulo },
        { "gpWindows", MainMenuId::Popup },
        { "gpLimiter", MainMenuId::Popup },
        { "gpTrigger", MainMenuId::Popup },
        { "gpVaporizer", MainMenuId::Popup },
        { "gpManual", MainMenuId::Popup },
        { "gpFeed", MainMenuId::Popup },
        { "gpVaporParam", MainMenuId::Popup },
        { "gpVaporRandom", MainMenuId::Popup },
    };

} // namespace MainPanelMenusFile

using namespace MainPanelMenusFile;

// Needs BuildMainPanels to have run first: panels.at throws std::out_of_range for any name in the
// table that is missing from panels.
void BuildPanelMenus(MainCommands& commands, MainWidgets& widgets)
{
    for (const auto& [name, id] : kPanelMenus) {
        QGroupBox* panel = widgets.panels.at(name);
        // Several panels map to the same menu, so every Popup panel pops the one QMenu that
        // commands returns; the lambda keeps only its address.
        QMenu* menu = &commands.Menu(id);
        // Replaces the NoContextMenu set when the panels were built; without CustomContextMenu, Qt
        // emits no customContextMenuRequested.
        panel->setContextMenuPolicy(Qt::CustomContextMenu);
        // With the panel as context, the connection ends when the panel is destroyed. The click
        // point comes in panel coordinates and is mapped to the screen for popup.
        QObject::connect(panel, &QWidget::customContextMenuRequested, panel,
            [panel, menu](const QPoint& at) { menu->popup(panel->mapToGlobal(at)); });
    }
    QGroupBox* bar = widgets.panels.at("gpMenu");
    // Parented to the gpMenu panel and placed at its top-left corner with the panel's full size,
    // so it covers the whole panel.
    auto* menuBar = new MainMenuBar(commands, bar);
    menuBar->setObjectName(QStringLiteral("MainMenuBar"));
    menuBar->setGeometry(0, 0, bar->width(), bar->height());
}

} // namespace nd
