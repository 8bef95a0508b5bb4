// Painting, caret and scroll records of the song view on an abstract draw surface.
#include "view/SongViewCore.h"

#include "document/ZelEditDoc.h"
#include "view/ChangedRects.h"
#include "vocab/Vocab.h"

#include <algorithm>
#include <cstdint>

qsizetype BoxTextLimit(const CRect& rcBox) {
    // Every character that shows takes a pixel or more of the line; marks that join the one
    // before take none, hence the room to spare. What lies beyond is clipped away anyway.
    return std::max<qsizetype>(256, 4 * static_cast<qsizetype>(rcBox.Width()));
}

CSongViewCore::CSongViewCore() {
    m_lfNote.lfHeight = 20; // the document's note height, set again before each use
    m_lfNote.lfWidth = 0;
    m_lfNote.lfEscapement = 0;
    m_lfNote.lfWeight = FW_NORMAL;
    m_lfNote.lfItalic = 0;
    m_lfNote.lfUnderline = 0;
    m_lfNote.lfStrikeOut = 0;
    m_lfNote.lfCharSet = SHIFTJIS_CHARSET;
    m_lfNote.lfClipPrecision = CLIP_STROKE_PRECIS;
    m_lfNote.lfQuality = DRAFT_QUALITY;
    m_lfNote.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    SetFaceName(m_lfNote, u"MS ゴシック");
    m_lfEvent = m_lfNote;
}

CViewGeometry CSongViewCore::Geometry() const {
    const CZelEditDoc* pDoc = GetViewDocument();
    CViewGeometry g;
    if (pDoc) {
        g = CViewGeometry::Of(*pDoc, m_scroll.FirstCol(), m_scroll.FirstTrack()).Zoomed(m_nZoom);
    } else {
        g.nFirstCol = m_scroll.FirstCol();
        g.nFirstTrack = m_scroll.FirstTrack();
    }
    g.bPinLabels = m_bPinLabels;
    return g;
}

void CSongViewCore::SetZoom(int nPercent) {
    m_nZoom = std::clamp(nPercent, ZOOM_MIN, ZOOM_MAX);
}

void CSongViewCore::OnDraw(CDC* pDC) {
    if (GetViewDocument() == nullptr)
        return;
    const CRect rcClient = GetViewClientRect();
    const CRect rcPaint = rcClient.Intersect(pDC->GetClipBox());
    const CViewGeometry g = Geometry();
    m_shown = CShown{true, g, rcClient};
    DrawTracks(pDC, rcClient, rcPaint);
    InvertSelection(pDC);
    // The labels are drawn over the tokens; a part right of them and of the ink of their
    // letters leaves them be.
    const CRect rcLabels = g.LabelColumn();
    if (rcPaint == rcClient || rcPaint.left < rcLabels.right + InkReach(g) * g.nColWidth)
        DrawTrackLabels(pDC);
    // A window sets its bars where the song or the view changes; a bar set while painting
    // would ask for another paint of the window behind it.
    if (ScrollBarsFollowPaint())
        UpdateScrollBars();
}

void CSongViewCore::InvalidateChange(const CSongChange& change) {
    const CViewGeometry g = Geometry();
    const CRect rcClient = GetViewClientRect();
    if (!m_shown.bPainted || !(m_shown.g == g) || !(m_shown.rcClient == rcClient)) {
        InvalidateView();
        return;
    }
    for (const CRect& rc : ChangedRects(change, g, rcClient))
        InvalidateViewRect(rc);
}

