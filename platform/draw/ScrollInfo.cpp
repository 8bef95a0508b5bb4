// The rules a scroll bar applies to the record it is given.
#include "platform/draw/ScrollInfo.h"

#include <algorithm>
#include <cstdint>

void CScrollRecord::Set(const SCROLLINFO& si) {
    if (si.fMask & SIF_RANGE) {
        // The range's size must fit a signed 32-bit count, as the page is compared with it.
        const std::int64_t size = std::int64_t{si.nMax} - si.nMin;
        if (size < 0 || size >= std::int64_t{0x7FFFFFFF}) {
            m_si.nMin = 0;
            m_si.nMax = 0;
        } else {
            m_si.nMin = si.nMin;
            m_si.nMax = si.nMax;
        }
    }
    if (si.fMask & SIF_PAGE)
        m_si.nPage = std::max(si.nPage, 0);
    if (si.fMask & SIF_POS)
        m_si.nPos = si.nPos;
    m_si.nPage = std::min(m_si.nPage, m_si.nMax - m_si.nMin + 1);
    m_si.nPos = std::clamp(m_si.nPos, m_si.nMin, MaxPos());
}

SCROLLINFO CScrollRecord::Get() const {
    SCROLLINFO si = m_si;
    si.fMask = SIF_ALL;
    return si;
}

int CScrollRecord::MaxPos() const {
    return m_si.nMax - std::max(m_si.nPage - 1, 0);
}
