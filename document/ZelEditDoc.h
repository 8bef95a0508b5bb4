// CZelEditDoc: one open song: its body and header, the grid metrics, the selection anchor.
// Every change of the song, the cursor or the selection goes through its gate (SongEdits.cpp);
// the views are told through UpdateAllViews, and the song window's actions follow typed
// signals of what the selection, the modified flag and what undo and redo can do became.
#pragma once

#include "format/ZelReader.h"
#include "history/ZelHistory.h"
#include "model/ZelCode.h"
#include "model/ZelHeader.h"
#include "platform/Document.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>
#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// The hint of a change of a song (CSongChange) to its views: they repaint what it names.
class CSongUpdateHint : public CUpdateHint {
public:
    explicit CSongUpdateHint(const CSongChange& change) : m_change(change) {}
    CSongChange m_change;
};

class CZelEditDoc : public QObject, public CDocument {
    Q_OBJECT
public:
    CZelEditDoc();
    ~CZelEditDoc() override;

    // Makes a new song from the first "default.zel" of TemplateFolders().
    bool OnNewDocument() override;
    // Opens a song; a file without the magic is refused after the reader's message (no window
    // opens, nothing can be saved over it), and so is a file that is not a regular one, at
    // once. A song that did not read cleanly says so once.
    bool OnOpenDocument(const QString& strPathName) override;
    // Saving over the file a song was read from with losses asks first.
    bool OnSaveDocument(const QString& strPathName) override;
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    // The song differs from its file exactly when the history stands away from the point
    // where the song was last opened or saved: an input that records no step leaves the flag
    // as it was, and undo back to that point clears it.
    bool IsModified() const override { return CDocument::IsModified(); }
    // Clearing the flag (after opening or saving) marks the history's clean point; setting it
    // while the history stands there (a copy restored after a crash) drops that point. The
    // edits do not call it: their steps move the history, and the flag follows.
    void SetModifiedFlag(bool bModified = true) override;

    // One user input that may change the song (a key press: its key-down and the characters
    // it types): every change input makes through the gate joins one step of the history.
    // The document may go while input runs (a dialog's modal loop, the session ending); then
    // nothing is ended.
    void EditInOneStep(const std::function<void()>& input);
    // The step of the gate's own operations (and of tests that build a step by hand).
    class CStepScope {
    public:
        explicit CStepScope(CZelEditDoc& doc) : m_doc(doc) { m_doc.BeginStep(); }
        ~CStepScope() { m_doc.EndStep(); }
        CStepScope(const CStepScope&) = delete;
        CStepScope& operator=(const CStepScope&) = delete;

    private:
        CZelEditDoc& m_doc;
    };

    // The gate: every change of the song, the cursor or the selection goes through one of
    // these, and each does the whole ritual once, in this order: a pending step finished, the
    // step begun, the change, the cursor's track realigned, the anchor rule, the step ended
    // (the modified flag follows the history), one notice to the views and one to the
    // actions (AnnounceState); a move of the cursor or the selection is no step and changes
    // no track, the rest is the same. Nothing else writes the cursor or the anchor, realigns
    // or tells the views (scripts/check-gate.sh holds it; see docs/ARCHITECTURE.md).
    //
    // Where the anchor stands after a change: at the cursor (the selection collapses), at
    // its column in the cursor's track (the selection stretches to the cursor in its track),
    // or where it was, its track too (a block stretches to the cursor over the tracks).
    enum class Anchor { COLLAPSE, KEEP, BLOCK };
    // Which views are told: all, all but pSender (which has drawn the change itself), or
    // none (the caller's view repaints itself; the actions are still told).
    enum class Notice { ALL_VIEWS, OTHER_VIEWS, NO_VIEW };
    // Erases or draws the sender's caret and selection band (twice restores); called before
    // and after a move, so that the sender shows it at once.
    using BandInverter = std::function<void()>;

