/*
 * Opens a path without blocking, checks with fstat that it is a regular file, and only then
 * switches the descriptor back to blocking reads. RegularFileProblem runs the same check and
 * closes the descriptor at once.
 */
#include "support/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nd {
namespace {

    const char* KindOf(mode_t mode)
    {
        if (S_ISDIR(mode))
            return "a folder";
        if (S_ISFIFO(mode))
            return "a named pipe";
        if (S_ISCHR(mode) || S_ISBLK(mode))
            return "a device";
        if (S_ISSOCK(mode))
            return "a socket";
        return "not a file";
    }

} // namespace

int OpenRegularFile(const std::string& path, int accessFlags, std::string& why)
{
    // O_NONBLOCK: opening a named pipe would otherwise wait for a writer.
    const int fd = ::open(path.c_str(), accessFlags | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) {
        why = std::strerror(errno);
        return -1;
    }
    struct stat st { };
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        // st_mode stays 0 only when fstat failed, and then errno gives the reason; otherwise the
        // file type is named.
        why = st.st_mode == 0 ? std::string(std::strerror(errno))
                              : std::string("not a regular file: it is ") + KindOf(st.st_mode);
        ::close(fd);
        return -1;
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    // why is empty on success, so callers can test it.
    why.clear();
    return fd;
}

std::string RegularFileProblem(const std::string& path)
{
    std::string why;
    const int fd = OpenRegularFile(path, O_RDONLY, why);
    if (fd >= 0)
        ::close(fd);
    return why;
}

} // namespace nd
