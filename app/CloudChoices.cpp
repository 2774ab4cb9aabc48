/*
 * Applies the main window's grain window and filter mode choices to the node named "Cloud".
 * Nothing happens when that node is absent or the choice is negative.
 */
#include "app/CloudChoices.h"

#include "app/TfAction.h"
#include "app/TzmNimbuloProps.h"
#include "granular/TzmDXTransCloud.h"
#include "nodes/TDXBiquad.h"
#include "support/Dialogs.h"
#include "support/LanguageTables.h"

#include <filesystem>

namespace nd {

void SetCloudWindow(TfAction& form, int choice)
{
    auto* cloud = form.Node<TzmDXTransCloud>("Cloud");
    if (!cloud || choice < 0)
        return;
    // Choices from kCloudWindowFromFile (16) up load a table from a chosen wave file. Choices 0 to
    // 15 are cast straight to a window type.
    if (choice >= kCloudWindowFromFile) {
        const std::optional<std::string> file
            = CurrentDialogs().ChooseFile("Open WAV-File", form.Opt().zmLastFileDir(),
                "Wav files (*.wav)|*.wav|All files (*.*)|*.*", false, EngineLanguageIndex());
        if (!file)
            return;
        // The folder is stored with a trailing slash: /snd/a.wav gives /snd/.
        form.Opt().SetzmLastFileDir(std::filesystem::path(*file).parent_path().string() + "/");
        cloud->SetzmDXFilename(*file);
        return;
    }
    cloud->SetzmDXSampleCountTable(kCloudWindowTableLength);
    cloud->SetzmDXWindowType(static_cast<TDXWindowingtype>(choice));
}

void SetFilterMode(TfAction& form, int mode)
{
    auto* cloud = form.Node<TzmDXTransCloud>("Cloud");
    // Only modes 0 to kFilterModeBypass (4) are cast; for example, 5 or -1 is ignored.
    if (!cloud || mode < 0 || mode > kFilterModeBypass)
        return;
    cloud->SetzmDXIIRMode(static_cast<TDXIIRMode>(mode));
}

} // namespace nd
