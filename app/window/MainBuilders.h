// The steps that build the main window's contents, one file each: the panels with their frames
// and the status bar, the level sliders, the other controls, the panel buttons.
// Thread: GUI.
#pragma once

class QWidget;

namespace nd {

class MainCommands;
class TfMain;
struct MainWidgets;

// The client area as designed; ApplyLayout fits the window to the status panel's bottom edge.
inline constexpr int kMainClientWidth = 987;
inline constexpr int kMainClientHeight = 604;

void BuildMainPanels(QWidget& window, MainWidgets& widgets);
// The level sliders start where their nodes stand, then join the window's hubs.
void BuildLevelSliders(TfMain& form, MainWidgets& widgets);
void BuildMainControls(TfMain& form, MainWidgets& widgets);
// The panels' context menus and the menu bar in "gpMenu".
void BuildPanelMenus(MainCommands& commands, MainWidgets& widgets);
// The buttons that stand for commands run commands' actions and follow their states.
void BuildPanelButtons(TfMain& form, MainCommands& commands, MainWidgets& widgets);

} // namespace nd
