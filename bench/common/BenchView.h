// A windowless song view of 1280x800 for the benchmarks: the editing core's view without a
// window, its scroll bars kept as records.
#pragma once

#include "document/ZelEditDoc.h"
#include "platform/draw/ScrollInfo.h"
#include "view/SongViewCore.h"

class CBenchView : public CSongViewCore {
public:
    explicit CBenchView(CZelEditDoc* pDoc) : m_pDoc(pDoc) {}
    CZelEditDoc* GetViewDocument() const override { return m_pDoc; }
    CRect GetViewClientRect() const override { return CRect(0, 0, 1280, 800); }
    void SetViewScrollInfo(int nBar, const SCROLLINFO& si) override { m_bars[nBar].Set(si); }
    SCROLLINFO GetViewScrollInfo(int nBar) const override { return m_bars[nBar].Get(); }

private:
    CZelEditDoc* m_pDoc;
    CScrollRecord m_bars[2];
};
