// Pictures of the options dialog's pages, the folder list dialog and the background window for
// the screenshots.
// Thread: GUI; may allocate and write files.
#pragma once

#include <cstdio>
#include <string>

namespace nd {

// Draws each into folder as PNG; says each file on out, each failure on err. Returns the number
// of pictures that could not be written.
int DrawOptionsPictures(const std::string& folder, std::FILE* out, std::FILE* err);

} // namespace nd
