// The steps the headless commands share before they run the program: build the form, bind it to
// the command's device, load the sheet and apply the property assignments.
// Thread: GUI (the program's main thread); file I/O, may allocate.
#pragma once

#include "app/TfAction.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nd {

struct HeadlessForm {
    std::unique_ptr<TfAction> form; // null when a step failed
    int exitStatus = 0; // 1: the sheet could not be read or loaded; 2: an assignment did not fit
};

struct HeadlessFormRequest {
    std::string sheetFile; // empty: none; a load list (".nbl") is left to PlayLoadList
    std::string builtinSheet; // loaded when sheetFile is empty; empty: none
    std::vector<std::string> assignments; // "NODE.PROPERTY=VALUE", applied in order
    // Start as the program does: the options are read and the start sheet loads before the
    // sheet asked for; undo and the graphics timer run afterwards.
    bool programStart = false;
    // Runs on the form just before the sheet loads (the dump follows the load with it).
    std::function<void(TfAction&)> beforeLoad;
    // The form maps MIDI (its MIDI layer is built): the program playing live.
    bool midi = false;
    // Runs on the form after the options were read, before the program starts with them.
    std::function<void(TfAction&)> optionsRead;
};

// Builds the form (install the GUI dispatcher first: the graphics timer's thread needs it), lets
// bind attach it to the command's device, starts it as the program does when asked, loads the
// sheet file (its sound files are looked for beside it, then in the program's "samples" folder)
// or else the built-in sheet (its sound files in the "samples" folder), and applies the
// assignments in order, noting on err every value the property adjusted. A failed step writes
// why to err, and so does a load that stopped early at stray data (a warning: the sheet loads).
HeadlessForm BuildHeadlessForm(
    const std::function<void(TfAction&)>& bind, const HeadlessFormRequest& request, std::FILE* err);

// Reads the load list and starts its run, so its first entry loads now and the graphics timer's
// ticks step it by its step time. Each entry loaded then is written to out as a line with the
// time secondsNow tells. False, with why on err, when the list cannot be read or holds no
// sheet, or its first sheet does not load.
bool PlayLoadList(TfAction& form, const std::string& listFile,
    const std::function<double()>& secondsNow, std::FILE* out, std::FILE* err);

} // namespace nd
