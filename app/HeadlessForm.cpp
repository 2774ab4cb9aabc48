/*
 * Builds a form without a window for command-line runs. The form is a MIDI form or a plain one,
 * bound by the caller, and may be given the stored options and its first show. It is then loaded
 * from a sheet file or a built-in sheet and changed by property assignments. Failures are written
 * to err and become exit statuses: 1 for a sheet that does not load and 2 for a failed assignment.
 * PlayLoadList starts a load list on a form that is ready.
 */
#include "app/HeadlessForm.h"

#include "app/ActionTable.h"
#include "app/LoadListController.h"
#include "app/OptionsStore.h"
#include "app/ProgramBuiltinSheets.h"
#include "app/PropertyAssignment.h"
#include "app/StartArguments.h"
#include "app/TfMidi.h"
#include "app/TzmNimbuloProps.h"
#include "engine/BuiltinSheets.h"
#include "engine/TzmDXStreamLoad.h"
#include "support/DataFolders.h"
#include "support/PrintableText.h"

#include <exception>
#include <filesystem>

namespace nd {
namespace {

    std::string SamplesFolder() { return (ProgramFolder() / "samples").string(); }

    void Report(std::FILE* err, const std::string& text)
    {
        WriteText(err, "nimbulodovo: " + text + "\n");
    }

    // A load that stopped at bytes that make no token read nothing after them.
    void WarnOfStrayData(const TfAction& form, const std::string& sheet, std::FILE* err)
    {
        const SheetLoadReport& report = form.Open().LastLoadReport();
        // A negative strayAt means the whole file was read.
        if (report.strayAt >= 0)
            Report(err,
                "warning: " + sheet + ": the load stopped at stray data at byte "
                    + std::to_string(report.strayAt) + "; " + std::to_string(report.unreadBlocks)
                    + " blocks after it were not read");
    }

    // A sheet names its sound files without folders when they travel with it: the players and
    // the cloud look in the sheet's folder, then in the program's "samples" folder.
    bool LoadSheet(TfAction& form, const std::string& sheet, std::FILE* err)
    {
        // The folders are set before the load, so they are in place while the sheet is read; the
        // sheet's own folder comes first in the ";" list.
        form.SetSoundFileFolders(
            std::filesystem::absolute(sheet).parent_path().string() + ";" + SamplesFolder());
        // The error_code overloads keep a missing or unreadable path from throwing; exists only
        // chooses the wording of the message.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(sheet, ec)) {
            Report(err,
                "cannot open the sheet " + sheet + ": "
                    + (std::filesystem::exists(sheet, ec) ? "not a file" : "no such file"));
            return false;
        }
        try {
            // A refusal with no reason still gets a line of output, and an exception thrown while
            // reading becomes a report instead of ending the command.
            if (!form.LoadSheetFile(sheet)) {
                const std::string& why = form.Open().LastLoadReport().refusal;
                Report(err, sheet + ": " + (why.empty() ? "the sheet was not loaded" : why));
                return false;
            }
        } catch (const std::exception& e) {
            Report(err, sheet + ": " + PrintableText(e.what()));
            return false;
        }
        WarnOfStrayData(form, sheet, err);
        return true;
    }

    bool LoadBuiltinSheet(TfAction& form, const std::string& name, std::FILE* err)
    {
        // An unknown name lists every known built-in sheet, separated by commas.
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
        // Assignments are applied in order and stop at the first one that throws; a value the
        // property adjusted is only noted and does not fail the run.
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
    std::unique_ptr<TfAction> form
        = request.midi ? std::make_unique<TfMidi>() : std::make_unique<TfAction>();
    bind(*form);
    // Only a program start reads the stored options and runs the first show, and optionsRead can
    // adjust the options between those two steps.
    if (request.programStart) {
        OptionsStore().Read(form->Opt(), err);
        if (request.optionsRead)
            request.optionsRead(*form);
        form->FirstShow("");
    }
    if (request.beforeLoad)
        request.beforeLoad(*form);
    bool loaded = true;
    // A load list is not loaded here: the caller plays it with PlayLoadList once the form exists.
    // A sheet file takes precedence over a built-in sheet name.
    if (KindOfStartFile(request.sheetFile) == StartFileKind::LoadList)
        ; // the command plays it once the form is ready
    else if (!request.sheetFile.empty())
        loaded = LoadSheet(*form, request.sheetFile, err);
    else if (!request.builtinSheet.empty())
        loaded = LoadBuiltinSheet(*form, request.builtinSheet, err);
    // On failure result.form stays null, and the partly built form is destroyed on return.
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

bool PlayLoadList(TfAction& form, const std::string& listFile,
    const std::function<double()>& secondsNow, std::FILE* out, std::FILE* err)
{
    LoadListController& list = form.ListControl();
    if (!list.Read(listFile)) {
        Report(err, "the load list " + listFile + " was not read");
        return false;
    }
    if (list.List().Count() == 0) {
        Report(err, "the load list " + listFile + " holds no sheet");
        return false;
    }
    // The callback keeps references to list and out, so both must outlive the list's loading.
    list.onEntryLoaded = [&list, secondsNow, out](int index, bool loaded) {
        char at[32];
        // Writes lines such as "nimbulodovo: 3.25 s: sheet 2 of 5: path"; the index is shown
        // counting from one.
        std::snprintf(at, sizeof at, "%.2f s", secondsNow());
        WriteText(out,
            "nimbulodovo: " + std::string(at) + ": " + (loaded ? "sheet " : "failed sheet ")
                + std::to_string(index + 1) + " of " + std::to_string(list.List().Count()) + ": "
                + PrintableText(list.List().Path(index)) + "\n");
        std::fflush(out);
    };
    // Runs the list through the program's action with the value 1; success is judged by whether an
    // entry is loaded afterwards.
    form.ExecuteAction(kActionLoadListRun, 1);
    if (list.List().LoadedIndex() == LoadList::kNone) {
        Report(err, "the sheet the load list " + listFile + " starts with was not loaded");
        return false;
    }
    return true;
}

} // namespace nd
