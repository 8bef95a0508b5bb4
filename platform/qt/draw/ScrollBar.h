// Scroll records on QScrollBar. The bar's own fields hold the record: Qt's minimum is the
// record's minimum, Qt's page step its page, Qt's maximum the highest thumb position
// (maximum - page + 1), Qt's value its position and the slider position the thumb position.
#pragma once

#include "platform/draw/ScrollInfo.h"

#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <optional>

// A scroll bar that repaints only when what it shows changes. A long song's range grows by a
// column with each note typed at its end, which moves the thumb by less than a pixel: Qt's
// bar repaints whole for every range or value set, and the style's drawing of a bar costs
// more than the key.
class CScrollBar : public QScrollBar {
public:
    using QScrollBar::QScrollBar;

    // While held, the bar does not repaint for a range or value set: a record set field by
    // field passes through states it never shows. Released, it repaints if it shows other
    // than it did.
    void HoldRepaints(bool bHold);

protected:
    void sliderChange(SliderChange change) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    // What a paint of the bar depends on beside its size and the pointer: where the thumb
    // stands and whether the bar can move at all or further either way.
    struct Look {
        QRect thumb;
        QStyle::State state;
        bool bFixed = false;
        bool bAtMin = false;
        bool bAtMax = false;
        bool operator==(const Look&) const = default;
    };
    Look CurrentLook() const;

    std::optional<Look> m_shown; // as last painted, or as the paint already asked for shows it
    bool m_bHeld = false;
    bool m_bChangedWhileHeld = false;
};

SCROLLINFO GetScrollInfo(const QScrollBar& bar);
// Applies the fields si.fMask names with the bar's rules (CScrollRecord). Like a window's
// own bar, setting a record reports no scrolling: the bar's signals stay quiet, so a paint
// that updates the bars never feeds back into scrolling or another paint.
void SetScrollInfo(QScrollBar& bar, const SCROLLINFO& si);
