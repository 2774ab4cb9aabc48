// Byte streams for sheets and undo snapshots: an in-memory stream and a bounded view that keeps
// a reader inside one block. Reads past the end throw StreamError.
// Thread: GUI; may allocate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

namespace nd {

// Damaged or truncated stream data; the message says what is wrong.
class StreamError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class Stream {
public:
    virtual ~Stream() = default;
    // Reads up to count bytes; returns how many were read.
    virtual std::size_t Read(void* data, std::size_t count) = 0;
    virtual void Write(const void* data, std::size_t count) = 0;
    virtual std::int64_t Position() const = 0;
    // Moves to an absolute position; throws StreamError outside 0 .. Size().
    virtual void Seek(std::int64_t position) = 0;
    virtual std::int64_t Size() const = 0;

    std::int64_t Remaining() const { return Size() - Position(); }
    // Reads exactly count bytes or throws StreamError.
    void ReadExact(void* data, std::size_t count);
    // Skips count bytes forward; throws StreamError when count is negative or runs past the end.
    void SkipForward(std::int64_t count);
};

class MemoryStream : public Stream {
public:
    MemoryStream() = default;
    explicit MemoryStream(std::vector<std::uint8_t> bytes);

    std::size_t Read(void* data, std::size_t count) override;
    void Write(const void* data, std::size_t count) override;
    std::int64_t Position() const override { return static_cast<std::int64_t>(position_); }
    void Seek(std::int64_t position) override;
    std::int64_t Size() const override { return static_cast<std::int64_t>(bytes_.size()); }

    void Clear();
    const std::vector<std::uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<std::uint8_t> bytes_;
    std::size_t position_ = 0;
};

// A window [start, start + length) of another stream. Positions are those of the outer stream,
// so a reader can compare them with its block's start; nothing outside the window is reachable.
class BoundedStream : public Stream {
public:
    BoundedStream(Stream& outer, std::int64_t length);

    std::size_t Read(void* data, std::size_t count) override;
    void Write(const void* data, std::size_t count) override;
    std::int64_t Position() const override { return outer_.Position(); }
    void Seek(std::int64_t position) override;
    std::int64_t Size() const override { return end_; }

private:
    Stream& outer_;
    std::int64_t start_;
    std::int64_t end_;
};

// Reads a whole file; throws StreamError naming the file and the reason.
std::vector<std::uint8_t> ReadFileBytes(const std::string& path, std::size_t maxBytes);
// Writes a file through a temporary beside it and a rename, so a failure never destroys the
// previous file; throws StreamError naming the file and the reason.
void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes);

} // namespace nd
