// CZelPrintView: the whole song on pages, for a printer, a PDF or a print preview. The song is
// laid out (PrintLayout.h) for the device's printable area; each page is a header line (the
// title, the page number, and on the first page the song's information) above strips that the
// view's own painting draws (CSongViewCore::DrawPrintStrip) through the same draw surface
// as the window, at one view pixel to 1/96 inch: text stays text, at the device's resolution.
// Pages are drawn one at a time, so a long song needs no more memory than a short one.
#pragma once

#include "view/PrintLayout.h"
#include "view/SongViewCore.h"

#include <QString>
#include <functional>

class QPagedPaintDevice;
class QPaintDevice;
class QPainter;

class CZelPrintView : public CSongViewCore {
public:
    // strFileTitle names the song when its information has no title (the file's name); the
    // document must outlive the view.
    CZelPrintView(CZelEditDoc* pDoc, const QString& strFileTitle);

    // Lays the song out for the printable area and resolution of device; the page count.
    int Paginate(const QPaintDevice& device);
    int PageCount() const { return m_layout.PageCount(); }
    const CPrintLayout& Layout() const { return m_layout; }
    // The title of the header line: the song's title, else the file's.
    QString HeaderTitle() const;
    // The first page's line of song information.
    QString HeaderInfo() const;

    // Draws page nPage (0-based) with painter, which is open on the device last paginated
    // for, its origin at the printable area's top-left corner.
    void DrawPage(QPainter& painter, int nPage);

    // Paginates for device and prints pages nFirst to nLast (1-based, 0 for the ends) on it,
    // one at a time; progress is told the pages done and the pages to do before each page, and
    // stops the job when it answers false. False when the device cannot be painted on or the
    // job was stopped.
    bool Print(QPagedPaintDevice& device, int nFirst = 0, int nLast = 0,
               const std::function<bool(int nDone, int nCount)>& progress = {});

    CZelEditDoc* GetViewDocument() const override { return m_pDoc; }
    CRect GetViewClientRect() const override;
    SCROLLINFO GetViewScrollInfo(int) const override { return SCROLLINFO{}; }
    void SetViewScrollInfo(int, const SCROLLINFO&) override {}

protected:
    bool ScrollBarsFollowPaint() const override { return false; }

private:
    // One view pixel in device pixels, across and down.
    double m_dScaleX = 1;
    double m_dScaleY = 1;
    CPrintPageSize m_page;
    CPrintLayout m_layout;
    CZelEditDoc* m_pDoc;
    QString m_strFileTitle;
};
