// The steps the headless commands share before they run the program: build the form, bind it to
// the command's device, load the sheet and apply the property assignments.
// Thread: GUI (the program's main thread); file I/O, may allocate.
#pragma once

#include "app/TfDSP.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace nd {

struct HeadlessForm {
    std::unique_ptr<TfDSP> form; // null when a step failed
    int exitStatus = 0; // 1: the sheet could not be read or loaded; 2: an assignment did not fit
};

// Builds the form (install the GUI dispatcher first: the graphics timer's thread needs it), lets
// bind attach it to the command's device, loads sheetFile unless it is empty (its sound files
// are looked for beside it, then in the program's "samples" folder) and applies the assignments
// in order, noting on err every value the property adjusted. A failed step writes why to err.
HeadlessForm BuildHeadlessForm(const std::function<void(TfDSP&)>& bind,
    const std::string& sheetFile, const std::vector<std::string>& assignments, std::FILE* err);

} // namespace nd
