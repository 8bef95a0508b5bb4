// The recording draw surface.
#include "tests/view/RecordingDC.h"

// Turns each drawing call into a DrawCall appended to calls, in drawing order, and paints nothing.
// The four overrides go through Make, which adds the background mode and font height selected at
// that moment, so later changes to the surface leave earlier records as they were.
DrawCall CRecordingDC::Make(DrawCall::Kind kind, const CRect& rect, const QString& text,
                            COLORREF cr, unsigned format) const {
    return DrawCall{kind,  rect, text, cr, GetBkMode(), GetCurrentFont()->GetLogFont().lfHeight,
                    format};
}

void CRecordingDC::DoFillRect(const CRect& rect, COLORREF cr) {
    calls.push_back(Make(DrawCall::Fill, rect, QString(), cr, 0));
}

// The text height reported is 0, as nothing is laid out.
int CRecordingDC::DoDrawText(const QString& str, const CRect& rect, unsigned nFormat) {
    calls.push_back(Make(DrawCall::Text, rect, str, GetTextColor(), nFormat));
    return 0;
}

void CRecordingDC::DoTextOut(int x, int y, const QString& str) {
    calls.push_back(Make(DrawCall::TextAt, CRect(x, y, x, y), str, GetTextColor(), 0));
}

void CRecordingDC::DoInvertRect(const CRect& rect) {
    calls.push_back(Make(DrawCall::Invert, rect, QString(), 0, 0));
}
