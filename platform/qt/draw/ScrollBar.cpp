// Reading and writing scroll records on QScrollBar.
#include "platform/qt/draw/ScrollBar.h"

#include <QScrollBar>
#include <QSignalBlocker>
#include <QStyleOptionSlider>
#include <algorithm>

// Spares the bar repaints that would show nothing new, and moves scroll records in and out of its
// fields. sliderChange compares a fresh CurrentLook with m_shown and passes the change on to Qt
// only when they differ; paintEvent renews m_shown with what is really drawn. SetScrollInfo lays a
// partial record over the bar's present one and writes the result under a hold, so that the
// comparison waits for the last field.
CScrollBar::Look CScrollBar::CurrentLook() const {
    QStyleOptionSlider option;
    initStyleOption(&option);
    Look look;
    look.thumb =
        style()->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, this);
    look.state = option.state;
    look.bFixed = option.minimum == option.maximum;
    look.bAtMin = option.sliderPosition == option.minimum;
    look.bAtMax = option.sliderPosition == option.maximum;
    return look;
}

void CScrollBar::HoldRepaints(bool bHold) {
    m_bHeld = bHold;
    if (bHold || !m_bChangedWhileHeld)
        return;
    m_bChangedWhileHeld = false;
    // m_bHeld is already false here, so this call reaches the comparison; one value change stands
    // for every range and value change held back.
    sliderChange(SliderValueChange);
}

void CScrollBar::sliderChange(SliderChange change) {
    if (change == SliderRangeChange || change == SliderValueChange) {
        if (m_bHeld) {
            m_bChangedWhileHeld = true;
            return;
        }
        // Before the first paint m_shown is empty and the change goes through.
        if (m_shown && *m_shown == CurrentLook())
            return;
    }
    // Noted before the paint comes, so a further change with the same look asks for no second one.
    m_shown = CurrentLook();
    QScrollBar::sliderChange(change);
}

void CScrollBar::paintEvent(QPaintEvent* pEvent) {
    m_shown = CurrentLook();
    QScrollBar::paintEvent(pEvent);
}

SCROLLINFO GetScrollInfo(const QScrollBar& bar) {
    SCROLLINFO si;
    si.fMask = SIF_ALL;
    si.nMin = bar.minimum();
    si.nPage = bar.pageStep();
    // The reverse of the highest thumb position: maximum 90 with page 10 gives 99. A page of 0
    // leaves the maximum as it is.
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
    // The bar compares what it shows once the whole record is set.
    struct Hold {
        CScrollBar* pBar;
        // A plain QScrollBar gives null and is set without a hold. As hold is declared after
        // blocker, it is released first, while signals are still blocked.
        explicit Hold(QScrollBar& target) : pBar(dynamic_cast<CScrollBar*>(&target)) {
            if (pBar)
                pBar->HoldRepaints(true);
        }
        ~Hold() {
            if (pBar)
                pBar->HoldRepaints(false);
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    } hold(bar);
    if (bar.pageStep() != now.nPage)
        bar.setPageStep(now.nPage);
    if (bar.singleStep() != 1)
        bar.setSingleStep(1);
    if (bar.minimum() != now.nMin || bar.maximum() != record.MaxPos())
        bar.setRange(now.nMin, record.MaxPos());
    // The range has to be set first, because Qt clamps a value to the range in force: with 0 to 50
    // still set, position 80 would end as 50.
    if (bar.value() != now.nPos)
        bar.setValue(now.nPos);
}
