// CZelEditDoc: one open song: its body and header, the grid metrics, the selection anchor.
#pragma once

#include "format/ZelReader.h"
#include "model/ZelCode.h"
#include "model/ZelHeader.h"
#include "model/ZelHistory.h"
#include "platform/Document.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <vector>

// What a listener of the document hears of.
enum class CZelDocChange {
    CONTENT,  // the tracks or the header changed (an edit, an undo, a redo)
    MODIFIED, // the modified flag changed
    HISTORY,  // what undo and redo can do may have changed
};

class CZelEditDoc : public CDocument {
public:
    CZelEditDoc();
    ~CZelEditDoc() override;

    // Makes a new song from the first "default.zel" of TemplateFolders().
    bool OnNewDocument() override;
    // Opens a song; a file without the magic is refused after the reader's message (no window
    // opens, nothing can be saved over it). A song that did not read cleanly says so once.
    bool OnOpenDocument(const QString& strPathName) override;
    // Saving over the file a song was read from with losses asks first.
    bool OnSaveDocument(const QString& strPathName) override;
    void Serialize(CArchive& ar) override;
    void DeleteContents() override;
    bool IsModified() const override { return CDocument::IsModified(); }
    // Clearing the flag (after opening or saving) marks the history's clean point.
    void SetModifiedFlag(bool bModified = true) override;

    // One user input that may change the song: from BeginStep to EndStep, every change of
    // the tracks is recorded; EndStep puts it in the history as one step when it changed the
    // tracks or the header (nothing else: the callers keep their rules for the modified
    // flag). Nested calls join the outermost one. CStepScope calls both.
    void BeginStep();
    void EndStep();
    class CStepScope {
    public:
        explicit CStepScope(CZelEditDoc& doc) : m_doc(doc) { m_doc.BeginStep(); }
        ~CStepScope() { m_doc.EndStep(); }
        CStepScope(const CStepScope&) = delete;
        CStepScope& operator=(const CStepScope&) = delete;

    private:
        CZelEditDoc& m_doc;
    };

    // Undo and redo: the tracks, header, cursor and anchor as they were before (after) the
    // step; the song is unmodified exactly when the history then stands at its clean point.
    // They repaint nothing. Only while CanUndo (CanRedo).
    bool CanUndo() const { return m_History.CanUndo(); }
    bool CanRedo() const { return m_History.CanRedo(); }
    void Undo();
    void Redo();

    // Listeners hear of changes of the content, the modified flag and the history, after
    // they happened. The id returned removes one.
    using Listener = std::function<void(CZelDocChange)>;
    int AddListener(Listener listener);
    void RemoveListener(int nId);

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
    CZelHistory m_History;

private:
    void Notify(CZelDocChange change);

    bool m_bAccepted = true;
    CReadLosses m_readLosses;
    // The file this song was read from with losses, until a save writes it whole: saving over
    // it asks first.
    QString m_strLossyPath;
    int m_nStepDepth = 0;
    std::unique_ptr<CZelEditStep> m_pStep; // the step being recorded
    std::vector<std::pair<int, Listener>> m_listeners;
    int m_nNextListener = 1;
};

// The template file of new songs.
inline constexpr char16_t kTemplateFileName[] = u"default.zel";

// Where new songs look for the template, in this order: the current folder, the user's data
// folder of the application, and the data folder of the installed program ("share/zeledit"
// beside the folder of the program).
QStringList TemplateFolders();

// The message shown when a song did not read cleanly: the lines and what happened to them.
QString ReadLossMessage(const CReadLosses& losses);
