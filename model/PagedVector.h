// CPagedVector: an array that grows in fixed pages. The gap table of a long song grows while
// the user types; a table that moved as a whole when it outgrew its block cost one keystroke
// tens of milliseconds, pages never move.
#pragma once

#include <cstddef>
#include <memory>
#include <vector>

template <typename T, unsigned PAGE_BITS = 12> class CPagedVector {
public:
    static constexpr std::size_t PAGE = std::size_t{1} << PAGE_BITS;

    std::size_t size() const { return m_nSize; }
    void clear() {
        m_pages.clear();
        m_nSize = 0;
    }
    // Grows to n elements, the new ones value-initialised; never shrinks.
    void grow(std::size_t n) {
        while (m_pages.size() * PAGE < n)
            m_pages.push_back(std::make_unique<T[]>(PAGE));
        if (n > m_nSize)
            m_nSize = n;
    }
    void push_back(const T& value) {
        grow(m_nSize + 1);
        (*this)[m_nSize - 1] = value;
    }
    T& operator[](std::size_t i) { return m_pages[i >> PAGE_BITS][i & (PAGE - 1)]; }
    const T& operator[](std::size_t i) const { return m_pages[i >> PAGE_BITS][i & (PAGE - 1)]; }
    std::size_t CapacityBytes() const { return m_pages.size() * PAGE * sizeof(T); }

private:
    std::vector<std::unique_ptr<T[]>> m_pages;
    std::size_t m_nSize = 0;
};
