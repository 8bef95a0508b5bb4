// Helpers of the pixel tests: songs in documents, pictures of views, colours of pixels.
#pragma once

#include "document/ZelEditDoc.h"
#include "platform/draw/DrawTypes.h"

#include <QImage>
#include <initializer_list>

// A document holding the tracks given (tracks 0, 1, ...), the cursor on the first token of
// nCursorTrack and the anchor at its column.
void MakeSong(CZelEditDoc& doc, std::initializer_list<const char*> tracks, int nCursorTrack);

struct RenderOptions {
    int nWidth = 400;
    int nHeight = 480;
    int nFirstCol = 0;
    int nFirstTrack = 0;
};
// The view's picture, painted as the editor paints it.
QImage RenderView(CZelEditDoc& doc, const RenderOptions& o = {});

COLORREF PixelAt(const QImage& image, int x, int y);
// Whether a pixel is within nTolerance of a colour in each channel.
bool Near(COLORREF a, COLORREF b, int nTolerance);
// Whether some pixel of rect has the colour (within nTolerance).
bool AnyPixel(const QImage& image, const CRect& rect, COLORREF cr, int nTolerance = 0);
// Whether every pixel of rect has the colour.
bool AllPixels(const QImage& image, const CRect& rect, COLORREF cr);
// The part of image inside rect.
QImage Crop(const QImage& image, const CRect& rect);
