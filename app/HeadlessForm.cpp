#include "app/HeadlessForm.h"

#include "app/OptionsStore.h"
#include "app/ProgramBuiltinSheets.h"
#include "app/PropertyAssignment.h"
#include "app/TzmNimbuloProps.h"
#include "engine/BuiltinSheets.h"
#include "engine/TzmDXStreamLoad.h"
#include "support/DataFolders.h"

#include <exception>
#include <filesystem>

namespace nd {
namespace {

    std::string SamplesFolder() { return (ProgramFolder() / "samples").string(); }

    // A sheet names its sound files without folders when they travel with it: the players and
    // the cloud look in the sheet's folder, then in the program's "samples" folder.
    bool LoadSheet(TfAction& form, const std::string& sheet, std::FILE* err)
    {
        form.SetSoundFileFolders(
            std::filesystem::absolute(sheet).parent_path().string() + ";" + SamplesFolder());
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

    bool LoadBuiltinSheet(TfAction& form, const std::string& name, std::FILE* err)
    {
        if (!FindBuiltinSheet(name, form.Open().zmResourceType())) {
            std::string names;
            for (const std::string& known : ProgramBuiltinSheetNames())
                names += (names.empty() ? "" : ", ") + known;
            std::fprintf(err, "nimbulodovo: there is no built-in sheet %s; there are: %s\n",
                name.c_str(), names.c_str());
            return false;
        }
        try {
            if (!form.LoadBuiltInSheet(name)) {
                std::fprintf(
                    err, "nimbulodovo: the built-in sheet %s was not loaded\n", name.c_str());
                return false;
            }
        } catch (const std::exception& e) {
            std::fprintf(err, "nimbulodovo: the built-in sheet %s: %s\n", name.c_str(), e.what());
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

HeadlessForm BuildHeadlessForm(
    const std::function<void(TfAction&)>& bind, const HeadlessFormRequest& request, std::FILE* err)
{
    HeadlessForm result;
    auto form = std::make_unique<TfAction>();
    bind(*form);
    if (request.programStart) {
        OptionsStore().Read(form->Opt(), err);
        form->FirstShow("");
    }
    bool loaded = true;
    if (!request.sheetFile.empty())
        loaded = LoadSheet(*form, request.sheetFile, err);
    else if (!request.builtinSheet.empty())
        loaded = LoadBuiltinSheet(*form, request.builtinSheet, err);
    if (!loaded) {
        result.exitStatus = 1;
        return result;
    }
    if (!ApplyAssignments(*form, request.assignments, err)) {
        result.exitStatus = 2;
        return result;
    }
    result.form = std::move(form);
    return result;
}

} // namespace nd
