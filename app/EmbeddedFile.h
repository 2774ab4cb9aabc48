// EmbeddedFile: the bytes of a data file compiled into the program (built-in sheets, window
// layouts); the build generates the tables from the files (EmbedFiles.cmake).
// Thread: any; the bytes are constant.
#pragma once

#include <cstddef>
#include <span>

namespace nd {

struct EmbeddedFile {
    const char* name;
    const unsigned char* bytes;
    std::size_t size;
};

} // namespace nd
