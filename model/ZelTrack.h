// CZelTrack: one track, an owning doubly linked list of tokens with stable positions.
#pragma once

#include "model/ZelObj.h"

#include <cstddef>

// Positions are the tokens themselves (POSITION); null stands for the place after the last
// token. Inserting or removing a token never invalidates the positions of the others.
class CZelTrack {
public:
    CZelTrack() = default;
    CZelTrack(const CZelTrack&) = delete;
    CZelTrack& operator=(const CZelTrack&) = delete;
    ~CZelTrack() { RemoveAll(); }

    bool IsEmpty() const { return m_nCount == 0; }
    std::size_t GetCount() const { return m_nCount; }

    POSITION GetHeadPosition() const { return m_pHead; }
    POSITION GetTailPosition() const { return m_pTail; }
    // Returns the token at pos and moves pos to the next (or previous) position.
    CZelObj* GetNext(POSITION& pos) const {
        CZelObj* p = pos;
        pos = p->m_pNext;
        return p;
    }
    CZelObj* GetPrev(POSITION& pos) const {
        CZelObj* p = pos;
        pos = p->m_pPrev;
        return p;
    }
    static POSITION NextOf(POSITION pos) { return pos->m_pNext; }
    static POSITION PrevOf(POSITION pos) { return pos->m_pPrev; }
    static CZelObj* GetAt(POSITION pos) { return pos; }

    // Takes ownership of pObj; a null position appends.
    POSITION InsertBefore(POSITION pos, CZelObj* pObj);
    POSITION AddTail(CZelObj* pObj) { return InsertBefore(nullptr, pObj); }
    // Unlinks the token at pos and gives it back to the caller, who then owns it.
    CZelObj* Detach(POSITION pos);
    // Unlinks and deletes the token at pos.
    void RemoveAt(POSITION pos) { delete Detach(pos); }
    void RemoveAll();
    // The position of pObj at or after pStart (from the head when pStart is null), or null.
    POSITION Find(const CZelObj* pObj, POSITION pStart = nullptr) const;

    // Range-for over the tokens, head to tail.
    struct const_iterator {
        const CZelObj* p;
        const CZelObj& operator*() const { return *p; }
        const_iterator& operator++() {
            p = p->m_pNext;
            return *this;
        }
        bool operator!=(const const_iterator& o) const { return p != o.p; }
    };
    const_iterator begin() const { return {m_pHead}; }
    const_iterator end() const { return {nullptr}; }

private:
    CZelObj* m_pHead = nullptr;
    CZelObj* m_pTail = nullptr;
    std::size_t m_nCount = 0;
};
