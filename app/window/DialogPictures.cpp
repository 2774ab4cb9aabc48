/*
 * Draws the question, error, about and splash windows with sample texts. Each window is shown,
 * pending events are processed so it is laid out and painted, then it is saved and hidden again.
 */
#include "app/window/DialogPictures.h"

#include "app/window/GalleryCommand.h"

#include "app/window/TfAbout.h"
#include "app/window/TfSplash.h"
#include "app/window/TfzmWError.h"
#include "app/window/TfzmWQuestion.h"

#include <QApplication>

namespace nd {

bool DrawDialogPictures(const std::string& folder, std::FILE* out, std::FILE* err)
{
    TfzmWQuestion question("Save changes from Nimbulo-Sheet: /home/player/sheets/Bells.nbx ?",
        "Current Nimbulo-Sheet not saved");
    TfzmWError error(
        "Can\xC2\xB4t find Nimbulo-Sheet: /home/player/sheets/Gone.nbx", "Open Nimbulo-Sheet");
    TfAbout about;
    TfSplash splash;
    const std::pair<QWidget*, const char*> windows[] = { { &question, "question" },
        { &error, "error" }, { &about, "about" }, { &splash, "splash" } };
    bool written = true;
    for (const auto& [window, name] : windows) {
        window->show();
        QApplication::processEvents();
        // SavePicture comes before the &&, so every window is still saved after an earlier
        // failure.
        written = SavePicture(*window, folder, name, out, err) && written;
        window->hide();
    }
    return written;
}

} // namespace nd
