// The program's built-in sheets (type "NBX"), compiled into the program from data/builtin: the
// new sheets of the File menu and the beginner sheets.
// Thread: GUI; may allocate.
#pragma once

#include "app/EmbeddedFile.h"

#include <span>
#include <string>
#include <vector>

namespace nd {

// One sheet's bytes as compiled in.
using EmbeddedSheet = EmbeddedFile;

// Every compiled-in sheet, in menu order (defined by the source the build generates).
std::span<const EmbeddedSheet> EmbeddedBuiltinSheets();

// The names of the compiled-in sheets, in menu order.
std::vector<std::string> ProgramBuiltinSheetNames();

// Registers every compiled-in sheet under its name and the type "NBX"; calling it again does no
// harm.
void RegisterProgramBuiltinSheets();

} // namespace nd
