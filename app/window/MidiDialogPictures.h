// The MIDI dialog's pictures for the screenshots: each page of the dialog over an example mapping
// (controllers, key groups and curves of several shapes), drawn offscreen.
// Thread: GUI (the program's main thread, inside the QApplication); may allocate and write files.
#pragma once

#include <cstdio>
#include <string>

namespace nd {

// Draws one PNG per page into folder and says each on out; the number of pictures that could not
// be written, each said on err.
int DrawMidiDialogPictures(const std::string& folder, std::FILE* out, std::FILE* err);

} // namespace nd
