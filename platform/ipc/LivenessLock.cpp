#include "platform/ipc/LivenessLock.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>

namespace nd {

namespace {

    int LockRetried(int fd, int operation) noexcept
    {
        int result;
        do
            result = ::flock(fd, operation);
        while (result != 0 && errno == EINTR);
        return result;
    }

} // namespace

bool TryHoldLiveness(int fd) noexcept { return LockRetried(fd, LOCK_EX | LOCK_NB) == 0; }

bool LivenessHeldElsewhere(int fd) noexcept
{
    if (LockRetried(fd, LOCK_SH | LOCK_NB) != 0)
        return errno == EWOULDBLOCK;
    LockRetried(fd, LOCK_UN);
    return false;
}

bool TryHoldByteLock(int fd, long offset) noexcept
{
    // A lock of the open file description: unlike a process's record lock it also keeps a second
    // open in the same process out.
    struct flock lock { };
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = offset;
    lock.l_len = 1;
    int result;
    do
        result = ::fcntl(fd, F_OFD_SETLK, &lock);
    while (result != 0 && errno == EINTR);
    return result == 0;
}

} // namespace nd
