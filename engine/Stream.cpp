/*
 * Implements the byte streams. The base class turns short reads and skips into StreamError.
 * MemoryStream is a growable buffer. BoundedStream is a window that keeps a block's reader inside
 * its block. Two file helpers, built on POSIX calls, read a whole file and write one through a
 * temporary and a rename. Every failure becomes a StreamError whose text names the byte offset or
 * the file.
 */
#include "engine/Stream.h"

#include "support/RegularFile.h"
#include "support/ScopeExit.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace nd {

void Stream::ReadExact(void* data, std::size_t count)
{
    // Remaining is checked before Read, so data that is too short throws without consuming any
    // bytes.
    if (static_cast<std::int64_t>(count) > Remaining() || Read(data, count) != count)
        throw StreamError("unexpected end of data at byte " + std::to_string(Position()));
}

void Stream::SkipForward(std::int64_t count)
{
    if (count < 0 || count > Remaining())
        throw StreamError("block of " + std::to_string(count) + " bytes at byte "
            + std::to_string(Position()) + " runs past the end");
    Seek(Position() + count);
}

MemoryStream::MemoryStream(std::vector<std::uint8_t> bytes)
    : bytes_(std::move(bytes))
{
}

std::size_t MemoryStream::Read(void* data, std::size_t count)
{
    // Seek, Read and Write all keep position_ within the size, so this subtraction cannot
    // underflow. At the end n is 0.
    std::size_t n = std::min(count, bytes_.size() - position_);
    if (n)
        std::memcpy(data, bytes_.data() + position_, n);
    position_ += n;
    return n;
}

void MemoryStream::Write(const void* data, std::size_t count)
{
    // Writing past the end grows the buffer; writing inside it overwrites in place.
    if (position_ + count > bytes_.size())
        bytes_.resize(position_ + count);
    // A zero count copies nothing, so data is not touched.
    if (count)
        std::memcpy(bytes_.data() + position_, data, count);
    position_ += count;
}

void MemoryStream::Seek(std::int64_t position)
{
    if (position < 0 || position > Size())
        throw StreamError("seek to byte " + std::to_string(position) + " outside the data");
    position_ = static_cast<std::size_t>(position);
}

void MemoryStream::Clear()
{
    bytes_.clear();
    position_ = 0;
}

BoundedStream::BoundedStream(Stream& outer, std::int64_t length)
    : outer_(outer)
    , start_(outer.Position())
    , end_(outer.Position() + length)
{
    // Checked only after end_ is computed. A negative length, or one reaching past the outer
    // stream's size, refuses the window.
    if (length < 0 || end_ > outer.Size())
        throw StreamError("block of " + std::to_string(length) + " bytes at byte "
            + std::to_string(start_) + " runs past the end");
}

std::size_t BoundedStream::Read(void* data, std::size_t count)
{
    // The outer stream's position is shared, so the room left is measured from its live value.
    std::int64_t left = end_ - outer_.Position();
    if (left <= 0)
        return 0;
    // For example, with end_ 100, position 90 and count 16, this reads 10 bytes.
    return outer_.Read(data, std::min<std::size_t>(count, static_cast<std::size_t>(left)));
}

void BoundedStream::Write(const void*, std::size_t)
{
    throw StreamError("a block being read cannot be written");
}

void BoundedStream::Seek(std::int64_t position)
{
    if (position < start_ || position > end_)
        throw StreamError("seek to byte " + std::to_string(position) + " outside the block");
    outer_.Seek(position);
}

std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::size_t maxBytes)
{
    std::string why;
    // A negative descriptor means the file was refused, and why carries the reason for the
    // message.
    const int fd = OpenRegularFile(path, O_RDONLY, why);
    if (fd < 0)
        throw StreamError(path + ": " + why);
    // Closes the descriptor on every exit, including the throws below.
    const ScopeExit closeFile([fd] { ::close(fd); });
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        // A read interrupted by a signal is retried rather than treated as a failure.
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            throw StreamError(path + ": " + std::strerror(errno));
        if (n == 0)
            return bytes;
        // Checked before appending, so the vector never holds more than maxBytes.
        if (bytes.size() + static_cast<std::size_t>(n) > maxBytes)
            throw StreamError(path + ": file is too large");
        bytes.insert(bytes.end(), chunk, chunk + n);
    }
}

void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes)
{
    // The temporary sits in the target's directory so the rename stays within one file system. The
    // process id keeps two processes from sharing one temporary.
    std::string temporary = path + ".tmp-" + std::to_string(::getpid());
    int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0)
        throw StreamError(path + ": " + std::strerror(errno));
    std::size_t written = 0;
    int error = 0;
    // write may take fewer bytes than asked, so the loop resumes at written.
    while (written < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            error = errno;
            break;
        }
        written += static_cast<std::size_t>(n);
    }
    // The data is flushed to disk before the rename, so the new name never points at unwritten
    // data. Once an error is recorded, the later steps are skipped.
    if (!error && ::fsync(fd) != 0)
        error = errno;
    // close always runs, but its error is kept only if no earlier one was recorded.
    if (::close(fd) != 0 && !error)
        error = errno;
    if (!error && ::rename(temporary.c_str(), path.c_str()) != 0)
        error = errno;
    // On failure the temporary is removed and the file at path is never replaced.
    if (error) {
        ::unlink(temporary.c_str());
        throw StreamError(path + ": " + std::strerror(error));
    }
}

} // namespace nd
