/*
 * Builds the main window's status bar texts and title, and scales its font, each from plain values
 * so they can be checked without widgets.
 */
#include "app/MainStatusTexts.h"

namespace nd {
namespace MainStatusTextsFile {

    constexpr const char* kTitle = "Nimbulo-Dovo! 3.12 - ";
    constexpr int kDesignedFontPoints = 6;

} // namespace MainStatusTextsFile

using namespace MainStatusTextsFile;

std::array<std::string, kStatusTextPanels> StatusBarTexts(
    const StatusFacts& facts, const TextLookup& text)
{
    std::array<std::string, kStatusTextPanels> t;
    // A running bridge outranks the device's own state.
    t[0] = text(facts.bridgeRuns ? "nbl_StatusVSTOnText"
            : facts.deviceRuns   ? "nbl_StatusDSPOnText"
                                 : "nbl_StatusDSPOffText");
    t[1] = text(facts.modified ? "nbl_StatusModifiedText" : "nbl_StatusNotModifiedText");
    // Level 0 leaves the third panel empty.
    if (facts.undoLevel > 0)
        t[2] = text("nbl_StatusUndoLevel") + std::to_string(facts.undoLevel);
    t[3] = text(facts.autoSave ? "nbl_StatusAutoSaveOnText" : "nbl_StatusAutoSaveOffText");
    return t;
}

std::string MainWindowTitle(const std::string& sheetFile)
{
    // Sheets written on Windows may carry backslashes.
    const std::size_t cut = sheetFile.find_last_of("/\\");
    // Keeps what follows the last slash or backslash, or the whole string if it has neither:
    // "a/b\c.sht" gives "c.sht".
    return kTitle + (cut == std::string::npos ? sheetFile : sheetFile.substr(cut + 1));
}

// Integer division truncates: 125 percent gives 750 / 100 = 7 points.
int InterfaceFontPoints(int scalePercent) { return kDesignedFontPoints * scalePercent / 100; }

} // namespace nd
