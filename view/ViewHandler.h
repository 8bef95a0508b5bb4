// CViewHandler: behaviour of the song view that lives in the layers above it (keyboard
// editing, the clipboard and navigation commands, the dialogs). The view's window hands its
// keys, its left double-click and its commands to its handlers in turn; the first that takes
// one ends the turn.
#pragma once

#include "platform/CmdTarget.h"
#include "platform/draw/DrawTypes.h"

class CViewHandler : public CCmdTarget {
public:
    // A key-down event with its virtual key code (VK_...); true when taken.
    virtual bool OnKeyDown(unsigned nChar) {
        static_cast<void>(nChar);
        return false;
    }
    // A character event (UTF-16 code unit); true when taken.
    virtual bool OnChar(unsigned nChar) {
        static_cast<void>(nChar);
        return false;
    }
    // A left double-click at a point of the client area; true when taken.
    virtual bool OnLButtonDblClk(CPoint point) {
        static_cast<void>(point);
        return false;
    }
};
