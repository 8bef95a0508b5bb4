// TokenPool: the memory of tokens (CZelObj). A song holds up to millions of them, made and
// freed one by one; the pool hands them out from large blocks instead of one heap block each.
#pragma once

#include <cstddef>

// Memory for one token (sizeof(CZelObj) bytes), and its return.
void* AllocateToken();
void FreeToken(void* p) noexcept;
// False in builds with AddressSanitizer, where every token is a heap block of its own.
bool TokenPoolEnabled();
