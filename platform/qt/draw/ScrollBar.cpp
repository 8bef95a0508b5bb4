// Reading and writing scroll records on QScrollBar.
#include "platform/qt/draw/ScrollBar.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>

SCROLLINFO GetScrollInfo(const QScrollBar& bar) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = bar.minimum();
    si.nPage = bar.pageStep();
    si.nMax = bar.maximum() + std::max(si.nPage - 1, 0);
    si.nPos = bar.value();
    si.nTrackPos = bar.sliderPosition();
    return si;
}

void SetScrollInfo(QScrollBar& bar, const SCROLLINFO& si) {
    CScrollRecord record;
    record.Set(GetScrollInfo(bar));
    record.Set(si);
    const SCROLLINFO now = record.Get();
    // Each setter repaints the bar even when it changes nothing (the page step always does):
    // a bar whose record stays the same is left alone.
    const QSignalBlocker blocker(bar);
    if (bar.pageStep() != now.nPage)
        bar.setPageStep(now.nPage);
    if (bar.singleStep() != 1)
        bar.setSingleStep(1);
    if (bar.minimum() != now.nMin || bar.maximum() != record.MaxPos())
        bar.setRange(now.nMin, record.MaxPos());
    if (bar.value() != now.nPos)
        bar.setValue(now.nPos);
}
