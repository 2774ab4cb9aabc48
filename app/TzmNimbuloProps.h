// TzmNimbuloProps: the program's user options (devices, language, load options, MIDI, background,
// interface placement, folders, load list modes), all published so a store can keep them by name.
// Thread: GUI; may allocate.
#pragma once

#include "engine/Component.h"
#include "engine/TColor.h"

#include <climits>
#include <string>

namespace nd {

// Each option is a private field behind an inline getter and setter pair. The setters store what
// they are given with no range check and no notice to anyone. A value outside the documented set,
// such as a language of 5 or a background style of 7, is kept as it is and reaches every reader
// unchanged.
class TzmNimbuloProps : public Component {
    ND_COMPONENT_CLASS
public:
    // Declared explicit, so a Component pointer never converts into an options object by accident.
    // The owner goes straight to Component and the fields keep their in-class defaults.
    explicit TzmNimbuloProps(Component* owner);

    // Start and device
    bool zmFirstStart() const { return firstStart_; }
    // firstStart_ starts true and nothing in this class clears it, so it stays true until a caller
    // or the store writes false.
    void SetzmFirstStart(bool on) { firstStart_ = on; }
    int zmStartCount() const { return startCount_; }
    // Stores the count as given; the class never increments it itself.
    void SetzmStartCount(int count) { startCount_ = count; }
    bool zmAutostart() const { return autostart_; }
    void SetzmAutostart(bool on) { autostart_ = on; }
    bool zmASIO() const { return asio_; }
    void SetzmASIO(bool on) { asio_ = on; }
    // 0 English, 1 German, 2 the user's language file
    int zmLanguage() const { return language_; }
    // Kept unchecked: only 0, 1 and 2 have a meaning in the table above, and anything else is
    // stored anyway.
    void SetzmLanguage(int language) { language_ = language; }
    bool zmNewbieMode() const { return newbieMode_; }
    void SetzmNewbieMode(bool on) { newbieMode_ = on; }
    bool zmOutVolMorph() const { return outVolMorph_; }
    void SetzmOutVolMorph(bool on) { outVolMorph_ = on; }

    // What sheets and undo steps change
    bool zmLoadChecks() const { return loadChecks_; }
    void SetzmLoadChecks(bool on) { loadChecks_ = on; }
    bool zmLoadLimiter() const { return loadLimiter_; }
    void SetzmLoadLimiter(bool on) { loadLimiter_ = on; }
    bool zmLoadWindows() const { return loadWindows_; }
    void SetzmLoadWindows(bool on) { loadWindows_ = on; }
    bool zmLoadMidi() const { return loadMidi_; }
    void SetzmLoadMidi(bool on) { loadMidi_ = on; }
    bool zmLoadJoystick() const { return loadJoystick_; }
    void SetzmLoadJoystick(bool on) { loadJoystick_ = on; }
    bool zmLoadMorphLoadListTime() const { return loadMorphLoadListTime_; }
    void SetzmLoadMorphLoadListTime(bool on) { loadMorphLoadListTime_ = on; }
    bool zmUndoOnMidiJoystick() const { return undoOnMidiJoystick_; }
    void SetzmUndoOnMidiJoystick(bool on) { undoOnMidiJoystick_ = on; }

    // MIDI
    int zmMidiDeviceIn() const { return midiDeviceIn_; }
    // The number and the name of a port are separate options. Changing one here leaves the other
    // as it was, so the caller keeps them in step.
    void SetzmMidiDeviceIn(int port) { midiDeviceIn_ = port; }
    int zmMidiDeviceOut() const { return midiDeviceOut_; }
    void SetzmMidiDeviceOut(int port) { midiDeviceOut_ = port; }
    // The ports' names beside their numbers: a port list that shifted between starts still opens
    // the named port. Empty: by number.
    const std::string& zmMidiDeviceInName() const { return midiDeviceInName_; }
    void SetzmMidiDeviceInName(const std::string& name) { midiDeviceInName_ = name; }
    const std::string& zmMidiDeviceOutName() const { return midiDeviceOutName_; }
    void SetzmMidiDeviceOutName(const std::string& name) { midiDeviceOutName_ = name; }
    bool zmMidiThru() const { return midiThru_; }
    void SetzmMidiThru(bool on) { midiThru_ = on; }
    bool zmMIDIIncDec() const { return midiIncDec_; }
    void SetzmMIDIIncDec(bool on) { midiIncDec_ = on; }

