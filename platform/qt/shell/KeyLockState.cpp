// Lock-key state from the X keyboard extension's indicators; other platforms report none. The
// window-side part of the operating-system seam (platform/os/): built without X11 where
// ZEL_PORTABLE_FALLBACKS is on.
#include "platform/qt/shell/KeyLockState.h"

#include <QGuiApplication>

#ifdef ZEL_HAVE_X11
#include <X11/XKBlib.h>
#endif

std::optional<KeyLockState> QueryKeyLockState() {
#ifdef ZEL_HAVE_X11
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (display == nullptr)
        return std::nullopt;
    const auto indicator = [display](const char* name) {
        const Atom atom = XInternAtom(display, name, True);
        Bool bOn = False;
        if (atom != None)
            XkbGetNamedIndicator(display, atom, nullptr, &bOn, nullptr, nullptr);
        return bOn != False;
    };
    KeyLockState state;
    state.m_bCapsLock = indicator("Caps Lock");
    state.m_bNumLock = indicator("Num Lock");
    state.m_bScrollLock = indicator("Scroll Lock");
    return state;
#else
    return std::nullopt;
#endif
}