    // Changes the cursor's track (each edit realigns the song as it goes; change returns
    // whether it edited). One step of the history when the song changed.
    void EditCursorTrack(const std::function<bool(CZelCode&)>& change,
                         Anchor anchor = Anchor::COLLAPSE);
    // Changes several tracks at once (a block's delete, cut or paste), in one step of the
    // history; change returns where the anchor goes (its track and column), or nothing for
    // the cursor (the selection collapses).
    struct CAnchorAt {
        int nTrack = 0;
        int nCol = 0;
    };
    void EditBlock(const std::function<std::optional<CAnchorAt>(CZelCode&)>& change);
    // Changes the header (no view shows it). One step of the history when a field changed.
    void EditHeader(const std::function<void(CZelHeader&)>& change);
    // Moves the cursor (no step).
    void MoveCursor(const std::function<void(CZelCode&)>& move, Anchor anchor,
                    Notice notice = Notice::ALL_VIEWS, CViewBase* pSender = nullptr,
                    const BandInverter& invertBand = {});
    // Moves the cursor and sets the anchor to what select returns (a page, the whole track);
    // every view is told.
    void Select(const std::function<int(CZelCode&)>& select);
    // The views show something that is no change of the song (a view scrolled to the cursor).
    void RepaintViews() { UpdateAllViews(nullptr); }
    // The selection: the columns between the anchor and the cursor, smaller first; whether it
    // holds any.
    int SelectionLo() const { return std::min(m_nAnchorCol, m_Code.ColumnOf()); }
    int SelectionHi() const { return std::max(m_nAnchorCol, m_Code.ColumnOf()); }
    bool HasSelection() const { return m_nAnchorCol != m_Code.ColumnOf(); }
    // The block: the selection's columns in every track from the anchor's track to the
    // cursor's; whether it spans more than one track and holds a column.
    int BlockTrackLo() const { return std::min(m_nAnchorTrack, m_Code.m_Cursor.m_nTrackNo); }
    int BlockTrackHi() const { return std::max(m_nAnchorTrack, m_Code.m_Cursor.m_nTrackNo); }
    bool HasBlock() const { return HasSelection() && m_nAnchorTrack != m_Code.m_Cursor.m_nTrackNo; }

    // Undo and redo: the tracks, header, cursor and anchor as they were before (after) the
    // step; the song is unmodified exactly when the history then stands at its clean point.
    // Every view is told. Only while CanUndo (CanRedo).
    bool CanUndo() const { return m_History.CanUndo(); }
    bool CanRedo() const { return m_History.CanRedo(); }
    void Undo();
    void Redo();

    // Compares the selection and what undo and redo can do with what was last announced, and
    // sends the signals of what changed. Every UpdateAllViews and every setting of the
    // modified flag ends with it; the gate calls it where it tells no view.
    void AnnounceState();

    // Whether the last loading accepted the file (false after a wrong magic).
    bool WasAccepted() const { return m_bAccepted; }
    // What the last loading lost or replaced; empty for a clean read.
    const CReadLosses& ReadLosses() const { return m_readLosses; }

    CZelCode m_Code;
    CZelHeader m_Header;
    int m_nColWidth = 10;
    int m_nNoteHeight = 20;
    int m_nLineHeight = 12;
    int m_nAnchorCol = 0;
    int m_nAnchorTrack = 0;
    CZelHistory m_History;

Q_SIGNALS:
    // The selection (the columns between the anchor and the cursor, in the cursor's track)
    // changed; bHasSelection: it holds a column.
    void selectionChanged(bool bHasSelection);
    void modifiedChanged(bool bModified);
    void undoRedoChanged(bool bCanUndo, bool bCanRedo);
    // Sent by every AnnounceState: the cursor, the selection or the song may have changed
    // (the status bar's readout and the screen reader's grid follow).
    void stateAnnounced();

protected:
    void OnDocumentChanged() override { AnnounceState(); }

private:
    // From BeginStep to EndStep, every change of the tracks is recorded; EndStep puts it in
    // the history as one step when it changed the tracks or the header, and the modified flag
    // follows the history. Nested calls join the outermost one. CStepScope calls both.
    void BeginStep();
    void EndStep();
    // Where the caret or the selection band stands now.
    CSongCaret Caret() const;
    // Tells every view but pSender what a change left different: the rows of the tracks from
    // where they changed, the caret or band as it stood before and as it stands now.
    void UpdateViewsAfter(CViewBase* pSender, const CSongCaret& before);
    // What AnnounceState announced last.
    struct CAnnounced {
        int nTrack = 0;
        int nSelLo = 0;
        int nSelHi = 0;
        int nAnchorTrack = 0;
        bool bCanUndo = false;
        bool bCanRedo = false;
    };
    // Sends undoRedoChanged when what undo and redo can do is not what was announced.
    void AnnounceHistory();
    // The anchor rule after a change or a move.
    void SetAnchor(Anchor anchor);
    // The modified flag as the history's place says: set away from the clean point.
    void FollowHistory();

    bool m_bAccepted = true;
    CReadLosses m_readLosses;
    // The file this song was read from with losses, until a save writes it whole: saving over
    // it asks first.
    QString m_strLossyPath;
    int m_nStepDepth = 0;
    std::unique_ptr<CSongStep> m_pStep; // the step being recorded
    CAnnounced m_announced;
};

// The template file of new songs.
inline constexpr char16_t kTemplateFileName[] = u"default.zel";

// Where new songs look for the template, in this order: the current folder, the user's data
// folder of the application, and the data folder of the installed program ("share/zeledit"
// beside the folder of the program).
QStringList TemplateFolders();

// Whether the path names something that is neither a regular file (or a link to one) nor a
// folder: a pipe, a device or a socket, whose reading would block or never end.
bool IsSpecialFile(const QString& strPathName);

// The message shown when a song did not read cleanly: the lines and what happened to them.
QString ReadLossMessage(const CReadLosses& losses);
