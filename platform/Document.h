// CDocument: the document base of the document/view layer: path and title, the modified
// flag, the views that show it, and opening and saving through Serialize.
#pragma once

#include "platform/Archive.h"
#include "platform/os/SystemFile.h"

#include <QString>
#include <functional>
#include <vector>

class CDocument;

// What a change of a document left different, in the document's own terms, for views that
// can repaint that alone; each kind of document derives its own.
class CUpdateHint {
public:
    virtual ~CUpdateHint() = default;
};

// What a document knows of a view: something it can tell to update.
class CViewBase {
public:
    virtual ~CViewBase() = default;
    // The document changed; pSender is the view that caused it (or null). All of the view
    // may differ.
    virtual void OnUpdate(CViewBase* pSender) = 0;
    // The document changed as hint says; a view that cannot read it takes it as OnUpdate.
    virtual void OnHintedUpdate(CViewBase* pSender, const CUpdateHint& hint) {
        static_cast<void>(hint);
        OnUpdate(pSender);
    }
    CDocument* GetDocument() const { return m_pDocument; }

protected:
    friend class CDocument;
    CDocument* m_pDocument = nullptr;
};

class CDocument {
public:
    CDocument() = default;
    CDocument(const CDocument&) = delete;
    CDocument& operator=(const CDocument&) = delete;
    virtual ~CDocument();

    // File New: clears the path and the modified flag.
    virtual bool OnNewDocument();
    // File Open: reads path through Serialize; reports failures with the framework's texts.
    virtual bool OnOpenDocument(const QString& strPathName);
    // File Save: writes path atomically through Serialize; on failure the old file stays as
    // it was, the failure is reported and the document stays modified.
    virtual bool OnSaveDocument(const QString& strPathName);
    virtual void Serialize(CArchive& ar) = 0;
    // Empties the document before it is loaded again.
    virtual void DeleteContents() {}

    virtual bool IsModified() const { return m_bModified; }
    virtual void SetModifiedFlag(bool bModified = true) {
        m_bModified = bModified;
        NotifyChanged();
    }

    const QString& GetPathName() const { return m_strPathName; }
    // Sets the path and takes the title from its file name.
    void SetPathName(const QString& strPathName);
    const QString& GetTitle() const { return m_strTitle; }
    virtual void SetTitle(const QString& strTitle) { m_strTitle = strTitle; }

    void AddView(CViewBase* pView);
    void RemoveView(CViewBase* pView);
    const std::vector<CViewBase*>& GetViews() const { return m_viewList; }
    // Tells every view but pSender that the document changed: as pHint says, or (null) in
    // any way.
    void UpdateAllViews(CViewBase* pSender, const CUpdateHint* pHint = nullptr);

    // How the document's file differs from what it was when it was last read or written here.
    enum DiskChange {
        diskUnchanged, // or not known: no file, or one this document never read or wrote
        diskChanged,   // another program wrote it
        diskGone,      // deleted or renamed
    };
    // Looks at the file: its size, time and place first, its content (a hash) only when they
    // differ, so that a file written again with the same bytes counts as unchanged.
    DiskChange GetDiskChange();
    // True once for each change GetDiskChange sees (then the user is told about it); false for
    // a change that has been told about, and while the file is as it was.
    bool TakeDiskChangeNotice();
    // Takes the file as it is now for the one the document stands for (a song restored from
    // its recovery copy knows nothing older).
    void RememberDiskFile();
    // What the document remembers of its file, as a line of text (empty when nothing): a
    // recovery copy keeps it, so that the restored song still asks before overwriting a
    // change another program made meanwhile.
    QString DiskFileStamp() const;
    // Takes back what DiskFileStamp gave, for the document's path; false (nothing taken) when
    // the text is not one.
    bool RestoreDiskFileStamp(const QString& strStamp);

    // Called after every UpdateAllViews and every setting of the modified flag: the recovery
    // copy of a modified document follows it through this. One listener; empty for none.
    void SetChangeListener(std::function<void()> listener) {
        m_changeListener = std::move(listener);
    }

    // Where opening and saving report how far they have come; none by default.
    void SetProgress(CProgress* pProgress) { m_pProgress = pProgress; }

protected:
    // Shows the framework's message for a failed open or save.
    static void ReportFileError(const CFileException& e, unsigned nDefaultPrompt);
    void NotifyChanged() {
        OnDocumentChanged();
        if (m_changeListener)
            m_changeListener();
    }
    // After every UpdateAllViews and every setting of the modified flag, before the change
    // listener: a document announces its own state here.
    virtual void OnDocumentChanged() {}

    // The file a load or save went to, as it was before reading or after writing, with the
    // hash of the bytes read or written.
    void RememberDiskFile(const QString& strPathName, const FileState& state,
                          QByteArrayView content);

    QString m_strPathName;
    QString m_strTitle;
    bool m_bModified = false;
    std::vector<CViewBase*> m_viewList;

    CProgress* m_pProgress = nullptr;

private:
    struct CDiskFile {
        QString strPath; // empty: nothing known
        FileState state;
        std::size_t nHash = 0;
        FileState noticed; // the state last told about
        bool bNoticed = false;
    };
    CDiskFile m_disk;
    std::function<void()> m_changeListener;
};
