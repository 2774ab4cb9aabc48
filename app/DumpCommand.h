// The "--dump" command: what a sheet file holds, block by block, described while the program's
// own load reads it, so the dump refuses exactly the sheets the program would not load.
// Thread: GUI (the program's main thread); file I/O, may allocate.
#pragma once

#include <cstdio>
#include <string>

namespace nd {

// Writes the description to out (as far as the sheet could be read) and why the sheet would not
// load to err. Sound files the sheet names are not opened. Returns the exit status: 0 when the
// sheet loads, 1 when it would not.
int RunDumpCommand(const std::string& sheetFile, std::FILE* out, std::FILE* err);

} // namespace nd
