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
    const QSignalBlocker blocker(bar);
    bar.setPageStep(now.nPage);
    bar.setSingleStep(1);
    bar.setRange(now.nMin, record.MaxPos());
    bar.setValue(now.nPos);
}
