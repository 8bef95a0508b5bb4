// Large blocks of memory straight from the system, on huge pages. Why: on the virtual machines
// we measure on, each fresh 4 KB page costs a fault of tens of microseconds when first
// touched, and a song of 10 MB holds hundreds of megabytes; a 2 MB page costs one fault.
#include "model/BulkMemory.h"

#include <atomic>
#include <cstdint>

#if defined(__SANITIZE_ADDRESS__)
#define ZEL_BULK_FROM_SYSTEM 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_BULK_FROM_SYSTEM 0
#endif
#endif
#if !defined(ZEL_BULK_FROM_SYSTEM) && defined(__linux__)
#define ZEL_BULK_FROM_SYSTEM 1
#include <sys/mman.h>
#else
#ifndef ZEL_BULK_FROM_SYSTEM
#define ZEL_BULK_FROM_SYSTEM 0
#endif
#endif

namespace {

std::atomic<std::size_t> g_nBulkBytes{0};

#if ZEL_BULK_FROM_SYSTEM
std::size_t Rounded(std::size_t nBytes) {
    return (nBytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
}
#endif

} // namespace

void* AllocateBulk(std::size_t nBytes) {
#if ZEL_BULK_FROM_SYSTEM
    if (nBytes >= kBulkBytes) {
        // Mapped with a huge page to spare, then the unaligned ends given back.
        const std::size_t nSize = Rounded(nBytes);
        void* pRaw = mmap(nullptr, nSize + kHugePageBytes, PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (pRaw == MAP_FAILED)
            throw std::bad_alloc();
        const auto raw = reinterpret_cast<std::uintptr_t>(pRaw);
        const std::uintptr_t aligned = (raw + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
        if (aligned > raw)
            munmap(pRaw, aligned - raw);
        const std::uintptr_t end = raw + nSize + kHugePageBytes;
        if (end > aligned + nSize)
            munmap(reinterpret_cast<void*>(aligned + nSize), end - aligned - nSize);
        void* p = reinterpret_cast<void*>(aligned);
        madvise(p, nSize, MADV_HUGEPAGE);
        g_nBulkBytes.fetch_add(nSize, std::memory_order_relaxed);
        return p;
    }
#endif
    if (nBytes >= kHugePageBytes)
        return ::operator new (nBytes, std::align_val_t{kHugePageBytes});
    return ::operator new(nBytes);
}

void FreeBulk(void* p, std::size_t nBytes) noexcept {
    if (!p)
        return;
#if ZEL_BULK_FROM_SYSTEM
    if (nBytes >= kBulkBytes) {
        munmap(p, Rounded(nBytes));
        g_nBulkBytes.fetch_sub(Rounded(nBytes), std::memory_order_relaxed);
        return;
    }
#endif
    if (nBytes >= kHugePageBytes)
        ::operator delete (p, std::align_val_t{kHugePageBytes});
    else
        ::operator delete(p);
}

std::size_t BulkBytes() {
    return g_nBulkBytes.load(std::memory_order_relaxed);
}