void CSongViewCore::DrawTracks(CDC* pDC, const CRect& rcClient, const CRect& rcPaint) {
    CZelEditDoc* pDoc = GetViewDocument();
    if (pDoc == nullptr || rcPaint.IsRectEmpty())
        return;
    const CZelCode& code = pDoc->m_Code;
    const CViewGeometry g = Geometry();

    const COLORREF crBack = pDC->GetBkColor();
    const COLORREF crOldText = pDC->GetTextColor();
    m_lfNote.lfHeight = g.nNoteHeight;
    m_lfEvent.lfHeight = g.nLineHeight;
    CFont fontNote;
    CFont fontEvent;
    fontNote.CreateFontIndirect(&m_lfNote);
    fontEvent.CreateFontIndirect(&m_lfEvent);
    CFont* pOldFont = pDC->SelectObject(&fontNote);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);

    // Tokens ending at or before nLeftEnd lie wholly left of the client area, tokens starting
    // at or after nRightStart wholly right; columns spare working out pixels for each token.
    // Of a part, the tokens whose ink may reach into it are drawn as well (and no token the
    // whole would not draw), in the same order, so that its pixels are the whole's.
    const std::int64_t nReach = InkReach(g);
    const std::int64_t nLeftEnd = std::max(g.LastColumnAtOrLeftOf(rcClient.left),
                                           g.LastColumnAtOrLeftOf(rcPaint.left) - nReach);
    const std::int64_t nRightStart = std::min(g.FirstColumnAtOrRightOf(rcClient.right),
                                              g.FirstColumnAtOrRightOf(rcPaint.right) + nReach);

    // Rows above the window are not walked; the partly visible last row is painted. Each row
    // starts at its first visible token, found by its column: nothing walks the tokens left
    // or right of the window. Of a part, the rows it meets are painted, and the
    // one above them, whose notes' ink may reach down into it.
    const auto RowAt = [&g](int y) {
        const std::int64_t nRow = std::int64_t{g.nFirstTrack} + y / std::max(g.RowHeight(), 1);
        return static_cast<int>(std::clamp<std::int64_t>(nRow, INT32_MIN, INT32_MAX));
    };
    const int nLastTrack =
        rcPaint.bottom < rcClient.bottom
            ? std::min(g.LastPaintedTrack(rcClient.Height()), RowAt(rcPaint.bottom - 1))
            : g.LastPaintedTrack(rcClient.Height());
    const int nFirstTrack = std::max({m_scroll.FirstTrack(), 0, RowAt(rcPaint.top) - 1});
    for (int t = nFirstTrack; t < TRACK_COUNT && t <= nLastTrack; ++t) {
        std::int64_t nCol = 0;
        const std::size_t i = code.FirstTokenEndingAfter(t, nLeftEnd, nCol);
        DrawRow(pDC, g, code, t, i, nCol, nRightStart, g.RowTop(t), crBack, &fontNote, &fontEvent);
    }

    if (pOldFont)
        pDC->SelectObject(pOldFont);
    if (nOldMode)
        pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(crOldText);
    fontNote.DeleteObject();
    fontEvent.DeleteObject();
}

void CSongViewCore::DrawPrintStrip(CDC* pDC, const CPrintStrip& strip) {
    CZelEditDoc* pDoc = GetViewDocument();
    if (pDoc == nullptr)
        return;
    const CZelCode& code = pDoc->m_Code;
    CViewGeometry g = CViewGeometry::Of(*pDoc, strip.nFirstCol, strip.nFirstTrack);

    // Note boxes are filled with the paper's colour, whatever the strip before left behind.
    const COLORREF crBack = VIEW_WINDOW_COLOR;
    const COLORREF crOldBack = pDC->GetBkColor();
    const COLORREF crOldText = pDC->GetTextColor();
    m_lfNote.lfHeight = pDoc->m_nNoteHeight;
    m_lfEvent.lfHeight = pDoc->m_nLineHeight;
    CFont fontNote;
    CFont fontEvent;
    fontNote.CreateFontIndirect(&m_lfNote);
    fontEvent.CreateFontIndirect(&m_lfEvent);
    CFont* pOldFont = pDC->SelectObject(&fontNote);
    const int nOldMode = pDC->SetBkMode(TRANSPARENT);

    const int nLastTrack = std::min(strip.nFirstTrack + strip.nTrackCount, TRACK_COUNT);
    for (int t = std::max(strip.nFirstTrack, 0); t < nLastTrack; ++t) {
        std::int64_t nCol = 0;
        std::size_t i = code.FirstTokenEndingAfter(t, strip.nFirstCol, nCol);
        // A token that began in the run before belongs to that run's page.
        if (i < code.TrackLength(t) && nCol < strip.nFirstCol) {
            nCol += code.WidthOf(code.TokenAt(t, i));
            ++i;
        }
        DrawRow(pDC, g, code, t, i, nCol, strip.nEndCol, strip.nTop + g.RowTop(t), crBack,
                &fontNote, &fontEvent);
    }
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    if (nOldMode)
        pDC->SetBkMode(nOldMode);
    pDC->SetTextColor(crOldText);
    fontEvent.DeleteObject();

    // The label column of the strip's rows, at the left edge of the strip.
    g.nFirstCol = 0;
    const CRect rcLabels = g.LabelColumn();
    pDC->FillSolidRect(CRect(rcLabels.left, strip.nTop, rcLabels.right,
                             strip.nTop + (nLastTrack - strip.nFirstTrack) * g.RowHeight()),
                       LABEL_FILL_COLOR);
    pOldFont = pDC->SelectObject(&fontNote);
    pDC->SetTextColor(LABEL_TEXT_COLOR);
    for (int t = std::max(strip.nFirstTrack, 0); t < nLastTrack; ++t) {
        const CPoint pt = g.LabelOrigin(t);
        pDC->TextOut(pt.x, strip.nTop + pt.y, TrackLabel(t));
    }
    pDC->SetTextColor(crOldText);
    pDC->SetBkColor(crOldBack);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    fontNote.DeleteObject();
}

