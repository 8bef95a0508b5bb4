// The system's page calls: mmap and madvise on Linux; elsewhere (and with the portable
// fallbacks forced) refusals, so that the callers take the heap.
#include "platform/os/SystemPages.h"

#include <cstdint>

#if ZEL_OS_LINUX
#include <sys/mman.h>
#endif

namespace {

#if ZEL_OS_LINUX

void* Map(std::size_t nBytes, std::size_t nAlign) {
    // Mapped with an alignment to spare, then the unaligned ends given back.
    void* pRaw =
        mmap(nullptr, nBytes + nAlign, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    // mmap reports failure as MAP_FAILED, which is not null, so it is turned into the nullptr that
    // stands for a refusal.
    if (pRaw == MAP_FAILED)
        return nullptr;
    const auto raw = reinterpret_cast<std::uintptr_t>(pRaw);
    // Rounds up to a multiple of nAlign, which must be a power of two for the mask: with nAlign
    // 0x200000, raw 0x10123000 gives 0x10200000, so 0xdd000 bytes go back in front and 0x123000
    // behind.
    const std::uintptr_t aligned = (raw + nAlign - 1) & ~(nAlign - 1);
    if (aligned > raw)
        munmap(pRaw, aligned - raw);
    const std::uintptr_t end = raw + nBytes + nAlign;
    if (end > aligned + nBytes)
        munmap(reinterpret_cast<void*>(aligned + nBytes), end - aligned - nBytes);
    return reinterpret_cast<void*>(aligned);
}

void Unmap(void* p, std::size_t nBytes) {
    munmap(p, nBytes);
}

bool AdviseHuge(void* p, std::size_t nBytes) {
#if defined(MADV_HUGEPAGE)
    return madvise(p, nBytes, MADV_HUGEPAGE) == 0;
#else
    (void)p;
    (void)nBytes;
    return false;
#endif
}

bool Lend(void* p, std::size_t nBytes) {
#if defined(MADV_FREE)
    // The pages keep their contents until the kernel takes them; a write makes a page stay again,
    // but a read before it may find zeros.
    return madvise(p, nBytes, MADV_FREE) == 0;
#else
    (void)p;
    (void)nBytes;
    return false;
#endif
}

constexpr bool kNative = true;

#else

void* Map(std::size_t, std::size_t) {
    return nullptr;
}
void Unmap(void*, std::size_t) {}
bool AdviseHuge(void*, std::size_t) {
    return false;
}
bool Lend(void*, std::size_t) {
    return false;
}

constexpr bool kNative = false;

#endif

// In the order of the struct's members: the last two share a signature, so swapping them would
// still compile.
constexpr SystemPages kNativePages{Map, Unmap, AdviseHuge, Lend};
SystemPages g_pages = kNativePages;

} // namespace

const SystemPages& GetSystemPages() {
    return g_pages;
}

SystemPages SetSystemPages(const SystemPages& pages) {
    // Copied before the assignment, since a reference to g_pages would then show the new calls.
    const SystemPages old = g_pages;
    g_pages = pages;
    return old;
}

const SystemPages& NativeSystemPages() {
    return kNativePages;
}

bool HasSystemPages() {
    return kNative;
}
