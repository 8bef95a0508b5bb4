// Memory pages straight from the operating system for the large blocks of a song: the one
// place that maps, advises and lends pages. Where the system has no such calls (or the build
// forces the portable fallbacks) every request is refused and the callers use the heap.
#pragma once

#include <cstddef>

struct SystemPages {
    // nBytes (a multiple of nAlign, itself a power of two) aligned to nAlign, or nullptr when
    // the system refuses.
    void* (*pfnMap)(std::size_t nBytes, std::size_t nAlign);
    // Gives back what pfnMap returned, with the same nBytes.
    void (*pfnUnmap)(void* p, std::size_t nBytes);
    // Asks for huge pages behind mapped memory; false when refused (the memory stays usable).
    bool (*pfnAdviseHuge)(void* p, std::size_t nBytes);
    // Lets the system take the memory of whole pages when it needs memory, keeping them
    // mapped (their contents are lost then); false when refused, the memory left as it was.
    bool (*pfnLend)(void* p, std::size_t nBytes);
};

// The calls in use: the system's own, or those a test put in their place.
const SystemPages& GetSystemPages();
// Puts other calls in place (tests inject refusals with it) and returns those replaced.
SystemPages SetSystemPages(const SystemPages& pages);
// The system's own calls.
const SystemPages& NativeSystemPages();
// False where the system's calls only refuse (other systems, portable fallbacks forced).
bool HasSystemPages();