void CSongViewCore::DrawRow(CDC* pDC, const CViewGeometry& g, const CZelCode& code, int nTrackNo,
                            std::size_t nFirst, std::int64_t nCol, std::int64_t nEndCol, int top,
                            COLORREF crBack, CFont* pNoteFont, CFont* pEventFont) {
    if (nCol >= nEndCol)
        return;
    code.ForEachFrom(nTrackNo, nFirst, [&](const CZelObj& obj) {
        DrawToken(pDC, g, obj, g.ColumnX(static_cast<int>(nCol)), top, crBack, pNoteFont,
                  pEventFont);
        nCol += code.WidthOf(obj);
        return nCol < nEndCol;
    });
}

void CSongViewCore::DrawToken(CDC* pDC, const CViewGeometry& g, const CZelObj& obj, int x, int top,
                              COLORREF crBack, CFont* pNoteFont, CFont* pEventFont) {
    const CRect rcEvent(x, top, x + g.nEventCols * g.nColWidth, top + g.RowHeight());
    COLORREF crText = 0;
    switch (obj.m_nType) {
    case TYPE_NULL:
        pDC->FillSolidRect(rcEvent, EVENT_FILL_COLOR);
        return;
    case TYPE_KERNEL:
        crText = KERNEL_TEXT_COLOR;
        break;
    case TYPE_CONTROL:
        crText = CONTROL_TEXT_COLOR;
        break;
    case TYPE_SYSTEM:
        crText = SYSTEM_TEXT_COLOR;
        break;
    case TYPE_NOTE: {
        pDC->SelectObject(pNoteFont);
        pDC->SetTextColor(NOTE_TEXT_COLOR);
        const CRect rcNote(x, top, x + g.nColWidth, top + g.nNoteHeight);
        pDC->FillText(rcNote, crBack, obj.m_strText, DT_LEFT | DT_TOP | DT_NOCLIP | DT_SINGLELINE);
        return;
    }
    default:
        return; // no such token is made; it only takes its columns
    }
    pDC->SelectObject(pEventFont);
    pDC->SetTextColor(crText);
    pDC->FillText(rcEvent, EVENT_FILL_COLOR, EventBoxText(obj, BoxTextLimit(rcEvent)),
                  DT_LEFT | DT_TOP | DT_EDITCONTROL);
}

void CSongViewCore::InvertBand() {
    if (const std::unique_ptr<CDC> pDC = GetViewDC())
        InvertSelection(pDC.get());
}

void CSongViewCore::InvertSelection(CDC* pDC) {
    const CZelEditDoc* pDoc = GetViewDocument();
    if (pDoc == nullptr)
        return;
    const CZelCode& code = pDoc->m_Code;
    const int nCursorCol = code.ColumnOf();
    const CViewGeometry g = Geometry();
    // A block shows the band in each of its rows; else the cursor's row has it (or the caret).
    const int nTrackLo = pDoc->HasBlock() ? pDoc->BlockTrackLo() : code.m_Cursor.m_nTrackNo;
    const int nTrackHi = pDoc->HasBlock() ? pDoc->BlockTrackHi() : code.m_Cursor.m_nTrackNo;
    for (int t = nTrackLo; t <= nTrackHi; ++t)
        pDC->InvertRect(g.BandRect(t, nCursorCol, pDoc->m_nAnchorCol));
}

void CSongViewCore::DrawTrackLabels(CDC* pDC) {
    const CZelEditDoc* pDoc = GetViewDocument();
    if (pDoc == nullptr)
        return;
    const CViewGeometry g = Geometry();
    // Pinned, the gap between the labels and the first column shown stays the window's
    // (filled first: the labels' text takes the background colour of the last fill).
    if (g.bPinLabels) {
        const CRect rc = g.LabelColumn();
        pDC->FillSolidRect(CRect(rc.right, rc.top, 3 * g.nColWidth + 2, rc.bottom),
                           VIEW_WINDOW_COLOR);
    }
    pDC->FillSolidRect(g.LabelColumn(), LABEL_FILL_COLOR);

    m_lfNote.lfHeight = g.nNoteHeight;
    CFont font;
    font.CreateFontIndirect(&m_lfNote);
    CFont* pOldFont = pDC->SelectObject(&font);
    const COLORREF crOldText = pDC->SetTextColor(LABEL_TEXT_COLOR);
    for (int t = 0; t < TRACK_COUNT; ++t) {
        const CPoint pt = g.LabelOrigin(t);
        pDC->TextOut(pt.x, pt.y, TrackLabel(t));
    }
    pDC->SetTextColor(crOldText);
    if (pOldFont)
        pDC->SelectObject(pOldFont);
    font.DeleteObject();
}

void CSongViewCore::UpdateScrollBars() {
    const CZelEditDoc* pDoc = GetViewDocument();
    if (pDoc == nullptr)
        return;
    m_scroll.UpdateBars(pDoc->m_Code, Geometry(), GetViewClientRect());
}

CGridPoint CSongViewCore::HitTest(CPoint point) const {
    return Geometry().HitTest(point);
}
