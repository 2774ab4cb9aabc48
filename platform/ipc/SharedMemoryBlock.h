// SharedMemoryBlock: a named POSIX shared-memory object mapped read/write, owned by the process
// that created it (which also holds its liveness lock) or opened by another process of the same
// user. Sizes always come from the object itself, never from anything stored inside it.
// Thread: any, not concurrently on one object; Create, Open, Resize and Remap make system calls
// and map memory (keep them off an audio thread unless the caller accepts that).
#pragma once

#include <cstddef>
#include <string_view>
#include <sys/types.h>

namespace nd {

class SharedMemoryBlock {
public:
    enum class Failure {
        None,
        NotFound, // no object of that name
        Exists, // Create: the name is taken
        Contended, // Create: another process took the new object's lock first
        NotOurs, // Open: the object belongs to another user
        Refused, // no permission
        System, // any other failure of the system
    };

    SharedMemoryBlock() = default;
    ~SharedMemoryBlock();
    SharedMemoryBlock(SharedMemoryBlock&& other) noexcept;
    SharedMemoryBlock& operator=(SharedMemoryBlock&& other) noexcept;
    SharedMemoryBlock(const SharedMemoryBlock&) = delete;
    SharedMemoryBlock& operator=(const SharedMemoryBlock&) = delete;

    // Makes a new object of bytes zero bytes, mode 0600, and maps it. The creator holds the
    // object's liveness lock from the moment the name exists, so a process that sees the name
    // can tell a live maker from a dead one. A failed Create never unlinks the name: it may
    // already belong to someone else.
    static SharedMemoryBlock Create(
        std::string_view name, std::size_t bytes, Failure* why = nullptr);
    // Opens an existing object owned by owner and maps at most mapAtMost bytes of it (0 maps
    // nothing: the object is only held open).
    static SharedMemoryBlock Open(
        std::string_view name, std::size_t mapAtMost, uid_t owner, Failure* why = nullptr);
    // Removes the name; processes that have the object open keep it until they close it.
    static bool Unlink(std::string_view name) noexcept;

    bool IsOpen() const noexcept { return fd_ >= 0; }
    std::byte* Data() const noexcept { return data_; }
    std::size_t MappedSize() const noexcept { return mapped_; }
    // The object's size now, from the system (0 when it cannot be told).
    std::size_t RealSize() const noexcept;
    int Fd() const noexcept { return fd_; }

    // Creator: grows the object to bytes (never shrinks it: other processes may be reading the
    // old range) and maps all of it. The contents stay.
    bool Resize(std::size_t bytes) noexcept;
    // Viewer: maps min(real size, mapAtMost) bytes anew, after the creator grew the object.
    bool Remap(std::size_t mapAtMost) noexcept;
    void Close() noexcept;

private:
    bool MapBytes(std::size_t bytes) noexcept;

    int fd_ = -1;
    std::byte* data_ = nullptr;
    std::size_t mapped_ = 0;
};

} // namespace nd
