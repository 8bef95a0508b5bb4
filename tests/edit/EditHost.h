// A song view without a window for the editing tests: a fixed client area, scroll bars that
// keep their records as a bar does, a document view that counts its repaints, a Shift key to
// hold, and a drawing surface outside painting that counts what it inverts. Also the text
// notation of tracks with the cursor ("ab|[%1]c": the caret stands before "[%1]").
#pragma once

#include "document/ZelEditDoc.h"
#include "platform/draw/DC.h"
#include "platform/draw/ScrollInfo.h"
#include "view/SongViewCore.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>
#include <vector>

class CEditHost : public CSongViewCore, public CViewBase {
public:
    // Joins pDoc's views (so UpdateAllViews reaches it) unless bJoin is false.
    CEditHost(CZelEditDoc* pDoc, int nWidth, int nHeight, bool bJoin = true);
    ~CEditHost() override;

    CZelEditDoc* GetViewDocument() const override { return m_pDoc; }
    CRect GetViewClientRect() const override { return m_rcClient; }
    void SetViewScrollInfo(int nBar, const SCROLLINFO& si) override;
    SCROLLINFO GetViewScrollInfo(int nBar) const override;
    CViewBase* GetViewBase() override { return m_bJoined ? this : nullptr; }
    std::unique_ptr<CDC> GetViewDC() override;
    void InvalidateView() override { ++m_nInvalidated; }
    void OnUpdate(CViewBase* pSender) override;

    // What the editing core asks besides.
    bool IsShiftDown() const override { return m_bShift; }
    void RunCommand(unsigned nID) override { m_commands.push_back(nID); }

    // What a paint does to the bars (the picture itself is not kept).
    void Paint();

    bool m_bShift = false;
    int m_nUpdates = 0;               // OnUpdate calls (repaints asked by the document)
    int m_nInvalidated = 0;           // InvalidateView calls
    int m_nInverts = 0;               // rectangles inverted outside painting
    bool m_bWithDC = true;            // whether GetViewDC gives a surface
    std::vector<unsigned> m_commands; // RunCommand calls

private:
    CZelEditDoc* m_pDoc;
    CRect m_rcClient;
    CScrollRecord m_bars[2];
    bool m_bJoined;
};

// Fills the tracks from texts (track 0 first) as the reader does, so the song stands aligned;
// the one with "|" gets the cursor before the same token, else the cursor stands at the start
// of track 0. Other tracks stay empty.
void SetSong(CZelCode& code, const QStringList& tracks);
// The text of one track, with "|" at the cursor when it is the cursor's track.
QString TrackWithCursor(const CZelCode& code, int nTrackNo);
// The texts of tracks 0 .. n-1 with the cursor marked; trailing empty tracks left out.
QStringList SongWithCursor(const CZelCode& code);

// Readable failures.
inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}
inline void PrintTo(const QStringList& texts, std::ostream* os) {
    *os << '{' << texts.join(u", ").toStdString() << '}';
}
inline void PrintTo(const std::optional<QString>& text, std::ostream* os) {
    if (text)
        PrintTo(*text, os);
    else
        *os << "(none)";
}
