// Scroll records on QScrollBar. The bar's own fields hold the record: Qt's minimum is the
// record's minimum, Qt's page step its page, Qt's maximum the highest thumb position
// (maximum - page + 1), Qt's value its position and the slider position the thumb position.
#pragma once

#include "platform/draw/ScrollInfo.h"

class QScrollBar;

SCROLLINFO GetScrollInfo(const QScrollBar& bar);
// Applies the fields si.fMask names with the bar's rules (CScrollRecord). Like a window's
// own bar, setting a record reports no scrolling: the bar's signals stay quiet, so a paint
// that updates the bars never feeds back into scrolling or another paint.
void SetScrollInfo(QScrollBar& bar, const SCROLLINFO& si);
