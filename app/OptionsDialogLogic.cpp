/*
 * Pure decisions of the options dialog: mapping options to control values and back, the Default
 * button, and which page opens. The slider position and the scale percent convert through
 * kScaleStepPercent. When OK writes a scale above 100 %, the default font is swapped for the large
 * one.
 */
#include "app/OptionsDialogLogic.h"

#include "app/TzmNimbuloProps.h"

#include <algorithm>
#include <cmath>

namespace nd {

int ScaleSliderPosition(int scalePercent)
{
    // Rounds to the nearest step, then clamps. For example, 112 % gives 22.4, so 22; 250 % gives
    // 50, clamped to 40; 60 % gives 12, clamped to 15.
    const int position = static_cast<int>(
        std::lround(static_cast<double>(scalePercent) / static_cast<double>(kScaleStepPercent)));
    return std::clamp(position, kScaleSliderMin, kScaleSliderMax);
}

std::string InterfaceFontForScale(int scalePercent, const std::string& fontName)
{
    if (scalePercent > kDefaultInterfaceScale && fontName == kDefaultInterfaceFont)
        return kLargeInterfaceFont;
    return fontName;
}

OptionsDialogState OptionsStateFrom(const TzmNimbuloProps& o, int page)
{
    OptionsDialogState s;
    s.autostart = o.zmAutostart();
    s.outVolMorph = o.zmOutVolMorph();
    s.undoOnMidiJoystick = o.zmUndoOnMidiJoystick();
    s.loadWindows = o.zmLoadWindows();
    s.loadLimiter = o.zmLoadLimiter();
    s.loadJoystick = o.zmLoadJoystick();
    s.loadMidi = o.zmLoadMidi();
    s.loadMorphLoadListTime = o.zmLoadMorphLoadListTime();
    s.loadChecks = o.zmLoadChecks();
    s.wavPaths = o.zmWAVPaths();
    s.nbxPaths = o.zmNBXPaths();
    s.backgroundShow = o.zmBackgroundShow();
    s.backgroundStyle = o.zmBackgroundStyle();
    s.backgroundColor = o.zmBackgroundColor();
    s.backgroundFilename = o.zmBackgroundFilename();
    s.fieldFilename = o.zmFieldFilename();
    s.showHints = o.zmInterfaceShowHint();
    s.fontName = o.zmInterfaceFontName();
    s.scalePosition = ScaleSliderPosition(o.zmInterfaceScale());
    s.setWallpaper = false;
    s.page = page;
    return s;
}

void PressOptionsDefault(OptionsDialogState& state, OptionsMarks& marks, TzmNimbuloProps& options)
{
    // Only a real change of scale sets the defaults mark, so pressing Default at 100 % asks for no
    // new layout.
    if (options.zmInterfaceScale() != kDefaultInterfaceScale)
        marks.defaults = true;
    options.SetzmInterfaceScale(kDefaultInterfaceScale);
    state.scalePosition = kDefaultInterfaceScale / kScaleStepPercent;
    state.fontName = kDefaultInterfaceFont;
    state.showHints = true;
    state.fieldFilename.clear();
}

OptionsWriteResult WriteOptions(
    OptionsDialogState& s, const OptionsMarks& marks, TzmNimbuloProps& o)
{
    OptionsWriteResult result;
    o.SetzmAutostart(s.autostart);
    o.SetzmOutVolMorph(s.outVolMorph);
    o.SetzmUndoOnMidiJoystick(s.undoOnMidiJoystick);
    o.SetzmLoadWindows(s.loadWindows);
    o.SetzmLoadLimiter(s.loadLimiter);
    o.SetzmLoadJoystick(s.loadJoystick);
    o.SetzmLoadMidi(s.loadMidi);
    o.SetzmLoadMorphLoadListTime(s.loadMorphLoadListTime);
    o.SetzmLoadChecks(s.loadChecks);
    o.SetzmWAVPaths(s.wavPaths);
    o.SetzmNBXPaths(s.nbxPaths);
    o.SetzmBackgroundShow(s.backgroundShow);
    o.SetzmBackgroundStyle(s.backgroundStyle);
    o.SetzmBackgroundColor(s.backgroundColor);
    o.SetzmBackgroundFilename(s.backgroundFilename);
    o.SetzmFieldFilename(s.fieldFilename);
    result.setWallpaper = s.setWallpaper;
    // The wallpaper request is reported once and then cleared, so a later Apply does not set the
    // wallpaper again.
    s.setWallpaper = false;
    o.SetzmInterfaceShowHint(s.showHints);
    o.SetzmDialogIndexOptions(s.page);
    o.SetzmInterfaceScale(s.scalePosition * kScaleStepPercent);
    // The font follows the scale just written. For example, position 24 gives 120 %, and the
    // default font then becomes the large one, which both the state and the result show.
    s.fontName = InterfaceFontForScale(o.zmInterfaceScale(), s.fontName);
    o.SetzmInterfaceFontName(s.fontName);
    result.fontName = s.fontName;
    result.applyLayout = marks.Any();
    return result;
}

int OptionsOpeningPage(int request, int storedPage)
{
    if (request == kOptionsOpenVst)
        return kOptionsPageVst;
    if (request == kOptionsOpenUninstall)
        return kOptionsPageUninstall;
    return storedPage;
}

bool OptionsPageShown(int page, bool newbieMode)
{
    // Out-of-range pages count as hidden, so OptionsShownPage moves them to a shown page.
    if (page < 0 || page >= kOptionsPageCount)
        return false;
    return !(newbieMode && (page == kOptionsPageSetup || page == kOptionsPageLoadUndo));
}

int OptionsShownPage(int page, bool newbieMode)
{
    if (OptionsPageShown(page, newbieMode))
        return page;
    // In beginner mode page 0 is hidden, so a hidden page falls back to page 1, the plug-in bridge
    // page.
    for (int p = 0; p < kOptionsPageCount; ++p)
        if (OptionsPageShown(p, newbieMode))
            return p;
    return kOptionsPageVst;
}

} // namespace nd
