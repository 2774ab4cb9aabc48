// The texts the main window shows of the program's state: the status bar's panels and the window
// title. Kept free of widgets so they are tested as tables.
// Thread: GUI.
#pragma once

#include "app/MainDeviceDisplay.h"

#include <array>
#include <string>

namespace nd {

// The status bar's panels: their widths and how many show text (the last stays empty).
inline constexpr std::array<int, 5> kStatusPanelWidths { 80, 60, 60, 60, 50 };
inline constexpr int kStatusTextPanels = 4;

struct StatusFacts {
    bool bridgeRuns = false;
    bool deviceRuns = false; // the active device
    bool modified = false; // the sheet or the load list
    int undoLevel = 0;
    bool autoSave = false; // the load list's
};

// Engine, modified, undo level, auto save.
std::array<std::string, kStatusTextPanels> StatusBarTexts(
    const StatusFacts& facts, const TextLookup& text = ProgramText);

// "Nimbulo-Dovo! 3.12 - " and the sheet's file name without its folder.
std::string MainWindowTitle(const std::string& sheetFile);

// The window font's size in points at an interface scale in percent.
int InterfaceFontPoints(int scalePercent);

} // namespace nd
