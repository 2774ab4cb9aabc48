/*
 * Produces the screenshot pictures of the options dialog's pages, the folder list dialog and the
 * background window, and counts the pictures SavePicture could not write. Each window is built
 * over example settings, shown, saved through Save and hidden again before the next one. The
 * options dialog gets a full set of do-nothing hooks and an uninstaller path, so it draws as it
 * does in the program.
 */
#include "app/window/OptionsPictures.h"

#include "app/ProgramIdentity.h"
#include "app/TzmNimbuloProps.h"
#include "app/window/GalleryCommand.h"
#include "app/window/TfBackground.h"
#include "app/window/TfOptions.h"
#include "app/window/TfSplash.h"
#include "app/window/TzmDirectoryDlg.h"

#include <QApplication>
#include <QTabWidget>

#include <filesystem>

namespace nd {
namespace OptionsPicturesFile {

    // Indexed by page number, so the order must follow the dialog's tabs; the files come out as
    // options-setup, options-vst and so on.
    constexpr const char* kPageNames[kOptionsPageCount]
        = { "setup", "vst", "directories", "load-undo", "interface", "background", "uninstall" };

    bool Save(QWidget& widget, const std::string& folder, const std::string& name, std::FILE* out,
        std::FILE* err)
    {
        // Lets pending layout and paint events run, so the picture shows the page that was just
        // selected.
        QApplication::processEvents();
        return SavePicture(widget, folder, name, out, err);
    }

} // namespace OptionsPicturesFile

using namespace OptionsPicturesFile;

int DrawOptionsPictures(const std::string& folder, std::FILE* out, std::FILE* err)
{
    std::error_code ec;
    // The error_code form does not throw; a folder that cannot be made is not reported here, and
    // only SavePicture's results are counted.
    std::filesystem::create_directories(folder, ec);
    int failures = 0;

    // Example settings only: the two WAV folders and one NBX folder are what the pictures show.
    TzmNimbuloProps options(nullptr);
    options.SetzmWAVPaths("/home/me/Sounds;/home/me/Field recordings");
    options.SetzmNBXPaths("/home/me/Sheets");
    // Every hook present, as in the program: all buttons show enabled and the wallpaper box shows.
    const auto nothing = [] {};
    OptionsDialogContext context;
    context.hooks = { nothing, nothing, nothing, nothing, nothing, nothing, nothing, nothing,
        nothing, nothing, nothing, nothing, nothing };
    context.uninstaller = "/opt/nimbulo-dovo/uninstall";
    TfOptions dialog(options, context, kOptionsPageSetup);
    dialog.show();
    auto* pages = dialog.findChild<QTabWidget*>("pcOptions");
    // kOptionsPageCount pictures, one per tab, then one each for the folder list and the
    // background, each adding one to failures if it cannot be written.
    for (int page = 0; page < kOptionsPageCount; ++page) {
        pages->setCurrentIndex(page);
        failures
            += Save(dialog, folder, std::string("options-") + kPageNames[page], out, err) ? 0 : 1;
    }
    dialog.hide();

    // Shows the WAV paths set above, so the folder list matches the directories page.
    TfzmWDirectory directories("Searching WAV-Files in:", options.zmWAVPaths());
    directories.show();
    failures += Save(directories, folder, "options-folder-list", out, err) ? 0 : 1;
    directories.hide();

    TfBackground background;
    background.SetTitle(std::string(kProgramTitle), TfSplash::VersionLine().toStdString());
    // A fixed 960 by 540 size keeps the background picture the same size on every run.
    background.resize(960, 540);
    background.show();
    failures += Save(background, folder, "background", out, err) ? 0 : 1;
    background.hide();
    return failures;
}

} // namespace nd
