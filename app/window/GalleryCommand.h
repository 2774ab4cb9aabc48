// The "--gallery" command: a window with every family of controls and views, bound to the program
// playing a sheet, until it is closed, the time is up or the pictures are drawn.
// Thread: GUI (the program's main thread); makes the QApplication, may allocate and block.
#pragma once

#include "app/CommandLine.h"

#include <cstdio>
#include <string>

class QWidget;

namespace nd {

// The sheet the gallery plays when none is given: a sample sheet beside the program.
std::string GalleryDefaultSheet();

// True when a window can be shown: a display, or a Qt platform chosen by the caller.
bool GalleryHasDisplay();

// Writes the widget's picture to folder/name.png and says so on out; false, said on err, when it
// cannot be written.
bool SavePicture(QWidget& widget, const std::string& folder, const std::string& name,
    std::FILE* out, std::FILE* err);

// Runs the command. On out: where it plays, the window showing, what played when it closes, and
// each picture written. Returns 0 when it played (and drew every picture asked for); 1 without a
// display, when the sheet cannot be loaded or a picture cannot be written.
int RunGalleryCommand(const GalleryOptions& options, std::FILE* out, std::FILE* err);

} // namespace nd
