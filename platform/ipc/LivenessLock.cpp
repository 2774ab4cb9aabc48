#include "platform/ipc/LivenessLock.h"

#include <cerrno>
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

} // namespace nd