    // Pages last shown in the dialogs
    int zmDialogIndexOptions() const { return dialogIndexOptions_; }
    // Page indexes are stored without checking them against the number of pages the dialog has.
    void SetzmDialogIndexOptions(int page) { dialogIndexOptions_ = page; }
    int zmDialogIndexMidi() const { return dialogIndexMidi_; }
    void SetzmDialogIndexMidi(int page) { dialogIndexMidi_ = page; }
    int zmDialogIndexJoystick() const { return dialogIndexJoystick_; }
    void SetzmDialogIndexJoystick(int page) { dialogIndexJoystick_ = page; }

    // Background window
    bool zmBackgroundShow() const { return backgroundShow_; }
    void SetzmBackgroundShow(bool on) { backgroundShow_ = on; }
    // 0 top left, 1 centred, 2 stretched, 3 tiled
    int zmBackgroundStyle() const { return backgroundStyle_; }
    // Stored unchecked against the four styles listed above; the default is 3, tiled.
    void SetzmBackgroundStyle(int style) { backgroundStyle_ = style; }
    TColor zmBackgroundColor() const { return backgroundColor_; }
    // TColor is passed and returned by value; the default is clBlack from engine/TColor.h.
    void SetzmBackgroundColor(TColor colour) { backgroundColor_ = colour; }
    // Empty: the built-in picture
    const std::string& zmBackgroundFilename() const { return backgroundFilename_; }
    void SetzmBackgroundFilename(const std::string& file) { backgroundFilename_ = file; }

    // Interface
    bool zmInterfaceShowHint() const { return interfaceShowHint_; }
    void SetzmInterfaceShowHint(bool on) { interfaceShowHint_ = on; }
    const std::string& zmInterfaceFontName() const { return interfaceFontName_; }
    // The name is stored as given; the class does not check that such a font exists.
    void SetzmInterfaceFontName(const std::string& name) { interfaceFontName_ = name; }
    int zmInterfaceScale() const { return interfaceScale_; } // percent
    // A percentage, so the default of 100 means the interface at its normal size.
    void SetzmInterfaceScale(int percent) { interfaceScale_ = percent; }
    int zmInterfaceOldScreenWidth() const { return interfaceOldScreenWidth_; }
    void SetzmInterfaceOldScreenWidth(int width) { interfaceOldScreenWidth_ = width; }
    int zmInterfaceLeft() const { return interfaceLeft_; }
    void SetzmInterfaceLeft(int left) { interfaceLeft_ = left; }
    int zmInterfaceTop() const { return interfaceTop_; }
    void SetzmInterfaceTop(int top) { interfaceTop_ = top; }
    int zmInterfaceWidth() const { return interfaceWidth_; }
    // Any real width written here ends the "no placement stored yet" state that INT_MAX marks;
    // writing INT_MAX back restores that state.
    void SetzmInterfaceWidth(int width) { interfaceWidth_ = width; }
    int zmInterfaceHeight() const { return interfaceHeight_; }
    // The height carries the same INT_MAX marker as the width but is set on its own, so a caller
    // can leave one marked and the other not.
    void SetzmInterfaceHeight(int height) { interfaceHeight_ = height; }
    bool zmMaximised() const { return maximised_; }
    void SetzmMaximised(bool on) { maximised_ = on; }

    // Recording
    int zmRecordChannels() const { return recordChannels_; }
    // The channel count is stored unchecked; it starts at 2.
    void SetzmRecordChannels(int channels) { recordChannels_ = channels; }
    bool zmAppendMode() const { return appendMode_; }
    void SetzmAppendMode(bool on) { appendMode_ = on; }

