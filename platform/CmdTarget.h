// Command routing: a command id goes to the first target on the route that handles it, and
// the same route decides whether its menu items, buttons and keys are enabled or checked.
#pragma once

// The state of one command's menu items and buttons, asked for before they are shown.
class CCmdUI {
public:
    explicit CCmdUI(unsigned nID) : m_nID(nID) {}
    void Enable(bool bOn = true) { m_bEnabled = bOn; }
    void SetCheck(bool bCheck = true) { m_bChecked = bCheck; }

    unsigned m_nID;
    bool m_bEnabled = true;
    bool m_bChecked = false;
};

// Anything on the route: the active view, the song window, the main window, the application.
// A target that handles a command answers OnUpdateCommand for it with true (leaving the
// command enabled unless it says otherwise) and runs it in OnCommand.
class CCmdTarget {
public:
    virtual ~CCmdTarget() = default;
    // Runs the command; false when this target does not handle nID.
    virtual bool OnCommand(unsigned nID) {
        static_cast<void>(nID);
        return false;
    }
    // Sets the command's state; false when this target does not handle cmdUI.m_nID.
    virtual bool OnUpdateCommand(CCmdUI& cmdUI) {
        static_cast<void>(cmdUI);
        return false;
    }
};
