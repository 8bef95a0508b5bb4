// BulkMemory: large arrays of a song (the tracks' summaries) and the token pool's blocks in
// memory the system backs with huge pages where it can.
#pragma once

#include <cstddef>
#include <new>

// At least nBytes, aligned to 2 MB when nBytes is that large (always: the token pool finds a
// token's block by its address); freed with the same nBytes.
// Requests from kBulkBytes up take whole 2 MB pages from the system (from the heap, aligned
// alike, where the system refuses); smaller ones go to the heap (and so do all in builds with
// AddressSanitizer, which then checks them).
inline constexpr std::size_t kBulkBytes = std::size_t{1} << 20;
inline constexpr std::size_t kHugePageBytes = std::size_t{2} << 20;
void* AllocateBulk(std::size_t nBytes);
void FreeBulk(void* p, std::size_t nBytes) noexcept;
// Bytes taken for requests from kBulkBytes up and not yet given back (smaller requests, and
// all in builds with AddressSanitizer, not counted).
std::size_t BulkBytes();
// False in builds with AddressSanitizer, where every request goes to the heap.
bool BulkFromSystem();

// A standard allocator over AllocateBulk, for vectors that grow to megabytes.
template <class T> struct BulkAllocator {
    using value_type = T;
    BulkAllocator() = default;
    template <class U> BulkAllocator(const BulkAllocator<U>&) noexcept {}
    T* allocate(std::size_t n) { return static_cast<T*>(AllocateBulk(n * sizeof(T))); }
    void deallocate(T* p, std::size_t n) noexcept { FreeBulk(p, n * sizeof(T)); }
    template <class U> bool operator==(const BulkAllocator<U>&) const noexcept { return true; }
};
