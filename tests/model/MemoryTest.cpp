// The allocators under a song: the token pool hands freed tokens out again and lends its empty
// blocks back to the system and takes them again; the bulk memory falls back to the heap when
// the system refuses pages; many songs opened and closed in one process leave nothing behind.
// The system's page calls are replaced through their seam (platform/os/SystemPages.h) to
// count them and to inject refusals. Builds with AddressSanitizer use the plain heap for both
// allocators; the tests of the pool's own bookkeeping skip there.
#include "format/ZelReader.h"
#include "format/ZelWriter.h"
#include "model/BulkMemory.h"
#include "model/TokenPool.h"
#include "model/ZelCode.h"
#include "model/ZelHeader.h"
#include "model/ZelObj.h"
#include "platform/os/SystemPages.h"
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <vector>

namespace {

struct PageCounts {
    int nMaps = 0;
    int nUnmaps = 0;
    int nAdvises = 0;
    int nLends = 0;
};
struct PageRefusals {
    bool bMap = false;
    bool bAdvise = false;
    bool bLend = false;
};

// Counts the page calls and refuses the kinds a test asks it to; the rest go to the system.
class PageSpy {
public:
    PageSpy() {
        s_counts = {};
        s_refuse = {};
        m_old = SetSystemPages({&Map, &Unmap, &AdviseHuge, &Lend});
    }
    ~PageSpy() { SetSystemPages(m_old); }
    PageSpy(const PageSpy&) = delete;
    PageSpy& operator=(const PageSpy&) = delete;

    static inline PageCounts s_counts;
    static inline PageRefusals s_refuse;

private:
    static void* Map(std::size_t nBytes, std::size_t nAlign) {
        ++s_counts.nMaps;
        return s_refuse.bMap ? nullptr : NativeSystemPages().pfnMap(nBytes, nAlign);
    }
    static void Unmap(void* p, std::size_t nBytes) {
        ++s_counts.nUnmaps;
        NativeSystemPages().pfnUnmap(p, nBytes);
    }
    static bool AdviseHuge(void* p, std::size_t nBytes) {
        ++s_counts.nAdvises;
        return !s_refuse.bAdvise && NativeSystemPages().pfnAdviseHuge(p, nBytes);
    }
    static bool Lend(void* p, std::size_t nBytes) {
        ++s_counts.nLends;
        return !s_refuse.bLend && NativeSystemPages().pfnLend(p, nBytes);
    }

    SystemPages m_old{};
};

// Enough tokens to fill this many of the pool's blocks.
std::size_t TokensForBlocks(std::size_t nBlocks) {
    return nBlocks * (kHugePageBytes / sizeof(CZelObj) + 1);
}

std::vector<void*> TakeTokens(std::size_t n) {
    std::vector<void*> tokens(n);
    for (void*& p : tokens)
        p = AllocateToken();
    return tokens;
}

void GiveTokens(const std::vector<void*>& tokens) {
    for (void* p : tokens)
        FreeToken(p);
}

#define SKIP_WITHOUT_TOKEN_POOL()                                                                  \
    if (!TokenPoolEnabled()) {                                                                     \
        GTEST_SKIP() << "tokens come from the checked heap in builds with AddressSanitizer";       \
    }

TEST(TokenPoolTest, HandsFreedTokensOutAgainWithoutOverlap) {
    SKIP_WITHOUT_TOKEN_POOL();
    void* pOne = AllocateToken();
    FreeToken(pOne);
    EXPECT_EQ(AllocateToken(), pOne);
    FreeToken(pOne);

    constexpr std::size_t n = 5000;
    std::vector<void*> first = TakeTokens(n);
    std::sort(first.begin(), first.end());
    ASSERT_EQ(std::adjacent_find(first.begin(), first.end()), first.end());
    for (std::size_t i = 0; i < n; ++i) {
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(first[i]) % alignof(CZelObj), 0u);
        if (i + 1 < n) {
            EXPECT_GE(static_cast<char*>(first[i + 1]) - static_cast<char*>(first[i]),
                      static_cast<std::ptrdiff_t>(sizeof(CZelObj)));
        }
    }
    const std::size_t nBulk = BulkBytes();
    GiveTokens(first);

    // The thread keeps a stack of up to 256 free tokens of its own; all others come back.
    std::vector<void*> second = TakeTokens(n);
    std::sort(second.begin(), second.end());
    std::vector<void*> reused;
    std::set_intersection(first.begin(), first.end(), second.begin(), second.end(),
                          std::back_inserter(reused));
    EXPECT_GE(reused.size(), n - 256);
    EXPECT_EQ(BulkBytes(), nBulk);
    GiveTokens(second);
}

TEST(TokenPoolTest, LendsEmptyBlocksBackAndTakesThemAgain) {
    SKIP_WITHOUT_TOKEN_POOL();
    if (!HasSystemPages()) {
        GTEST_SKIP() << "no system pages in this build (portable fallbacks): empty blocks are "
                        "freed, not lent";
    }
    PageSpy spy;
    const std::size_t n = TokensForBlocks(16);
    std::vector<void*> tokens = TakeTokens(n);
    const std::size_t nBulk = BulkBytes();
    const int nMaps = PageSpy::s_counts.nMaps;

    GiveTokens(tokens);
    // A few empty blocks are kept as they are; the others are lent, still mapped.
    EXPECT_GE(PageSpy::s_counts.nLends, 8);
    EXPECT_EQ(PageSpy::s_counts.nUnmaps, 0);
    EXPECT_EQ(BulkBytes(), nBulk);

    tokens = TakeTokens(n);
    EXPECT_EQ(PageSpy::s_counts.nMaps, nMaps) << "a new block was mapped instead of a lent one";
    EXPECT_EQ(BulkBytes(), nBulk);
    // The tokens of a block taken again are usable: its header was written afresh.
    for (void* p : tokens)
        std::memset(p, 0x5A, sizeof(CZelObj));
    GiveTokens(tokens);
}

