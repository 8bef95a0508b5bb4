// The token pool. Why it exists: a song of 10 MB holds eight million tokens. One heap block
// each costs 64 bytes for 48, and on a virtual machine every fresh 4 KB page the heap touches
// is a page fault of tens of microseconds. The pool carves tokens from 2 MB blocks and asks the
// system for huge pages for them. A block whose tokens are all freed is kept for reuse: a few
// as they are, more lent back to the system (which takes their memory only when it needs it),
// the rest freed.
//
// Each thread keeps a small stack of free tokens, so that making and freeing a token takes no
// lock; the stack is refilled from, and drained to, the shared blocks in batches under a lock.
// Builds with AddressSanitizer use the plain heap, so that a token used after it was freed is
// still caught.
#include "model/TokenPool.h"

#include "model/BulkMemory.h"
#include "model/ZelObj.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define ZEL_TOKEN_POOL 0
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZEL_TOKEN_POOL 0
#endif
#endif
#ifndef ZEL_TOKEN_POOL
#define ZEL_TOKEN_POOL 1
#endif

#if ZEL_TOKEN_POOL
#include "platform/os/SystemPages.h"
#endif

bool TokenPoolEnabled() {
    return ZEL_TOKEN_POOL != 0;
}

#if !ZEL_TOKEN_POOL

void* AllocateToken() {
    return ::operator new(sizeof(CZelObj));
}
void FreeToken(void* p) noexcept {
    ::operator delete(p);
}

#else

namespace {

constexpr std::size_t kTokenBytes =
    (sizeof(CZelObj) + alignof(CZelObj) - 1) / alignof(CZelObj) * alignof(CZelObj);
constexpr std::size_t kBlockBytes = kHugePageBytes;
constexpr std::size_t kBatch = 128;         // tokens moved per lock
constexpr std::size_t kKeptEmptyBlocks = 4; // empty blocks kept as they are
constexpr std::size_t kLazyBlocks = 256;    // empty blocks beyond those, lent back to the system

struct FreeSlot {
    FreeSlot* pNext;
};

// A block: this header, then its tokens. Blocks are aligned to their size, so a token's
// block is its address with the low bits cleared.
struct Block {
    Block* pPrev; // in the list of blocks that have tokens to give
    Block* pNext;
    FreeSlot* pFree;    // tokens given back
    std::size_t nFree;  // tokens in pFree
    std::size_t nFresh; // tokens never handed out, at the end of the block
    bool bListed;
};

constexpr std::size_t kHeaderBytes =
    (sizeof(Block) + alignof(CZelObj) - 1) / alignof(CZelObj) * alignof(CZelObj);
constexpr std::size_t kCapacity = (kBlockBytes - kHeaderBytes) / kTokenBytes;

char* TokenAt(Block* pBlock, std::size_t i) {
    return reinterpret_cast<char*>(pBlock) + kHeaderBytes + i * kTokenBytes;
}

Block* BlockOf(void* p) {
    return reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(p) & ~(kBlockBytes - 1));
}

void* SystemAllocate() {
    return AllocateBulk(kBlockBytes);
}

void SystemFree(void* p) {
    FreeBulk(p, kBlockBytes);
}

// Lets the system take the block's memory when it needs memory, and keeps the block: if the
// system has not taken it by the time the block is used again, that costs nothing, where a
// fresh block costs a huge page cleared (and, on a virtual machine, handed over). Where the
// system has no such notion, the block is freed.
bool Lend(void* p) {
    return GetSystemPages().pfnLend(p, kBlockBytes);
}

// The shared blocks. Never destroyed: tokens may still be freed while static objects of the
// program are destroyed.
class Blocks {
public:
    // Fills out with up to n tokens; returns how many.
    std::size_t Take(void** out, std::size_t n) {
        std::lock_guard<std::mutex> lock(m_mutex);
        std::size_t nTaken = 0;
        while (nTaken < n) {
            Block* pBlock = m_pHead ? m_pHead : NewBlock();
            if (pBlock->nFree + pBlock->nFresh == kCapacity && m_nEmpty > 0)
                --m_nEmpty;
            while (nTaken < n && pBlock->pFree) {
                out[nTaken++] = pBlock->pFree;
                pBlock->pFree = pBlock->pFree->pNext;
                --pBlock->nFree;
            }
            while (nTaken < n && pBlock->nFresh > 0)
                out[nTaken++] = TokenAt(pBlock, kCapacity - pBlock->nFresh--);
            if (pBlock->nFree == 0 && pBlock->nFresh == 0)
                Unlist(pBlock);
        }
        return nTaken;
    }

