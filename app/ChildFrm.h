// CChildFrame: the window of one song inside the main window, holding a dynamic splitter of
// up to 2 x 2 song views; its title marks the song while it is modified.
#pragma once

#include "platform/qt/shell/MDIFrame.h"

#include <functional>

class CSplitterWnd;
class CZelEditDoc;
class CZelEditView;

class CChildFrame : public CMDIChildWnd {
    Q_OBJECT
public:
    CChildFrame(CZelEditDoc* pDoc, CDocManager* pManager);

    CSplitterWnd* GetSplitter() const { return m_wndSplitter; }
    QWidget* GetActiveView() const override;
    CZelEditView* GetActiveZelView() const;
    CZelEditDoc* GetZelDocument() const;

    bool OnCommand(unsigned nID) override;
    bool OnUpdateCommand(CCmdUI& cmdUI) override;

    // The zoom of the window's panes, in percent; every pane shows it, new panes too.
    int Zoom() const { return m_nZoom; }
    void SetZoom(int nPercent);
    // The zoom new song windows start at, the last one chosen; remember, when set, keeps it
    // for the next start (the application's settings; zeltool edit keeps nothing).
    static int DefaultZoom() { return s_nDefaultZoom; }
    static void SetDefaultZoom(int nPercent, std::function<void(int)> remember = {});
    // Whether the label column stays at the left edge, in every song window (View > Pin
    // Track Names); off by default. remember keeps the choice as SetDefaultZoom's does.
    static bool PinnedLabels() { return s_bPinLabels; }
    static void SetPinnedLabelsDefault(bool bPin, std::function<void(bool)> remember = {});
    // The choice for every song window from now on (kept where remember says), and its
    // showing in this window's panes.
    static void ChoosePinnedLabels(bool bPin);
    void ApplyPinnedLabels();

protected:
    QWidget* OnCreateClient() override;

private:
    // Splits the window into four panes at its middle, or joins its panes into one again.
    void ToggleSplit();

    CSplitterWnd* m_wndSplitter = nullptr;
    int m_nZoom = s_nDefaultZoom;
    static inline int s_nDefaultZoom = 100;
    static inline std::function<void(int)> s_rememberZoom;
    static inline bool s_bPinLabels = false;
    static inline std::function<void(bool)> s_rememberPin;
};
