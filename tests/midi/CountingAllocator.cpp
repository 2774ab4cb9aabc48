// Replaces the global allocation functions for the midi suite; every form ends in malloc and
// free, so the sanitizers still see each block.
#include "CountingAllocator.h"

#include <cstdlib>
#include <new>

namespace nd::test {
namespace countingallocator {

    // One count per thread, so a test reads only the allocations made on its own thread and work
    // on other threads doesn't disturb it.
    thread_local std::uint64_t allocations = 0;

    // Counts the call before trying, so a request that ends in bad_alloc is counted too. The plain
    // forms pass alignment 0, which takes the malloc path.
    void* Allocate(std::size_t size, std::size_t alignment)
    {
        ++allocations;
        // A zero-byte new must still return a distinct non-null pointer, and malloc(0) may return
        // null, which would then throw.
        if (size == 0)
            size = 1;
        // aligned_alloc wants a size that is a multiple of the alignment, so 40 bytes at alignment
        // 64 become (40 + 63) / 64 * 64 = 64.
        void* p = alignment <= alignof(std::max_align_t)
            ? std::malloc(size)
            : std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
        if (!p)
            throw std::bad_alloc();
        return p;
    }

} // namespace countingallocator

std::uint64_t AllocationsOnThisThread() noexcept { return countingallocator::allocations; }

} // namespace nd::test

using nd::test::countingallocator::Allocate;

void* operator new(std::size_t size) { return Allocate(size, 0); }
void* operator new[](std::size_t size) { return Allocate(size, 0); }
void* operator new(std::size_t size, std::align_val_t a)
{
    return Allocate(size, static_cast<std::size_t>(a));
}
void* operator new[](std::size_t size, std::align_val_t a)
{
    return Allocate(size, static_cast<std::size_t>(a));
}
// The nothrow forms turn the bad_alloc from Allocate into nullptr.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(size, 0);
    } catch (...) {
        return nullptr;
    }
}
// Every form releases with free, which accepts both malloc and aligned_alloc blocks, so the size
// and alignment arguments go unused.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
void operator delete(void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t, std::align_val_t) noexcept { std::free(p); }
void operator delete(void* p, const std::nothrow_t&) noexcept { std::free(p); }
void operator delete[](void* p, const std::nothrow_t&) noexcept { std::free(p); }
