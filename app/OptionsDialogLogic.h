// What the options dialog decides, apart from its widgets: the values its controls show, the
// marks that ask for a new layout, the "Default" button, what OK writes into the options, and
// which page opens.
// Thread: GUI; may allocate.
#pragma once

#include "engine/TColor.h"

#include <string>

namespace nd {

class TzmNimbuloProps;

// The dialog's pages in the order they stand.
enum OptionsPageIndex : int {
    kOptionsPageSetup = 0,
    kOptionsPageVst,
    kOptionsPageDirectories,
    kOptionsPageLoadUndo,
    kOptionsPageInterface,
    kOptionsPageBackground,
    kOptionsPageUninstall,
    kOptionsPageCount,
};

// Which page ShowOptions opens: the one last shown, the plug-in bridge's or the last one.
inline constexpr int kOptionsOpenStored = 0;
inline constexpr int kOptionsOpenVst = 1;
inline constexpr int kOptionsOpenUninstall = -1;

// The interface scale slider counts steps of kScaleStepPercent.
inline constexpr int kScaleSliderMin = 15;
inline constexpr int kScaleSliderMax = 40;
inline constexpr int kScaleStepPercent = 5;
inline constexpr int kDefaultInterfaceScale = 100;
inline constexpr char kDefaultInterfaceFont[] = "Small Fonts";
// The default font is drawn too small to read once the interface grows.
inline constexpr char kLargeInterfaceFont[] = "Arial";

// What the dialog's controls show.
struct OptionsDialogState {
    bool autostart = false;
    bool outVolMorph = false;
    bool undoOnMidiJoystick = false;
    bool loadWindows = true;
    bool loadLimiter = true;
    bool loadJoystick = false;
    bool loadMidi = false;
    bool loadMorphLoadListTime = false;
    bool loadChecks = false;
    std::string wavPaths;
    std::string nbxPaths;
    bool backgroundShow = true;
    int backgroundStyle = 3;
    TColor backgroundColor = clBlack;
    std::string backgroundFilename;
    std::string fieldFilename;
    bool showHints = true;
    std::string fontName = kDefaultInterfaceFont;
    int scalePosition = kDefaultInterfaceScale / kScaleStepPercent;
    bool setWallpaper = false; // never ticked when the dialog opens
    int page = kOptionsPageSetup;
    bool operator==(const OptionsDialogState&) const = default;
};

// Controls whose change needs the window layout applied again.
struct OptionsMarks {
    bool font = false;
    bool scale = false;
    bool hints = false;
    bool defaults = false;
    bool Any() const { return font || scale || hints || defaults; }
};

// What OK or Apply did beyond writing the options.
struct OptionsWriteResult {
    bool applyLayout = false;
    bool setWallpaper = false;
    // The font the list shows after the write (it may have become the large font).
    std::string fontName;
};

// The controls' values as the options hold them; the slider at the scale's nearest step inside
// its range.
OptionsDialogState OptionsStateFrom(const TzmNimbuloProps& options, int page);

int ScaleSliderPosition(int scalePercent);
// The interface font for a scale: the large font replaces the default one above 100 %.
std::string InterfaceFontForScale(int scalePercent, const std::string& fontName);

// "Default": the scale goes back to 100 % in the options at once (Cancel keeps it), the controls
// show the default scale, font and hints and no field picture.
void PressOptionsDefault(OptionsDialogState& state, OptionsMarks& marks, TzmNimbuloProps& options);

// OK and Apply: every option the dialog shows takes its control's value; the page shown becomes
// the one to open next time. Clears the wallpaper request in state.
OptionsWriteResult WriteOptions(
    OptionsDialogState& state, const OptionsMarks& marks, TzmNimbuloProps& options);

// The page a dialog opens on for a ShowOptions request; the stored page when that is one.
int OptionsOpeningPage(int request, int storedPage);
// Beginner mode hides the set-up and load pages.
bool OptionsPageShown(int page, bool newbieMode);
// page, or the first page shown when page is hidden or out of range.
int OptionsShownPage(int page, bool newbieMode);

} // namespace nd
