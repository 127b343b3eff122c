/*
 * Replaces the global new and delete operators shown here so that each allocation through them
 * raises a per-thread counter, which allocationsOnThisThread reports; memory comes from malloc and
 * goes back to free.
 */
#include "AllocationCounter.h"

#include <cstdlib>
#include <new>

namespace
{
    // Because this is thread_local, allocations on other threads never change this thread's count.
    thread_local std::size_t allocations = 0;

    void* allocate (std::size_t size)
    {
        ++allocations;
        // A zero-byte request asks malloc for one byte, so a successful new never returns null.
        if (void* p = std::malloc (size == 0 ? 1 : size))
            return p;
        throw std::bad_alloc();
    }
}

namespace morva::test
{
std::size_t allocationsOnThisThread() noexcept { return allocations; }
}

void* operator new (std::size_t size) { return allocate (size); }
void* operator new[] (std::size_t size) { return allocate (size); }
// The nothrow forms also count, but they return null on failure instead of throwing.
void* operator new (std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc (size == 0 ? 1 : size);
}
void* operator new[] (std::size_t size, const std::nothrow_t&) noexcept
{
    ++allocations;
    return std::malloc (size == 0 ? 1 : size);
}
// The delete forms only free and never decrement, so the counter measures allocations, not live
// blocks.
void operator delete (void* p) noexcept { std::free (p); }
void operator delete[] (void* p) noexcept { std::free (p); }
void operator delete (void* p, std::size_t) noexcept { std::free (p); }
void operator delete[] (void* p, std::size_t) noexcept { std::free (p); }
void operator delete (void* p, const std::nothrow_t&) noexcept { std::free (p); }
void operator delete[] (void* p, const std::nothrow_t&) noexcept { std::free (p); }
