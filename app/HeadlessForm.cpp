#include "app/HeadlessForm.h"

#include "app/PropertyAssignment.h"
#include "granular/TzmDXTransCloud.h"
#include "soundfiles/TzmDXTransFileIn.h"
#include "support/DataFolders.h"

#include <exception>
#include <filesystem>

namespace nd {
namespace {

    // A sheet names its sound files without folders when they travel with it: the players and
    // the cloud look in the sheet's folder, then in the program's "samples" folder.
    void SetSoundFileFolders(TfDSP& form, const std::string& sheet)
    {
        const std::string folders = std::filesystem::absolute(sheet).parent_path().string() + ";"
            + (ProgramFolder() / "samples").string();
        for (const char* name : { "File1", "File2", "File3", "File4" })
            if (auto* player = form.Node<TzmDXTransFileIn>(name))
                player->SetzmDXAlternativePath(folders);
        if (auto* cloud = form.Node<TzmDXTransCloud>("Cloud"))
            cloud->SetzmDXAlternativePath(folders);
    }

    bool LoadSheet(TfDSP& form, const std::string& sheet, std::FILE* err)
    {
        SetSoundFileFolders(form, sheet);
        std::error_code ec;
        if (!std::filesystem::is_regular_file(sheet, ec)) {
            std::fprintf(err, "nimbulodovo: cannot open the sheet %s: %s\n", sheet.c_str(),
                std::filesystem::exists(sheet, ec) ? "not a file" : "no such file");
            return false;
        }
        try {
            if (!form.LoadSheetFile(sheet)) {
                std::fprintf(err, "nimbulodovo: the sheet %s was not loaded\n", sheet.c_str());
                return false;
            }
        } catch (const std::exception& e) {
            std::fprintf(err, "nimbulodovo: %s: %s\n", sheet.c_str(), e.what());
            return false;
        }
        return true;
    }

    bool ApplyAssignments(TfDSP& form, const std::vector<std::string>& assignments, std::FILE* err)
    {
        for (const std::string& assignment : assignments) {
            try {
                const AppliedAssignment applied = ApplyPropertyAssignment(form, assignment);
                if (applied.changed)
                    std::fprintf(err, "nimbulodovo: note: %s is %s (asked for %s)\n",
                        applied.path.c_str(), applied.result.c_str(), applied.requested.c_str());
            } catch (const std::exception& e) {
                std::fprintf(err, "nimbulodovo: --set %s: %s\n", assignment.c_str(), e.what());
                return false;
            }
        }
        return true;
    }

} // namespace

HeadlessForm BuildHeadlessForm(const std::function<void(TfDSP&)>& bind,
    const std::string& sheetFile, const std::vector<std::string>& assignments, std::FILE* err)
{
    HeadlessForm result;
    auto form = std::make_unique<TfDSP>();
    bind(*form);
    if (!sheetFile.empty() && !LoadSheet(*form, sheetFile, err)) {
        result.exitStatus = 1;
        return result;
    }
    if (!ApplyAssignments(*form, assignments, err)) {
        result.exitStatus = 2;
        return result;
    }
    result.form = std::move(form);
    return result;
}

} // namespace nd
