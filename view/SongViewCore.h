// CSongViewCore: the song view without its window: the view's state (fonts, scroll state),
// painting onto a draw surface, the caret and selection band, hit testing and the scroll-bar
// input. The window (CZelEditView), an image (CZelImageView) or a test supplies the document,
// the client rectangle and the bars; the pointer's editing is the editing core's.
#pragma once

#include "platform/draw/DC.h"
#include "platform/draw/DrawTypes.h"
#include "platform/draw/ScrollInfo.h"
#include "view/PrintLayout.h"
#include "view/ScrollState.h"
#include "view/ViewGeometry.h"

#include <QString>
#include <cstddef>
#include <cstdint>
#include <memory>

class CViewBase;
class CZelCode;
struct CSongChange;
class CZelEditDoc;
class CZelObj;

// Colours of the picture.
inline constexpr COLORREF VIEW_WINDOW_COLOR = RGB(255, 255, 255);
inline constexpr COLORREF EVENT_FILL_COLOR = RGB(204, 204, 255);
inline constexpr COLORREF KERNEL_TEXT_COLOR = RGB(0, 102, 0);
inline constexpr COLORREF CONTROL_TEXT_COLOR = RGB(0, 0, 102);
inline constexpr COLORREF SYSTEM_TEXT_COLOR = RGB(204, 0, 0);
inline constexpr COLORREF NOTE_TEXT_COLOR = RGB(0, 0, 0);
inline constexpr COLORREF LABEL_FILL_COLOR = RGB(153, 153, 153);
inline constexpr COLORREF LABEL_TEXT_COLOR = RGB(255, 255, 255);

// How many characters of an event's value the box rcBox can show at most: the value is cut
// there before it is laid out.
qsizetype BoxTextLimit(const CRect& rcBox);

class CSongViewCore : public CScrollBars {
public:
    CSongViewCore();
    CSongViewCore(const CSongViewCore&) = delete;
    CSongViewCore& operator=(const CSongViewCore&) = delete;
    virtual ~CSongViewCore() = default;

    // Where the view is scrolled to, kept in step with its bars.
    CScrollState& ScrollState() { return m_scroll; }
    const CScrollState& ScrollState() const { return m_scroll; }

    // Paints the view: the tokens, the caret or band, the label column, then (see
    // ScrollBarsFollowPaint) brings the scroll bars up to date. Nothing without a document.
    // Only what the surface's clip box lets through is painted (a window's repaint of what a
    // change left different); every pixel there is what a paint of the whole gives.
    void OnDraw(CDC* pDC);
    // The tokens of the tracks visible in rcClient; with rcPaint, those that show in rcPaint
    // (a part of rcClient) alone.
    void DrawTracks(CDC* pDC, const CRect& rcClient) { DrawTracks(pDC, rcClient, rcClient); }
    void DrawTracks(CDC* pDC, const CRect& rcClient, const CRect& rcPaint);
    // The grey label column with the track names.
    void DrawTrackLabels(CDC* pDC);
    // One strip of a printed page (PrintLayout.h): its tokens and its label column, painted as
    // DrawTracks and DrawTrackLabels paint them, without caret or band, with the label column
    // at x = 0 and the strip's top at strip.nTop. The scroll position plays no part.
    void DrawPrintStrip(CDC* pDC, const CPrintStrip& strip);
    // Inverts the caret or the selection band in the cursor's row; twice restores.
    void InvertSelection(CDC* pDC);
    // Sets both scroll bars' records from the song, the client area and the scroll position.
    void UpdateScrollBars();
    // The track and grid column under a point of the client area.
    CGridPoint HitTest(CPoint point) const;
    // The geometry for the document's metrics at the view's zoom and the current scroll
    // position.
    CViewGeometry Geometry() const;
    // The view's zoom in percent (100 by default), kept within ZOOM_MIN to ZOOM_MAX; fonts,
    // hit testing and the scroll ranges follow it. The host repaints and sets its bars.
    int Zoom() const { return m_nZoom; }
    void SetZoom(int nPercent);
    // Whether the label column stays at the left edge (CViewGeometry::bPinLabels); off by
    // default.
    bool PinLabels() const { return m_bPinLabels; }
    void SetPinLabels(bool bPin) { m_bPinLabels = bPin; }