    // Folders; the search paths are separated by ";"
    const std::string& zmLastLoadListDir() const { return lastLoadListDir_; }
    void SetzmLastLoadListDir(const std::string& dir) { lastLoadListDir_ = dir; }
    const std::string& zmLastSheetDir() const { return lastSheetDir_; }
    void SetzmLastSheetDir(const std::string& dir) { lastSheetDir_ = dir; }
    const std::string& zmLastFileDir() const { return lastFileDir_; }
    void SetzmLastFileDir(const std::string& dir) { lastFileDir_ = dir; }
    const std::string& zmLastRecordDir() const { return lastRecordDir_; }
    void SetzmLastRecordDir(const std::string& dir) { lastRecordDir_ = dir; }
    const std::string& zmHelpFileLocation() const { return helpFileLocation_; }
    void SetzmHelpFileLocation(const std::string& dir) { helpFileLocation_ = dir; }
    const std::string& zmWAVPaths() const { return wavPaths_; }
    // The whole ";"-separated list lives in one string; this class neither splits nor checks it.
    void SetzmWAVPaths(const std::string& paths) { wavPaths_ = paths; }
    const std::string& zmNBXPaths() const { return nbxPaths_; }
    void SetzmNBXPaths(const std::string& paths) { nbxPaths_ = paths; }
    const std::string& zmFieldFilename() const { return fieldFilename_; }
    void SetzmFieldFilename(const std::string& file) { fieldFilename_ = file; }

    // Load list modes
    bool zmLoadListRun() const { return loadListRun_; }
    void SetzmLoadListRun(bool on) { loadListRun_ = on; }
    bool zmLoadListLoop() const { return loadListLoop_; }
    void SetzmLoadListLoop(bool on) { loadListLoop_ = on; }
    bool zmLoadListRunBack() const { return loadListRunBack_; }
    void SetzmLoadListRunBack(bool on) { loadListRunBack_ = on; }

private:
    bool firstStart_ = true;
    int startCount_ = 0;
    bool autostart_ = false;
    bool asio_ = false;
    int language_ = 0;
    bool newbieMode_ = false;
    bool outVolMorph_ = false;
    bool loadChecks_ = false;
    // Of this group, only the limiter and the window options start switched on.
    bool loadLimiter_ = true;
    bool loadWindows_ = true;
    bool loadMidi_ = false;
    bool loadJoystick_ = false;
    bool loadMorphLoadListTime_ = false;
    bool undoOnMidiJoystick_ = false;
    int midiDeviceIn_ = -2;
    int midiDeviceOut_ = -2;
    std::string midiDeviceInName_;
    std::string midiDeviceOutName_;
    bool midiThru_ = false;
    // midiIncDec_ starts true, unlike midiThru_ above it.
    bool midiIncDec_ = true;
    int dialogIndexOptions_ = 0;
    int dialogIndexMidi_ = 0;
    int dialogIndexJoystick_ = 0;
    bool backgroundShow_ = true;
    // 3 is tiled in the style table beside the getter.
    int backgroundStyle_ = 3;
    TColor backgroundColor_ = clBlack;
    std::string backgroundFilename_;
    bool interfaceShowHint_ = true;
    // The default interface font name; like every string here, it is copied on set and never
    // checked.
    std::string interfaceFontName_ = "Small Fonts";
    int interfaceScale_ = 100;
    // Stays 0 until something records a screen width.
    int interfaceOldScreenWidth_ = 0;
    int interfaceLeft_ = 0;
    int interfaceTop_ = 0;
    // The largest value: no placement stored yet
    int interfaceWidth_ = INT_MAX;
    // Same marker as the width. Each must be tested on its own, since the setters change them one
    // at a time.
    int interfaceHeight_ = INT_MAX;
    bool maximised_ = false;
    int recordChannels_ = 2;
    // appendMode_ starts true; the only other recording option is the channel count.
    bool appendMode_ = true;
    // All folder and path strings start empty.
    std::string lastLoadListDir_;
    std::string lastSheetDir_;
    std::string lastFileDir_;
    std::string lastRecordDir_;
    std::string helpFileLocation_;
    std::string wavPaths_;
    std::string nbxPaths_;
    std::string fieldFilename_;
    // The three load list modes all start off.
    bool loadListRun_ = false;
    bool loadListLoop_ = false;
    bool loadListRunBack_ = false;
};

} // namespace nd
