// CZelImageView: the song view painted into an image instead of a window, with the same
// OnDraw; for zeltool render, tests and benchmarks. Its scroll bars are plain records.
#pragma once

#include "view/SongViewCore.h"

#include <QImage>
#include <QSize>

class CZelImageView : public CSongViewCore {
public:
    // The client area is size; the document must outlive the view.
    CZelImageView(CZelEditDoc* pDoc, QSize size);

    // An image of the client area: the window background, then OnDraw.
    QImage Render();
    // The same into image, which must be at least the client area's size.
    void Render(QImage& image);
    // The record a bar got from the last paint (SB_HORZ or SB_VERT).
    SCROLLINFO ScrollRecord(int nBar) const;

    QSize Size() const { return m_size; }

    CZelEditDoc* GetViewDocument() const override { return m_pDoc; }
    CRect GetViewClientRect() const override;
    void SetViewScrollInfo(int nBar, const SCROLLINFO& si) override;
    SCROLLINFO GetViewScrollInfo(int nBar) const override { return ScrollRecord(nBar); }

private:
    CZelEditDoc* m_pDoc;
    QSize m_size;
    CScrollRecord m_bars[2];
};
