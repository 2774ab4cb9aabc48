// Opening a file for reading that refuses anything but a regular file at once: a named pipe, a
// device or a folder would block the program or feed it data without end.
// Thread: any; file I/O.
#pragma once

#include <string>

namespace nd {

// A descriptor (close-on-exec, blocking reads) of the regular file at path, opened with
// accessFlags (O_RDONLY or O_RDWR); -1 when it cannot be opened, and then why says so ("no such
// file or directory", "not a regular file: it is a named pipe"). Never waits for a writer.
int OpenRegularFile(const std::string& path, int accessFlags, std::string& why);

// Empty when path is a regular file that can be read; else why not, as above. For paths that
// a library opens itself.
std::string RegularFileProblem(const std::string& path);

} // namespace nd
