// Prefetch: asks for the memory of a token or a summary entry a few steps before it is
// written. The long passes over a song (a realignment's changes, a step's deleted tokens)
// reach tokens spread over the heap, and each would wait for memory otherwise.
#pragma once

inline void Prefetch(const void* p) {
#if defined(__GNUC__)
    __builtin_prefetch(p, 1);
#else
    (void)p;
#endif
}
