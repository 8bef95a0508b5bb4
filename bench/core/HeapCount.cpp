// Counting wrappers around glibc's allocator for the benchmarks' heap figures.
#include "bench/core/HeapCount.h"

#include <malloc.h>

#include <atomic>
#include <cerrno>

extern "C" {
void* __libc_malloc(std::size_t);
void* __libc_calloc(std::size_t, std::size_t);
void* __libc_realloc(void*, std::size_t);
void* __libc_memalign(std::size_t, std::size_t);
void __libc_free(void*);
}

namespace {

// Both have constant initialisers, so they are ready for allocations made before the program's
// constructors run.
std::atomic<std::size_t> g_nLive{0};
std::atomic<std::size_t> g_nPeak{0};

// Null counts 0. On 64-bit, malloc(1) has 24 usable bytes and counts as 32.
std::size_t ChunkSize(void* p) {
    return p ? malloc_usable_size(p) + sizeof(std::size_t) : 0;
}

// fetch_add gives the total before the addition, so the block's size is added again to get the new
// one.
void* Counted(void* p) {
    const std::size_t nLive =
        g_nLive.fetch_add(ChunkSize(p), std::memory_order_relaxed) + ChunkSize(p);
    std::size_t nPeak = g_nPeak.load(std::memory_order_relaxed);
    // A failed exchange reloads nPeak, so the loop ends once another thread has stored a higher
    // peak.
    while (nLive > nPeak &&
           !g_nPeak.compare_exchange_weak(nPeak, nLive, std::memory_order_relaxed)) {
    }
    return p;
}

} // namespace

extern "C" {
void* malloc(std::size_t n) {
    return Counted(__libc_malloc(n));
}
void* calloc(std::size_t n, std::size_t size) {
    return Counted(__libc_calloc(n, size));
}
void* realloc(void* p, std::size_t n) {
    // A failed realloc leaves the old block in place, still counted.
    const std::size_t nOld = ChunkSize(p);
    void* q = __libc_realloc(p, n);
    // With n == 0 a null q means the block was freed, not a failure. The old size comes off first,
    // so the peak never holds both sizes.
    if (q || n == 0) {
        g_nLive.fetch_sub(nOld, std::memory_order_relaxed);
        Counted(q);
    }
    return q;
}
void free(void* p) {
    // The size must be read while the block still exists.
    g_nLive.fetch_sub(ChunkSize(p), std::memory_order_relaxed);
    __libc_free(p);
}
void* memalign(std::size_t align, std::size_t n) {
    return Counted(__libc_memalign(align, n));
}
void* aligned_alloc(std::size_t align, std::size_t n) {
    return Counted(__libc_memalign(align, n));
}
int posix_memalign(void** pp, std::size_t align, std::size_t n) {
    void* p = Counted(__libc_memalign(align, n));
    // Failure is the return value, and *pp stays untouched.
    if (!p)
        return ENOMEM;
    *pp = p;
    return 0;
}
}

std::size_t HeapLive() {
    return g_nLive.load();
}

std::size_t HeapPeak() {
    return g_nPeak.load();
}

// Earlier blocks stay counted, so callers subtract the returned base from later readings.
std::size_t ResetHeapPeak() {
    const std::size_t nBase = g_nLive.load();
    g_nPeak.store(nBase);
    return nBase;
}
