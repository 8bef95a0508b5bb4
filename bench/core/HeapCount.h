// The heap a benchmark program holds: malloc and its relatives are replaced by counting
// wrappers around glibc's own allocator (Qt's text buffers come from malloc, not from operator
// new, so every heap block counts). Link HeapCount.cpp into a program of its own.
#pragma once

#include <cstddef>

// Bytes of heap blocks live now, chunk headers included.
std::size_t HeapLive();
// The most that was live since the last ResetHeapPeak.
std::size_t HeapPeak();
// Starts a new peak from what is live now; returns that.
std::size_t ResetHeapPeak();