TEST(TokenPoolTest, FreesEmptyBlocksTheSystemWillNotTakeOnLoan) {
    SKIP_WITHOUT_TOKEN_POOL();
    PageSpy spy;
    PageSpy::s_refuse.bLend = true;
    const std::size_t n = TokensForBlocks(16);
    const std::vector<void*> tokens = TakeTokens(n);
    const std::size_t nBulk = BulkBytes();
    GiveTokens(tokens);
    // Beyond the few kept as they are, each empty block asked to be lent is freed instead.
    EXPECT_GE(PageSpy::s_counts.nLends, 8);
    EXPECT_EQ(BulkBytes() + static_cast<std::size_t>(PageSpy::s_counts.nLends) * kHugePageBytes,
              nBulk);
}

TEST(TokenPoolTest, CarvesTokensFromTheHeapWhenTheSystemRefusesPages) {
    SKIP_WITHOUT_TOKEN_POOL();
    PageSpy spy;
    PageSpy::s_refuse.bMap = true;
    // More than the pool keeps empty or on loan from the tests before, so new blocks are made.
    const std::size_t n = TokensForBlocks(30);
    std::vector<void*> tokens = TakeTokens(n);
    for (void* p : tokens)
        std::memset(p, 0xA5, sizeof(CZelObj));
    std::sort(tokens.begin(), tokens.end());
    EXPECT_EQ(std::adjacent_find(tokens.begin(), tokens.end()), tokens.end());
    if (BulkFromSystem()) {
        EXPECT_GT(PageSpy::s_counts.nMaps, 0);
    }
    GiveTokens(tokens);
}

TEST(BulkMemoryTest, TakesTheHeapWhenTheSystemRefusesPages) {
    PageSpy spy;
    PageSpy::s_refuse.bMap = true;
    const std::size_t nBulk = BulkBytes();
    for (const std::size_t nBytes : {kBulkBytes, kHugePageBytes, 3 * kHugePageBytes + 5}) {
        SCOPED_TRACE(nBytes);
        void* p = AllocateBulk(nBytes);
        ASSERT_NE(p, nullptr);
        if (nBytes >= kHugePageBytes || BulkFromSystem()) {
            EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kHugePageBytes, 0u);
        }
        std::memset(p, 0xA5, nBytes);
        FreeBulk(p, nBytes);
        EXPECT_EQ(BulkBytes(), nBulk);
    }
    EXPECT_EQ(PageSpy::s_counts.nMaps, BulkFromSystem() ? 3 : 0);
    EXPECT_EQ(PageSpy::s_counts.nUnmaps, 0);
}

TEST(BulkMemoryTest, KeepsSystemPagesWhenHugePagesAreRefused) {
    if (!BulkFromSystem() || !HasSystemPages()) {
        GTEST_SKIP() << "no system pages in this build (AddressSanitizer or portable fallbacks)";
    }
    PageSpy spy;
    PageSpy::s_refuse.bAdvise = true;
    const std::size_t nBulk = BulkBytes();
    void* p = AllocateBulk(kHugePageBytes + 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(p) % kHugePageBytes, 0u);
    EXPECT_EQ(PageSpy::s_counts.nAdvises, 1);
    EXPECT_EQ(BulkBytes(), nBulk + 2 * kHugePageBytes);
    std::memset(p, 0xA5, kHugePageBytes + 1);
    FreeBulk(p, kHugePageBytes + 1);
    EXPECT_EQ(PageSpy::s_counts.nUnmaps, 1);
    EXPECT_EQ(BulkBytes(), nBulk);
}

// A song large enough that its tokens fill several of the pool's blocks and its track
// summaries take bulk memory.
QByteArray LargeSong() {
    CZelCode code;
    QString notes;
    for (int i = 0; i < 140000; ++i)
        notes += QChar(u'a' + i % 12);
    FillTracks(code, QStringList{notes, notes, QStringLiteral("[%8]abc")});
    CZelHeader header;
    header.m_strTitle = QStringLiteral("memory");
    return SongBytes(header, code);
}

TEST(SongMemoryTest, ManySongsOpenedAndClosedLeaveNoGrowth) {
    const QByteArray bytes = LargeSong();
    const auto openAndClose = [&bytes] {
        CZelHeader header;
        CZelCode code;
        ASSERT_TRUE(LoadSongBytes(bytes, header, code));
        ASSERT_GT(code.Track(0).GetCount(), 100000u);
    };
    openAndClose();
    const std::size_t nBulk = BulkBytes();
    for (int i = 0; i < 8; ++i)
        openAndClose();
    EXPECT_EQ(BulkBytes(), nBulk);
    if (TokenPoolEnabled() && HasSystemPages()) {
        // The blocks of the songs before, kept or lent, were taken again: nothing new was
        // mapped. (Without system pages the blocks beyond the few kept are freed instead.)
        PageSpy spy;
        openAndClose();
        EXPECT_EQ(PageSpy::s_counts.nMaps, 0);
    }
}

} // namespace
