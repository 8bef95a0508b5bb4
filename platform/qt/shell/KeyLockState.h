// The state of the lock keys, where the windowing system reports it.
#pragma once

#include <optional>

struct KeyLockState {
    bool m_bCapsLock = false;
    bool m_bNumLock = false;
    bool m_bScrollLock = false;
};

// The current state, or nothing when the platform does not tell (offscreen, Wayland): the
// status bar then shows no lock-key panes.
std::optional<KeyLockState> QueryKeyLockState();
