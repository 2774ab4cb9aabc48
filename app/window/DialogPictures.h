// The pictures of the program's small windows for the screenshots: the question and error
// dialogs, the about box and the splash window.
// Thread: GUI; needs the QApplication.
#pragma once

#include <cstdio>
#include <string>

namespace nd {

// Draws "question", "error", "about" and "splash" into folder; false when one cannot be written.
bool DrawDialogPictures(const std::string& folder, std::FILE* out, std::FILE* err);

} // namespace nd
