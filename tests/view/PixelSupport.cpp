// Pixel test helpers.
#include "tests/view/PixelSupport.h"

#include "tests/support/TestSupport.h"
#include "view/ZelImageView.h"

#include <QStringList>
#include <cstdlib>

// Builds songs, renders them and reads the pictures back as COLORREF values. MakeSong fills the
// document that RenderView then draws; the other helpers only read the finished image. Rectangles
// exclude their right and bottom edges.
void MakeSong(CZelEditDoc& doc, std::initializer_list<const char*> tracks, int nCursorTrack) {
    FillTracks(doc.m_Code, tracks);
    doc.m_Code.m_Cursor = TrackPos{0, nCursorTrack};
    doc.m_nAnchorCol = 0;
    doc.m_nAnchorTrack = nCursorTrack; // a selection in one track, as the commands leave it
}

// Each call makes its own view, so no scroll position carries over to the next picture.
QImage RenderView(CZelEditDoc& doc, const RenderOptions& o) {
    CZelImageView view(&doc, QSize(o.nWidth, o.nHeight));
    view.ScrollState().ScrollTo(SB_HORZ, o.nFirstCol);
    view.ScrollState().ScrollTo(SB_VERT, o.nFirstTrack);
    return view.Render();
}

// Drops alpha; the point must lie inside the image.
COLORREF PixelAt(const QImage& image, int x, int y) {
    const QRgb p = image.pixel(x, y);
    return RGB(qRed(p), qGreen(p), qBlue(p));
}

// The tolerance is inclusive and applies to each channel separately; 0 demands equality.
bool Near(COLORREF a, COLORREF b, int nTolerance) {
    return std::abs(GetRValue(a) - GetRValue(b)) <= nTolerance &&
           std::abs(GetGValue(a) - GetGValue(b)) <= nTolerance &&
           std::abs(GetBValue(a) - GetBValue(b)) <= nTolerance;
}

bool AnyPixel(const QImage& image, const CRect& rect, COLORREF cr, int nTolerance) {
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (Near(PixelAt(image, x, y), cr, nTolerance))
                return true;
    // An empty rectangle ends here, with no match.
    return false;
}

bool AllPixels(const QImage& image, const CRect& rect, COLORREF cr) {
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (PixelAt(image, x, y) != cr)
                return false;
    // An empty rectangle passes, so a mistyped one would hide a failure.
    return true;
}

QImage Crop(const QImage& image, const CRect& rect) {
    return image.copy(rect.left, rect.top, rect.Width(), rect.Height());
}
