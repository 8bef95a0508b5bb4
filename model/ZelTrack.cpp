// The intrusive token list behind every track.
#include "model/ZelTrack.h"

POSITION CZelTrack::InsertBefore(POSITION pos, CZelObj* pObj) {
    if (pos == nullptr) {
        pObj->m_pPrev = m_pTail;
        pObj->m_pNext = nullptr;
        if (m_pTail)
            m_pTail->m_pNext = pObj;
        else
            m_pHead = pObj;
        m_pTail = pObj;
    } else {
        pObj->m_pNext = pos;
        pObj->m_pPrev = pos->m_pPrev;
        if (pos->m_pPrev)
            pos->m_pPrev->m_pNext = pObj;
        else
            m_pHead = pObj;
        pos->m_pPrev = pObj;
    }
    ++m_nCount;
    return pObj;
}

CZelObj* CZelTrack::Detach(POSITION pos) {
    if (pos->m_pPrev)
        pos->m_pPrev->m_pNext = pos->m_pNext;
    else
        m_pHead = pos->m_pNext;
    if (pos->m_pNext)
        pos->m_pNext->m_pPrev = pos->m_pPrev;
    else
        m_pTail = pos->m_pPrev;
    pos->m_pPrev = pos->m_pNext = nullptr;
    --m_nCount;
    return pos;
}

void CZelTrack::RemoveAll() {
    CZelObj* p = m_pHead;
    while (p) {
        CZelObj* next = p->m_pNext;
        delete p;
        p = next;
    }
    m_pHead = m_pTail = nullptr;
    m_nCount = 0;
}

POSITION CZelTrack::Find(const CZelObj* pObj, POSITION pStart) const {
    for (POSITION p = pStart ? pStart : m_pHead; p; p = p->m_pNext)
        if (p == pObj)
            return p;
    return nullptr;
}
