/*
 * Manages one POSIX shared-memory object: its descriptor and a read-write shared mapping of its
 * first bytes. Create makes a new object, takes the liveness lock that marks its maker as alive,
 * then sizes and maps it. Open attaches to an existing object owned by the given user and maps at
 * most the size asked. Every failure returns a closed block and, when why is given, the reason.
 * Resize and Remap rebuild the view from the object's real size, so data_ may move after either
 * call.
 */
#include "platform/ipc/SharedMemoryBlock.h"

#include "platform/ipc/LivenessLock.h"
#include "platform/ipc/PosixIpcName.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace nd {

namespace {

    // Maps errno from shm_open to the caller's categories; anything unlisted is a system failure.
    SharedMemoryBlock::Failure FailureOf(int error) noexcept
    {
        switch (error) {
        case ENOENT:
            return SharedMemoryBlock::Failure::NotFound;
        case EEXIST:
            return SharedMemoryBlock::Failure::Exists;
        case EACCES:
        case EPERM:
            return SharedMemoryBlock::Failure::Refused;
        default:
            return SharedMemoryBlock::Failure::System;
        }
    }

    void Tell(SharedMemoryBlock::Failure* why, SharedMemoryBlock::Failure failure) noexcept
    {
        if (why)
            *why = failure;
    }

    int TruncateRetried(int fd, std::size_t bytes) noexcept
    {
        int result;
        do
            result = ::ftruncate(fd, static_cast<off_t>(bytes));
        while (result != 0 && errno == EINTR);
        return result;
    }

} // namespace

SharedMemoryBlock::~SharedMemoryBlock() { Close(); }

SharedMemoryBlock::SharedMemoryBlock(SharedMemoryBlock&& other) noexcept
    : fd_(std::exchange(other.fd_, -1))
    , data_(std::exchange(other.data_, nullptr))
    , mapped_(std::exchange(other.mapped_, 0))
{
}

SharedMemoryBlock& SharedMemoryBlock::operator=(SharedMemoryBlock&& other) noexcept
{
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
        data_ = std::exchange(other.data_, nullptr);
        mapped_ = std::exchange(other.mapped_, 0);
    }
    return *this;
}

SharedMemoryBlock SharedMemoryBlock::Create(std::string_view name, std::size_t bytes, Failure* why)
{
    SharedMemoryBlock block;
    block.fd_ = ::shm_open(PosixIpcName(name).c_str(), O_RDWR | O_CREAT | O_EXCL, 0600);
    if (block.fd_ < 0) {
        Tell(why, FailureOf(errno));
        // On each early return the local block is destroyed and closes its descriptor, which also
        // drops any lock taken through it.
        return {};
    }
    // Between shm_open and this lock another process may judge the object stale and take it
    // over; it then owns the name, and we step back without touching it.
    if (!TryHoldLiveness(block.fd_)) {
        Tell(why, Failure::Contended);
        return {};
    }
    // After a failed size or map the name is unlinked, since this process made it and holds its
    // lock.
    if (TruncateRetried(block.fd_, bytes) != 0 || !block.MapBytes(bytes)) {
        Tell(why, Failure::System);
        ::shm_unlink(PosixIpcName(name).c_str());
        return {};
    }
    Tell(why, Failure::None);
    return block;
}

SharedMemoryBlock SharedMemoryBlock::Open(
    std::string_view name, std::size_t mapAtMost, uid_t owner, Failure* why)
{
    SharedMemoryBlock block;
    block.fd_ = ::shm_open(PosixIpcName(name).c_str(), O_RDWR, 0);
    if (block.fd_ < 0) {
        Tell(why, FailureOf(errno));
        return {};
    }
    struct stat status { };
    if (::fstat(block.fd_, &status) != 0) {
        Tell(why, Failure::System);
        return {};
    }
    // An object made by another user is refused even when its mode would let us open it.
    if (status.st_uid != owner) {
        Tell(why, Failure::NotOurs);
        return {};
    }
    // mapAtMost 0 opens without mapping; data_ stays null until Remap or Resize.
    if (mapAtMost > 0 && !block.Remap(mapAtMost)) {
        Tell(why, Failure::System);
        return {};
    }
    Tell(why, Failure::None);
    return block;
}

bool SharedMemoryBlock::Unlink(std::string_view name) noexcept
{
    return ::shm_unlink(PosixIpcName(name).c_str()) == 0;
}

std::size_t SharedMemoryBlock::RealSize() const noexcept
{
    struct stat status { };
    if (fd_ < 0 || ::fstat(fd_, &status) != 0 || status.st_size < 0)
        return 0;
    return static_cast<std::size_t>(status.st_size);
}

bool SharedMemoryBlock::Resize(std::size_t bytes) noexcept
{
    if (fd_ < 0)
        return false;
    // Resize only grows the object, and the view always covers the whole real size: asking 4096 of
    // an 8192-byte object maps 8192.
    if (bytes > RealSize() && TruncateRetried(fd_, bytes) != 0)
        return false;
    return MapBytes(RealSize());
}

bool SharedMemoryBlock::Remap(std::size_t mapAtMost) noexcept
{
    if (fd_ < 0)
        return false;
    const std::size_t real = RealSize();
    // Maps the smaller of the real size and mapAtMost: a 100-byte object with mapAtMost 4096 maps
    // 100.
    return MapBytes(real < mapAtMost ? real : mapAtMost);
}

// The new view is made before the old one goes, so a failure leaves the old view usable.
bool SharedMemoryBlock::MapBytes(std::size_t bytes) noexcept
{
    // A zero-byte mapping is refused, which is also how an empty object or a failed fstat makes
    // Remap and Resize fail.
    if (bytes == 0)
        return false;
    void* view = ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, fd_, 0);
    if (view == MAP_FAILED)
        return false;
    if (data_)
        ::munmap(data_, mapped_);
    data_ = static_cast<std::byte*>(view);
    mapped_ = bytes;
    return true;
}

void SharedMemoryBlock::Close() noexcept
{
    if (data_)
        ::munmap(data_, mapped_);
    if (fd_ >= 0)
        ::close(fd_);
    // The fields are reset even when nothing was open, so Close may run again, as the destructor
    // does after an explicit Close.
    fd_ = -1;
    data_ = nullptr;
    mapped_ = 0;
}

} // namespace nd
