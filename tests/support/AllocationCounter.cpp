// The replaced allocator of the allocation tests: counts, then forwards to glibc.
#include "tests/support/AllocationCounter.h"

#include <cstddef>

namespace testsupport::allocation
{
thread_local bool countingThisThread = false;
std::atomic<long> allocations { 0 };
std::atomic<long> frees { 0 };
} // namespace testsupport::allocation

namespace
{
using namespace testsupport::allocation;

void countAllocation() noexcept
{
    if (countingThisThread)
        allocations.fetch_add (1, std::memory_order_relaxed);
}
} // namespace

// glibc's own entry points; the replacements below count and forward to them. JUCE allocates
// with std::malloc (HeapBlock, MidiMessage) and libstdc++'s operator new calls malloc, so this
// sees both.
extern "C"
{
void* __libc_malloc (size_t);
void* __libc_calloc (size_t, size_t);
void* __libc_realloc (void*, size_t);
void* __libc_memalign (size_t, size_t);
void __libc_free (void*);

void* malloc (size_t size)
{
    countAllocation();
    return __libc_malloc (size);
}

void* calloc (size_t n, size_t size)
{
    countAllocation();
    return __libc_calloc (n, size);
}

void* realloc (void* p, size_t size)
{
    countAllocation();
    return __libc_realloc (p, size);
}

void* memalign (size_t alignment, size_t size)
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

void* aligned_alloc (size_t alignment, size_t size)
{
    countAllocation();
    return __libc_memalign (alignment, size);
}

int posix_memalign (void** result, size_t alignment, size_t size)
{
    countAllocation();
    *result = __libc_memalign (alignment, size);
    return *result != nullptr ? 0 : 12; // ENOMEM
}

void free (void* p)
{
    if (p != nullptr && countingThisThread)
        frees.fetch_add (1, std::memory_order_relaxed);
    __libc_free (p);
}
}

