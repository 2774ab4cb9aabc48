/*
 * Wraps a POSIX file descriptor as a Stream. The constructor opens the file and can take a
 * non-blocking flock; for Create it empties the file only after the lock is held. Reads and writes
 * use pread and pwrite at the stream's own position, so the descriptor's offset is never used, and
 * both retry on EINTR. Each failure throws StreamError with the path and the system's text.
 */
#include "soundfiles/FileStream.h"

#include "support/RegularFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace nd {

FileStream::FileStream(const std::string& path, Mode mode, Lock lock)
    : path_(path)
{
    // O_CLOEXEC keeps the descriptor out of programs started through exec.
    int flags = O_CLOEXEC;
    switch (mode) {
    case Mode::Read:
        flags |= O_RDONLY;
        break;
    case Mode::ReadWrite:
        flags |= O_RDWR;
        break;
    case Mode::Create:
        // No O_TRUNC: a file someone else holds locked must not be emptied under them.
        flags |= O_RDWR | O_CREAT;
        break;
    }
    if (mode == Mode::Create) {
        fd_ = ::open(path.c_str(), flags, 0666);
        if (fd_ < 0)
            Fail("cannot open", errno);
    } else {
        // An existing file is read: a named pipe or a device is refused before it can block.
        std::string why;
        fd_ = OpenRegularFile(path, flags & ~O_CLOEXEC, why);
        if (fd_ < 0)
            throw StreamError(path_ + ": cannot open (" + why + ")");
    }
    // With LOCK_NB, a conflicting lock held elsewhere fails at once with EWOULDBLOCK, reported as
    // "file is in use", instead of waiting.
    if (lock != Lock::None
        && ::flock(fd_, (lock == Lock::Shared ? LOCK_SH : LOCK_EX) | LOCK_NB) != 0) {
        // errno is saved because close may overwrite it. The descriptor is closed here because the
        // destructor does not run when a constructor throws.
        int error = errno;
        ::close(fd_);
        fd_ = -1;
        Fail(error == EWOULDBLOCK ? "file is in use" : "cannot lock", error);
    }
    // The emptying comes after the lock, so it happens only once this stream holds the file.
    if (mode == Mode::Create && ::ftruncate(fd_, 0) != 0) {
        int error = errno;
        ::close(fd_);
        fd_ = -1;
        Fail("cannot empty", error);
    }
}

FileStream::~FileStream()
{
    if (fd_ >= 0)
        ::close(fd_);
}

void FileStream::Fail(const std::string& what, int error) const
{
    throw StreamError(path_ + ": " + what + " (" + std::strerror(error) + ")");
}

std::size_t FileStream::Read(void* data, std::size_t count)
{
    auto* bytes = static_cast<std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::pread(fd_, bytes + done, count - done, position_);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("read error", errno);
        }
        // A return of 0 is end of file, so Read can return fewer bytes than asked.
        if (n == 0)
            break;
        done += static_cast<std::size_t>(n);
        position_ += n;
    }
    return done;
}

void FileStream::Write(const void* data, std::size_t count)
{
    const auto* bytes = static_cast<const std::uint8_t*>(data);
    std::size_t done = 0;
    while (done < count) {
        ssize_t n = ::pwrite(fd_, bytes + done, count - done, position_);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            Fail("write error", errno);
        }
        // A write that makes no progress would loop forever, so it is reported as ENOSPC.
        if (n == 0)
            Fail("write error", ENOSPC);
        done += static_cast<std::size_t>(n);
        position_ += n;
    }
}

void FileStream::Seek(std::int64_t position)
{
    // Seeking to exactly Size() is allowed and leaves the position at end of file.
    if (position < 0 || position > Size())
        throw StreamError(
            path_ + ": seek to byte " + std::to_string(position) + " outside the file");
    position_ = position;
}

std::int64_t FileStream::Size() const
{
    struct stat info { };
    // The size comes from fstat on every call, so it includes what this stream has written.
    if (::fstat(fd_, &info) != 0)
        Fail("cannot read the size", errno);
    return info.st_size;
}

} // namespace nd
