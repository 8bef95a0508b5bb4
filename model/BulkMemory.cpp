// Large blocks of memory straight from the system, on huge pages. Why: on the virtual machines
// we measure on, each fresh 4 KB page costs a fault of tens of microseconds when first
// touched, and a song of 10 MB holds hundreds of megabytes; a 2 MB page costs one fault.
// Where the system refuses the pages (or has no such call), the block comes from the heap,
// aligned the same way.
#include "model/BulkMemory.h"

#include "platform/os/SystemPages.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZEL_BULK_FROM_SYSTEM 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_BULK_FROM_SYSTEM 0
#endif
#endif
#ifndef ZEL_BULK_FROM_SYSTEM
#define ZEL_BULK_FROM_SYSTEM 1
#endif

namespace {

std::atomic<std::size_t> g_nBulkBytes{0};

void* HeapAllocate(std::size_t nBytes) {
    if (nBytes >= kHugePageBytes)
        return ::operator new (nBytes, std::align_val_t{kHugePageBytes});
    return ::operator new(nBytes);
}

void HeapFree(void* p, std::size_t nBytes) noexcept {
    if (nBytes >= kHugePageBytes)
        ::operator delete (p, std::align_val_t{kHugePageBytes});
    else
        ::operator delete(p);
}

#if ZEL_BULK_FROM_SYSTEM
std::size_t Rounded(std::size_t nBytes) {
    return (nBytes + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
}

// The blocks from kBulkBytes up that the heap gave because the system refused: FreeBulk gives
// them back there. Never destroyed: blocks may be freed while static objects are destroyed.
class HeapBlocks {
public:
    void Add(void* p) {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_blocks.push_back(p);
        m_nCount.store(m_blocks.size(), std::memory_order_relaxed);
    }
    bool Remove(void* p) {
        if (m_nCount.load(std::memory_order_relaxed) == 0)
            return false;
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto it = std::find(m_blocks.begin(), m_blocks.end(), p);
        if (it == m_blocks.end())
            return false;
        *it = m_blocks.back();
        m_blocks.pop_back();
        m_nCount.store(m_blocks.size(), std::memory_order_relaxed);
        return true;
    }

private:
    std::mutex m_mutex;
    std::vector<void*> m_blocks;
    std::atomic<std::size_t> m_nCount{0};
};

HeapBlocks& RefusedBlocks() {
    static HeapBlocks* pBlocks = new HeapBlocks;
    return *pBlocks;
}
#endif

} // namespace

void* AllocateBulk(std::size_t nBytes) {
#if ZEL_BULK_FROM_SYSTEM
    if (nBytes >= kBulkBytes) {
        const std::size_t nSize = Rounded(nBytes);
        const SystemPages& pages = GetSystemPages();
        if (void* p = pages.pfnMap(nSize, kHugePageBytes)) {
            pages.pfnAdviseHuge(p, nSize);
            g_nBulkBytes.fetch_add(nSize, std::memory_order_relaxed);
            return p;
        }
        void* p = ::operator new (nSize, std::align_val_t{kHugePageBytes});
        try {
            RefusedBlocks().Add(p);
        } catch (...) {
            ::operator delete (p, std::align_val_t{kHugePageBytes});
            throw;
        }
        g_nBulkBytes.fetch_add(nSize, std::memory_order_relaxed);
        return p;
    }
#endif
    return HeapAllocate(nBytes);
}

void FreeBulk(void* p, std::size_t nBytes) noexcept {
    if (!p)
        return;
#if ZEL_BULK_FROM_SYSTEM
    if (nBytes >= kBulkBytes) {
        const std::size_t nSize = Rounded(nBytes);
        if (RefusedBlocks().Remove(p))
            ::operator delete (p, std::align_val_t{kHugePageBytes});
        else
            GetSystemPages().pfnUnmap(p, nSize);
        g_nBulkBytes.fetch_sub(nSize, std::memory_order_relaxed);
        return;
    }
#endif
    HeapFree(p, nBytes);
}

bool BulkFromSystem() {
    return ZEL_BULK_FROM_SYSTEM != 0;
}

std::size_t BulkBytes() {
    return g_nBulkBytes.load(std::memory_order_relaxed);
}
