// LivenessLock: whether the process that made a shared object is still alive, told by an
// advisory flock on the object's file descriptor. The maker holds the lock for as long as it
// lives; the kernel drops it when the process ends, however it ends.
// Thread: any; each call is one short system call.
#pragma once

namespace nd {

// Takes the exclusive lock without waiting; false when someone else holds a lock on the object.
// The lock belongs to the open file description, so it lasts until fd (and every copy of it)
// is closed.
bool TryHoldLiveness(int fd) noexcept;

// True while another open of the object holds the exclusive lock. Probes with a shared lock
// that is dropped at once, so the probe never keeps a maker out for more than an instant. Never
// call it on the holder's own descriptor: the probe would turn its lock into a shared one.
bool LivenessHeldElsewhere(int fd) noexcept;

// Takes an exclusive lock on one byte of the object without waiting; false when another open of
// the object holds it, in this process or another. The lock lasts until fd is closed or its
// process ends, however it ends: a claim marked by it dies with its claimer.
bool TryHoldByteLock(int fd, long offset) noexcept;

} // namespace nd