    // Scroll-bar and wheel input (SongViewInput.cpp): the bars and the wheel scroll.
    // Scroll codes SB_LINEUP .. SB_ENDSCROLL; nPos is the thumb position of SB_THUMBPOSITION
    // and SB_THUMBTRACK.
    // The commands that scroll by a screen page or to an end send the same codes.
    void OnHScroll(int nSBCode, int nPos);
    void OnVScroll(int nSBCode, int nPos);
    // nFlags: the MK_ buttons and keys held; zDelta: 120 a notch, positive away from the
    // user. False: nothing further is to be done with the turn.
    bool OnMouseWheel(unsigned nFlags, short zDelta);

    LOGFONT m_lfNote;  // note cells and track labels
    LOGFONT m_lfEvent; // event boxes

    // The one host interface: what the window, an image, a benchmark or a test provides to the
    // view and to its editing core (CSongEditor): the document, the client area and
    // (CScrollBars) the scroll bars' records.
    virtual CZelEditDoc* GetViewDocument() const = 0;
    virtual CRect GetViewClientRect() const = 0;
    // And what input needs of a window. A host without one (an image, a test) keeps these
    // defaults: it is no view of its document, draws nothing outside painting and has no
    // pointer to capture.
    // This view as its document knows it, the sender of UpdateAllViews.
    virtual CViewBase* GetViewBase() { return nullptr; }
    // A surface on the window for drawing outside painting (InvertSelection); null for none.
    virtual std::unique_ptr<CDC> GetViewDC() { return nullptr; }
    // The whole client area is to be erased and painted again.
    virtual void InvalidateView() {}
    // A part of it (a host that cannot tell parts repaints the whole).
    virtual void InvalidateViewRect(const CRect& rc) {
        static_cast<void>(rc);
        InvalidateView();
    }
    // The song changed as change says: invalidates what it left different (ChangedRects.h),
    // or the whole client area when the picture there was painted at another scroll position,
    // metrics or size than the view has now, or has not been painted.
    void InvalidateChange(const CSongChange& change);
    // Pointer capture for a drag: on, then off again.
    virtual void SetViewCapture(bool bCapture) { static_cast<void>(bCapture); }
    // Whether Shift is held while the current input is handled.
    virtual bool IsShiftDown() const { return false; }
    // Whether Alt is held (a block's keys and drag).
    virtual bool IsAltDown() const { return false; }
    // Shows a short message in the status bar (nothing where there is none).
    virtual void ShowStatusText(const QString& strText) { static_cast<void>(strText); }
    // Runs a command along the window's route, as its menu item would (Space inserts an
    // event through it); nothing where there is no window.
    virtual void RunCommand(unsigned nID) { static_cast<void>(nID); }
    // Inverts the caret or the selection band on the screen now (through GetViewDC); twice
    // restores. Nothing where nothing is on a screen.
    void InvertBand();

protected:
    // Whether OnDraw brings the scroll bars up to date: a host without a window of its own
    // (an image, a test) reads them after painting; a window sets them where the song or the
    // view changes.
    virtual bool ScrollBarsFollowPaint() const { return true; }

private:
    CScrollState m_scroll{*this};
    // What the last paint painted for: the picture the window shows.
    struct CShown {
        bool bPainted = false;
        CViewGeometry g;
        CRect rcClient;
    };
    CShown m_shown;
    int m_nZoom = 100;
    bool m_bPinLabels = false;

    // The tokens of one track from its token nFirst, which starts at column nCol, up to the
    // first that starts at or after nEndCol: the window's rows and the printed strips alike.
    static void DrawRow(CDC* pDC, const CViewGeometry& g, const CZelCode& code, int nTrackNo,
                        std::size_t nFirst, std::int64_t nCol, std::int64_t nEndCol, int top,
                        COLORREF crBack, CFont* pNoteFont, CFont* pEventFont);
    static void DrawToken(CDC* pDC, const CViewGeometry& g, const CZelObj& obj, int x, int top,
                          COLORREF crBack, CFont* pNoteFont, CFont* pEventFont);
};
