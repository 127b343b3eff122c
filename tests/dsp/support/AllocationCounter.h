#pragma once

// Counts the global operator new calls of the current thread (AllocationCounter.cpp replaces
// the operators), so a test can show that a stretch of code allocates nothing.

#include <cstddef>

namespace morva::test
{

std::size_t allocationsOnThisThread() noexcept;

/** Allocations made on this thread since construction. */
class AllocationScope
{
public:
    AllocationScope() noexcept : start (allocationsOnThisThread()) {}
    std::size_t count() const noexcept { return allocationsOnThisThread() - start; }

private:
    std::size_t start;
};

} // namespace morva::test