    void Give(void* const* in, std::size_t n) {
        std::lock_guard<std::mutex> lock(m_mutex);
        for (std::size_t i = 0; i < n; ++i) {
            Block* pBlock = BlockOf(in[i]);
            auto* pToken = static_cast<FreeSlot*>(in[i]);
            pToken->pNext = pBlock->pFree;
            pBlock->pFree = pToken;
            ++pBlock->nFree;
            if (!pBlock->bListed)
                List(pBlock);
            if (pBlock->nFree + pBlock->nFresh == kCapacity) {
                // All back: start again from the front, in address order.
                pBlock->pFree = nullptr;
                pBlock->nFree = 0;
                pBlock->nFresh = kCapacity;
                if (m_nEmpty < kKeptEmptyBlocks) {
                    ++m_nEmpty;
                } else {
                    Unlist(pBlock);
                    if (m_lent.size() < kLazyBlocks && Lend(pBlock))
                        m_lent.push_back(pBlock);
                    else
                        SystemFree(pBlock);
                }
            }
        }
    }

private:
    Block* NewBlock() {
        // A lent block's header may be gone: it is written afresh either way.
        Block* pBlock = nullptr;
        if (!m_lent.empty()) {
            pBlock = m_lent.back();
            m_lent.pop_back();
        } else {
            pBlock = static_cast<Block*>(SystemAllocate());
        }
        *pBlock = Block{nullptr, nullptr, nullptr, 0, kCapacity, false};
        ++m_nEmpty;
        List(pBlock);
        return pBlock;
    }
    void List(Block* pBlock) {
        pBlock->pPrev = nullptr;
        pBlock->pNext = m_pHead;
        if (m_pHead)
            m_pHead->pPrev = pBlock;
        m_pHead = pBlock;
        pBlock->bListed = true;
    }
    void Unlist(Block* pBlock) {
        if (pBlock->pPrev)
            pBlock->pPrev->pNext = pBlock->pNext;
        else
            m_pHead = pBlock->pNext;
        if (pBlock->pNext)
            pBlock->pNext->pPrev = pBlock->pPrev;
        pBlock->bListed = false;
    }

    std::mutex m_mutex;
    Block* m_pHead = nullptr;   // blocks with tokens to give
    std::size_t m_nEmpty = 0;   // listed blocks with every token back
    std::vector<Block*> m_lent; // empty blocks whose memory the system may take
};

Blocks& SharedBlocks() {
    static Blocks* pBlocks = new Blocks;
    return *pBlocks;
}

// The thread's own free tokens. Trivially destructible, so it stays usable while the thread
// ends; the flusher gives its tokens back when the thread ends and closes it.
struct ThreadTokens {
    void* tokens[2 * kBatch];
    std::size_t n;
    bool bArmed;
    bool bClosed;
};
thread_local ThreadTokens t_tokens{};

struct Flusher {
    ~Flusher() {
        SharedBlocks().Give(t_tokens.tokens, t_tokens.n);
        t_tokens.n = 0;
        t_tokens.bClosed = true;
    }
};

void Arm(ThreadTokens& own) {
    thread_local Flusher flusher;
    (void)flusher;
    own.bArmed = true;
}

} // namespace

void* AllocateToken() {
    ThreadTokens& own = t_tokens;
    if (own.n > 0)
        return own.tokens[--own.n];
    if (own.bClosed) {
        void* p = nullptr;
        SharedBlocks().Take(&p, 1);
        return p;
    }
    if (!own.bArmed)
        Arm(own);
    own.n = SharedBlocks().Take(own.tokens, kBatch);
    // Handed out from the top: reversed, fresh tokens come in address order, so that a track
    // read from a file lies in memory in the order it is walked.
    std::reverse(own.tokens, own.tokens + own.n);
    return own.tokens[--own.n];
}

void FreeToken(void* p) noexcept {
    if (!p)
        return;
    ThreadTokens& own = t_tokens;
    if (own.bClosed) {
        SharedBlocks().Give(&p, 1);
        return;
    }
    if (!own.bArmed)
        Arm(own);
    if (own.n == 2 * kBatch) {
        own.n -= kBatch;
        SharedBlocks().Give(own.tokens + own.n, kBatch);
    }
    own.tokens[own.n++] = p;
}

#endif
