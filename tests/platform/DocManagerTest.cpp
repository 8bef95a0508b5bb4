// The document manager without a widget: a host that keeps its windows as plain objects, a
// document of plain text, message boxes answered through the hook.
#include "platform/DocManager.h"

#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "resources/ResourceIds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <sys/stat.h>
#include <sys/time.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A document of plain text; OnNewDocument fails while s_bRefuseNew is set.
class TextDoc : public CDocument {
public:
    // While the flag is set, the && stops before the base class runs, so the creation fails
    // without the base doing anything. The manager's message list for this case is empty.
    bool OnNewDocument() override { return !s_bRefuseNew && CDocument::OnNewDocument(); }
    // One method serves both directions: a loading archive replaces the whole text with all it
    // holds, a storing one gets the text as it stands. A file's bytes can therefore be compared
    // directly with m_text, with no format in between.
    void Serialize(CArchive& ar) override {
        if (ar.IsLoading())
            m_text = ar.ReadAll();
        else
            ar.Write(m_text);
    }
    void DeleteContents() override { m_text.clear(); }

    QByteArray m_text;
    // Static because the manager makes the document through its factory, before a test has a
    // pointer to it. It outlives the test that sets it, so the fixture's constructor puts it back
    // to false.
    static inline bool s_bRefuseNew = false;
};

// The window as the fake host keeps it: the caption last given and a mark that it is to go.
// CreateFrame makes nothing but these, which is why the host may cast a CDocFrame it gets back
// with static_cast.
struct FakeFrame : CDocFrame {
    explicit FakeFrame(CDocument* pDocument) : m_pDocument(pDocument) {}
    CDocument* m_pDocument;
    QString m_strTitle;
    // Set by CloseFrame, read by Flush; until then the window still counts and still shows up in
    // Titles().
    bool m_bClosing = false;
};

// Keeps its windows in creation order. A closed window goes at the next Flush, as a widget
// goes when the event loop runs again.
class FakeHost : public CDocFrameHost {
public:
    // The manager keeps a pointer to the host from here until the destructor takes it back, so the
    // manager must be built before the host and outlive it.
    explicit FakeHost(CDocManager& manager) : m_manager(manager) { manager.SetFrameHost(this); }
    ~FakeHost() override {
        // Destroy removes the entry from m_frames, which is what ends this loop. Each window left
        // over is reported to the manager just as a closed one would be.
        while (!m_frames.empty())
            Destroy(m_frames.back().get());
        // Only after the last window has been reported gone, so that the manager does not keep the
        // address of a dead host.
        m_manager.SetFrameHost(nullptr);
    }
    // The manager holds this object's address, and a copy would not be the one registered.
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    // A null result is how the host says that no window could be made. A new window becomes the
    // active one here, without passing through ActivateFrame, so it does not count in
    // m_nActivations.
    CDocFrame* CreateFrame(CDocument* pDocument) override {
        if (m_bRefuse)
            return nullptr;
        m_frames.push_back(std::make_unique<FakeFrame>(pDocument));
        m_pActive = m_frames.back().get();
        return m_pActive;
    }
    void ActivateFrame(CDocFrame* pFrame) override {
        m_pActive = static_cast<FakeFrame*>(pFrame);
        // Counts calls, even for a window that is in front already; a test can thus tell
        // activating an old window from making a new one.
        ++m_nActivations;
    }
    // Only marks the window. Frame pointers stay valid after the call, and OnFrameDestroyed comes
    // later, from Flush, not from inside the manager's own closing code.
    void CloseFrame(CDocFrame* pFrame) override {
        static_cast<FakeFrame*>(pFrame)->m_bClosing = true;
    }
    void SetFrameTitle(CDocFrame* pFrame, const QString& strTitle) override {
        static_cast<FakeFrame*>(pFrame)->m_strTitle = strTitle;
    }

    // The user closes the window: it goes unless the manager keeps it.
    bool UserCloses(FakeFrame* pFrame) {
        // The manager is asked first, and on a refusal nothing has changed. On consent the window
        // goes at once, without the mark and without a Flush.
        if (!m_manager.CanCloseFrame(pFrame))
            return false;
        Destroy(pFrame);
        return true;
    }
    void Flush() {
        // Backwards, because Destroy erases the entry: the indices still to be visited do not
        // shift. The test comes before the decrement, so three windows give 2, 1, 0, and an empty
        // list ends at once without the unsigned index being used.
        for (std::size_t i = m_frames.size(); i-- > 0;)
            if (m_frames[i]->m_bClosing)
                Destroy(m_frames[i].get());
    }
    // at() throws when the index is out of range, so a window that is missing fails the test
    // instead of reading past the end. Indices shift down when an earlier window goes.
    FakeFrame* Frame(std::size_t i) const { return m_frames.at(i).get(); }
    QStringList Titles() const {
        QStringList titles;
        for (const auto& frame : m_frames)
            titles << frame->m_strTitle;
        return titles;
    }

    bool m_bRefuse = false;
    FakeFrame* m_pActive = nullptr;
    int m_nActivations = 0;

private:
    // The one place where a window dies, whether by the user, by Flush or with the host. The frame
    // must be in m_frames, as the iterator is used without a check.
    void Destroy(FakeFrame* pFrame) {
        const auto it = std::find_if(m_frames.begin(), m_frames.end(),
                                     [pFrame](const auto& frame) { return frame.get() == pFrame; });
        // Taken out of the list before the manager hears of it, so that the manager finds the host
        // without this window when it renumbers captions. The local pointer keeps the object alive
        // until the function returns, so the address given to OnFrameDestroyed is still that of a
        // living frame.
        std::unique_ptr<FakeFrame> gone = std::move(*it);
        m_frames.erase(it);
        // No other window moves up; until the next CreateFrame or ActivateFrame there is no active
        // one.
        if (m_pActive == pFrame)
            m_pActive = nullptr;
        m_manager.OnFrameDestroyed(pFrame);
    }

    CDocManager& m_manager;
    // In creation order, which Frame(i) and Titles() rely on. Through unique_ptr the frames keep
    // their addresses when the vector grows or loses an entry.
    std::vector<std::unique_ptr<FakeFrame>> m_frames;
};

// A manager whose ways out all end in lists: recent files, file dialogs, closing documents and
// message boxes. A test sets the answers beforehand (m_strChosen, m_messages.log.answer), acts,
// then compares the lists. googletest builds the fixture anew for each test, so directory and
// lists start empty.
class DocManagerTest : public ::testing::Test {
protected:
    DocManagerTest()
        : m_manager(std::make_unique<CMultiDocTemplate>(
              IDR_ZELEDITTYPE, []() { return std::make_unique<TextDoc>(); })),
          m_host(m_manager) {
        m_manager.SetRecentFileHandler([this](const QString& path) { m_recent << path; });
        // The name goes in as the proposal and comes out as the choice. The proposal is logged
        // before the answer is looked at, so a cancelled dialog leaves a trace in m_prompts too;
        // false leaves the name as it was.
        m_manager.SetFileNamePrompt([this](QString& name, bool bOpen) {
            m_prompts << (bOpen ? QStringLiteral("open ") : QStringLiteral("save ")) + name;
            if (m_strChosen.isEmpty())
                return false;
            name = m_strChosen;
            return true;
        });
        // Stores the title, not the pointer, since the document may be gone when the test looks.
        // It is the title at the time of the signal, which after a Save As is the new name.
        QObject::connect(&m_manager, &CDocManager::documentClosing,
                         [this](CDocument* pDoc) { m_closing << pDoc->GetTitle(); });
        TextDoc::s_bRefuseNew = false;
    }

    QString Path(const QString& name) const { return m_dir.path() + u'/' + name; }
    // Replaces what the file held, as WriteOnly truncates. Tests call it a second time on the same
    // name to play the other program.
    QString WriteSong(const QString& name, const QByteArray& text) const {
        QFile file(Path(name));
        // EXPECT, not ASSERT: a fatal assertion returns without a value and does not compile in a
        // function that returns one.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return Path(name);
    }
    // A file that is missing and one that is empty both give empty bytes; expected values of "" in
    // the tests mean either.
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // The texts in the order shown. The log adds up over a whole test, so tests that go round in a
    // loop clear its entries first.
    QStringList Messages() const {
        QStringList texts;
        for (const MessageLog::Entry& entry : m_messages.log.entries)
            texts << entry.text;
        return texts;
    }
    std::size_t DocCount() const { return m_manager.GetDocuments().size(); }

    QTemporaryDir m_dir;
    ScopedMessageLog m_messages;
    // Declared before m_host, hence built before it and destroyed after it, as the host's
    // constructor and destructor both call the manager.
    CDocManager m_manager;
    FakeHost m_host;
    QStringList m_recent;
    QStringList m_prompts;
    QStringList m_closing;
    QString m_strChosen; // the answer of the file dialogs; empty: cancelled
};

// Captions are rewritten for the windows that remain, not only for the one that comes or goes. The
// host's list keeps creation order, so the second document stays at index 1 between the windows of
// the first.
TEST_F(DocManagerTest, UntitledDocumentsAreNumberedAndSeveralWindowsOfOneAreNumberedToo) {
    CDocument* first = m_manager.OpenDocumentFile(QString());
    ASSERT_NE(first, nullptr);
    m_manager.OnFileNew();
    EXPECT_EQ(m_host.Titles(),
              (QStringList{QStringLiteral("ZelEdit1"), QStringLiteral("ZelEdit2")}));

    // Further windows on the first: each caption numbered, in the order they were made.
    ASSERT_NE(m_manager.CreateNewFrame(first), nullptr);
    ASSERT_NE(m_manager.CreateNewFrame(first), nullptr);
    EXPECT_EQ(m_host.Titles(),
              (QStringList{QStringLiteral("ZelEdit1:1"), QStringLiteral("ZelEdit2"),
                           QStringLiteral("ZelEdit1:2"), QStringLiteral("ZelEdit1:3")}));
    EXPECT_EQ(m_host.m_pActive, m_host.Frame(3));

    // The numbers close up as windows go; the last one takes the document with it.
    int nChanges = 0;
    QObject::connect(&m_manager, &CDocManager::documentsChanged, [&nChanges]() { ++nChanges; });
    // Index 2 is "ZelEdit1:2". Once it is gone, the former ":3" moves to index 2 and is renumbered
    // to ":2".
    ASSERT_TRUE(m_host.UserCloses(m_host.Frame(2)));
    EXPECT_EQ(m_host.Titles(),
              (QStringList{QStringLiteral("ZelEdit1:1"), QStringLiteral("ZelEdit2"),
                           QStringLiteral("ZelEdit1:2")}));
    // Leaves the first document with one window, and a single window carries no number at all.
    ASSERT_TRUE(m_host.UserCloses(m_host.Frame(0)));
    EXPECT_EQ(m_host.Titles(),
              (QStringList{QStringLiteral("ZelEdit2"), QStringLiteral("ZelEdit1")}));
    EXPECT_EQ(DocCount(), 2U);
    ASSERT_TRUE(m_host.UserCloses(m_host.Frame(1)));
    EXPECT_EQ(m_manager.GetDocuments().size(), 1U);
    // The connection was made after the openings, so these are the three closings, although only
    // the third took a document away.
    EXPECT_EQ(nChanges, 3);
    // A closed document's number is not used again.
    m_manager.OnFileNew();
    EXPECT_EQ(m_host.Titles(),
              (QStringList{QStringLiteral("ZelEdit2"), QStringLiteral("ZelEdit3")}));
    EXPECT_TRUE(Messages().isEmpty());
}

// The three ways to fail run one after the other on one manager. That no number was used shows at
// the end, where the first document that succeeds is still ZelEdit1.
TEST_F(DocManagerTest, ANewDocumentThatFailsUsesNoNumber) {
    struct Case {
        const char* what;
        bool bRefuseDocument; // the document's OnNewDocument fails (it tells why itself)
        bool bRefuseWindow;   // the host makes no window
        bool bNoHost;
        QStringList messages;
    };
    // The manager's own message, expected when the document was fine but no window came of it.
    // When the document itself refuses, the manager adds none.
    const QString failed = QStringLiteral("空のドキュメントを作成できませんでした。");
    const Case cases[] = {
        {"the document fails", true, false, false, {}},
        {"no window can be made", false, true, false, {failed}},
        {"no host for windows", false, false, true, {failed}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_messages.log.entries.clear();
        TextDoc::s_bRefuseNew = c.bRefuseDocument;
        m_host.m_bRefuse = c.bRefuseWindow;
        if (c.bNoHost)
            m_manager.SetFrameHost(nullptr);
        EXPECT_EQ(m_manager.OpenDocumentFile(QString()), nullptr);
        EXPECT_EQ(Messages(), c.messages);
        EXPECT_EQ(DocCount(), 0U);
        EXPECT_TRUE(m_host.Titles().isEmpty());
        // Undoes the third case and changes nothing after the others. The tests' host must be set
        // again before OnFileNew below can get a window.
        m_manager.SetFrameHost(&m_host);
    }
    TextDoc::s_bRefuseNew = false;
    m_host.m_bRefuse = false;
    m_manager.OnFileNew();
    EXPECT_EQ(m_host.Titles(), QStringList{QStringLiteral("ZelEdit1")});
}

TEST_F(DocManagerTest, OpeningAFileThatIsOpenActivatesItsFirstWindow) {
    const QString song = WriteSong(QStringLiteral("song.zel"), "TZEL;");
    CDocument* doc = m_manager.OpenDocumentFile(song);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(static_cast<TextDoc*>(doc)->m_text, QByteArray("TZEL;"));
    // The manager stores the resolved path, not the spelling it was given; that lets it recognise
    // the same file under another spelling. The comparison needs canonicalPath as well, since the
    // temporary directory may itself be reached through a link.
    EXPECT_EQ(doc->GetPathName(), QDir(song).canonicalPath());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(m_recent, QStringList{doc->GetPathName()});
    m_manager.CreateNewFrame(doc);
    m_manager.OnFileNew();
    // Windows 0 and 1 belong to the song and 2 to the new document. With 2 in front, bringing the
    // song's first window forward is a visible change.
    ASSERT_EQ(m_host.m_pActive, m_host.Frame(2));

    // By another spelling of its path: the same document, its first window in front.
    const QString again = m_dir.path() + QStringLiteral("/./sub/../song.zel");
    // The directory has to exist before the path is opened: the file system resolves "sub/.." only
    // through a directory that is there.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_EQ(m_manager.OpenDocumentFile(again), doc);
    EXPECT_EQ(m_host.m_pActive, m_host.Frame(0));
    // The three windows made so far did not count, so the one activation comes from opening the
    // file again.
    EXPECT_EQ(m_host.m_nActivations, 1);
    EXPECT_EQ(DocCount(), 2U);
    EXPECT_EQ(m_recent.size(), 1);

    // A file that cannot be read: its message, and nothing opened.
    EXPECT_EQ(m_manager.OpenDocumentFile(Path(QStringLiteral("missing.zel"))), nullptr);
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_EQ(DocCount(), 2U);
    EXPECT_EQ(m_host.Titles().size(), 3);
}

// Each case runs the whole way: open, modify, close, answer. Expected are the question, the
// dialog, the closing signal, the number of documents and the bytes on disk.
TEST_F(DocManagerTest, ClosingAModifiedDocumentAsksAndFollowsTheAnswer) {
    struct Case {
        const char* what;
        bool bTitled; // has a file
        bool bModified;
        int answer;     // to "%1 への変更を保存しますか?"
        QString chosen; // the Save As dialog's answer (empty: cancelled)
        bool bClosed;
        bool bWritten; // the text reached a file
    };
    // The first case is set to Cancel and closes all the same, which shows that the answer is not
    // looked at without a change. Only the last two reach the Save As dialog, having no file to
    // save to.
    const Case cases[] = {
        {"unmodified: no question", true, false, IDCANCEL, {}, true, false},
        {"Cancel", true, true, IDCANCEL, {}, false, false},
        {"No", true, true, IDNO, {}, true, false},
        {"Yes saves to its file", true, true, IDYES, {}, true, true},
        {"untitled, Yes, Save As cancelled", false, true, IDYES, {}, false, false},
        {"untitled, Yes, Save As", false, true, IDYES, QStringLiteral("saved.zel"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Written anew in each round, because the case that answers Yes leaves "new" in it.
        const QString song = WriteSong(QStringLiteral("song.zel"), "old");
        QFile::remove(Path(QStringLiteral("saved.zel")));
        m_messages.log.entries.clear();
        m_messages.log.answer = c.answer;
        m_prompts.clear();
        m_closing.clear();
        m_strChosen = c.chosen.isEmpty() ? QString() : Path(c.chosen);
        auto* doc = static_cast<TextDoc*>(m_manager.OpenDocumentFile(c.bTitled ? song : QString()));
        ASSERT_NE(doc, nullptr);
        // Taken now, because closing may end the document and Save As gives it another title.
        const QString title = doc->GetTitle();
        doc->m_text = "new";
        doc->SetModifiedFlag(c.bModified);

        m_manager.OnFileClose(doc);
        // Closing has only marked the windows; they go here, and the document with its last one,
        // so the count below is not to be read earlier.
        m_host.Flush();
        EXPECT_EQ(Messages(),
                  c.bModified ? QStringList{QStringLiteral("%1 への変更を保存しますか?").arg(title)}
                              : QStringList());
        EXPECT_EQ(DocCount(), c.bClosed ? 0U : 1U);
        // The signal follows the saving: the untitled document saved as saved.zel is reported
        // under that name, not under its old number. A refused closing sends none.
        EXPECT_EQ(m_closing,
                  c.bClosed ? QStringList{c.chosen.isEmpty() ? title : c.chosen} : QStringList());
        // Save As proposes the title with the type's extension.
        EXPECT_EQ(m_prompts,
                  !c.bTitled && c.answer == IDYES
                      ? QStringList{QStringLiteral("save ") + title + QStringLiteral(".zel")}
                      : QStringList());
        // An untitled document whose dialog was cancelled is checked against song.zel, which it
        // never had to do with and which must still hold "old".
        const QString target = c.chosen.isEmpty() ? song : Path(c.chosen);
        EXPECT_EQ(Read(target), c.bWritten ? QByteArray("new") : QByteArray("old"));
        // A cancelled case leaves its modified document open. This closes it whatever answer is
        // set, or the next case would count one document too many.
        m_manager.CloseAllDocuments();
        m_host.Flush();
    }
}

TEST_F(DocManagerTest, OnlyTheLastWindowOfADocumentAsks) {
    CDocument* doc = m_manager.OpenDocumentFile(QString());
    m_manager.CreateNewFrame(doc);
    doc->SetModifiedFlag(true);
    m_messages.log.answer = IDCANCEL;
    // The other window still shows the document, so nothing would be lost and nothing is asked.
    // That window then moves to index 0, which is why the next two closings name index 0 again.
    EXPECT_TRUE(m_host.UserCloses(m_host.Frame(0)));
    EXPECT_TRUE(Messages().isEmpty());
    EXPECT_FALSE(m_host.UserCloses(m_host.Frame(0)));
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("ZelEdit1 への変更を保存しますか?")});
    EXPECT_EQ(DocCount(), 1U);
    m_messages.log.answer = IDNO;
    EXPECT_TRUE(m_host.UserCloses(m_host.Frame(0)));
    EXPECT_EQ(DocCount(), 0U);
    // Closing without a question tells nobody that the document is closed as asked.
    EXPECT_TRUE(m_closing.isEmpty());
}

TEST_F(DocManagerTest, SavingAllStopsAtTheFirstCancel) {
    // The first stays unmodified and is passed over. ZelEdit2 is the first to ask, and Cancel
    // there keeps ZelEdit3 from being asked at all.
    for (int i = 0; i < 3; ++i)
        m_manager.OpenDocumentFile(QString())->SetModifiedFlag(i != 0);
    m_messages.log.answer = IDCANCEL;
    EXPECT_FALSE(m_manager.SaveAllModified());
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("ZelEdit2 への変更を保存しますか?")});
    m_messages.log.answer = IDNO;
    EXPECT_TRUE(m_manager.SaveAllModified());
    // The log was not cleared: one question from the cancelled run, then ZelEdit2 and ZelEdit3 in
    // the second, 1 + 2 = 3. A No there goes on to the next document.
    EXPECT_EQ(Messages().size(), 3);
    m_manager.CloseAllDocuments();
    // Checked before the Flush: the signal comes from the closing itself, not from the windows'
    // end, and also for the unmodified document.
    EXPECT_EQ(m_closing.size(), 3);
    m_host.Flush();
    EXPECT_EQ(DocCount(), 0U);
}

TEST_F(DocManagerTest, SaveAsRenamesTheDocumentAndACopyDoesNot) {
    auto* doc = static_cast<TextDoc*>(m_manager.OpenDocumentFile(QString()));
    m_manager.CreateNewFrame(doc);
    doc->m_text = "text";
    doc->SetModifiedFlag(true);

    // A copy: the document keeps its name and nothing hears of the file.
    ASSERT_TRUE(m_manager.DoSave(doc, Path(QStringLiteral("copy.zel")), false));
    EXPECT_EQ(doc->GetTitle(), QStringLiteral("ZelEdit1"));
    EXPECT_TRUE(m_recent.isEmpty());
    EXPECT_EQ(Read(Path(QStringLiteral("copy.zel"))), QByteArray("text"));

    // Save As through the dialog: the windows' captions and the recent files follow.
    m_strChosen = Path(QStringLiteral("named.zel"));
    EXPECT_TRUE(m_manager.OnDocumentCommand(doc, ID_FILE_SAVE_AS));
    EXPECT_EQ(m_prompts, QStringList{QStringLiteral("save ZelEdit1.zel")});
    EXPECT_EQ(m_host.Titles(),
              (QStringList{QStringLiteral("named.zel:1"), QStringLiteral("named.zel:2")}));
    EXPECT_EQ(m_recent, QStringList{m_strChosen});
    EXPECT_FALSE(doc->IsModified());

    // File Save: to its file now, without a question.
    m_prompts.clear();
    doc->m_text = "again";
    doc->SetModifiedFlag(true);
    EXPECT_TRUE(m_manager.OnDocumentCommand(doc, ID_FILE_SAVE));
    // m_strChosen is still set, so a dialog would have been answered and logged; the empty list
    // shows that none was opened.
    EXPECT_TRUE(m_prompts.isEmpty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Read(Path(QStringLiteral("named.zel"))), QByteArray("again"));
}

TEST_F(DocManagerTest, TheDocumentCommandsNeedADocument) {
    CDocument* doc = m_manager.OpenDocumentFile(QString());
    for (const unsigned nID : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE, ID_FILE_NEW}) {
        SCOPED_TRACE(nID);
        // File New is no command of a document: the manager leaves it unhandled here even when
        // there is one. The result tells whether the command was handled.
        const bool bDocument = nID != ID_FILE_NEW;
        CCmdUI cmdUI(nID);
        EXPECT_EQ(m_manager.OnUpdateDocumentCommand(doc, cmdUI), bDocument);
        EXPECT_TRUE(cmdUI.m_bEnabled);
        CCmdUI none(nID);
        EXPECT_FALSE(m_manager.OnUpdateDocumentCommand(nullptr, none));
        EXPECT_FALSE(m_manager.OnDocumentCommand(nullptr, nID));
    }
    EXPECT_TRUE(m_manager.OnDocumentCommand(doc, ID_FILE_CLOSE));
    m_host.Flush();
    EXPECT_EQ(DocCount(), 0U);
}

TEST_F(DocManagerTest, ARestoredSongOpensModifiedWithItsFileOrTheNextNumber) {
    const QString song = WriteSong(QStringLiteral("song.zel"), "on disk");
    // An unmodified document on the file gives way to the restored one.
    CDocument* open = m_manager.OpenDocumentFile(song);
    ASSERT_NE(open, nullptr);
    auto* restored = static_cast<TextDoc*>(m_manager.OpenRestoredDocument("copy", song));
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(m_closing, QStringList{QStringLiteral("song.zel")});
    // The unmodified document has been told to close, but its window is still there until now;
    // only then is the restored one alone.
    m_host.Flush();
    EXPECT_EQ(m_manager.GetDocuments(), std::vector<CDocument*>{restored});
    EXPECT_EQ(restored->m_text, QByteArray("copy"));
    EXPECT_TRUE(restored->IsModified());
    EXPECT_EQ(restored->GetPathName(), QDir(song).canonicalPath());
    // Restoring does not write the file. The restored text exists only in the document until it is
    // saved, which is why it opens modified.
    EXPECT_EQ(Read(song), QByteArray("on disk"));

    // Beside a modified one it opens untitled, with the next number; so does one without a file.
    CDocument* beside = m_manager.OpenRestoredDocument("again", song);
    ASSERT_NE(beside, nullptr);
    EXPECT_TRUE(beside->GetPathName().isEmpty());
    m_manager.OpenRestoredDocument("new", QString());
    EXPECT_EQ(m_host.Titles(), (QStringList{QStringLiteral("song.zel"), QStringLiteral("ZelEdit1"),
                                            QStringLiteral("ZelEdit2")}));
    // The one entry is from the ordinary opening at the start; a restored song adds none, with or
    // without a file.
    EXPECT_EQ(m_recent.size(), 1);
}

// ---------------------------------------------------------------------------------------
// The file changed by another program

// Gives the file a modification time of its own, seconds away from the one it had: a change
// of the same size, written within one tick of the clock, looks like no change otherwise.
void MoveTime(const QString& path, int nSeconds) {
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    // utimes takes the access time first and the modification time second; both get the same
    // value. It counts from the file's present time, so moving by 10 differs from the time before,
    // whatever the clock's resolution.
    const timeval times[2] = {{st.st_mtim.tv_sec + nSeconds, 0}, {st.st_mtim.tv_sec + nSeconds, 0}};
    ASSERT_EQ(::utimes(QFile::encodeName(path).constData(), times), 0);
}

TEST_F(DocManagerTest, SaveAsksBeforeOverwritingAnotherProgramsChange) {
    // The box has three ways out: Yes writes over the file, No goes on to Save As, Cancel writes
    // nothing and leaves the document modified.
    const struct {
        const char* what;
        int nAnswer;
        QByteArray file; // what the song's file holds after the save
        QByteArray copy; // what the Save As file holds
        bool bModified;
    } cases[] = {
        {"cancel", IDCANCEL, "the other program's", "", true},
        {"overwrite", IDYES, "ours", "", false},
        {"save as", IDNO, "the other program's", "ours", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const QString song = WriteSong(QStringLiteral("song.txt"), "on disk");
        QFile::remove(Path(QStringLiteral("copy.txt")));
        auto* doc = static_cast<TextDoc*>(m_manager.OpenDocumentFile(song));
        ASSERT_NE(doc, nullptr);
        doc->m_text = "ours";
        doc->SetModifiedFlag();
        // The file grows from 7 to 19 bytes, so the change shows by its size and the time need not
        // be moved.
        WriteSong(QStringLiteral("song.txt"), "the other program's");
        m_messages.log.entries.clear();
        m_messages.log.answer = c.nAnswer;
        m_strChosen = Path(QStringLiteral("copy.txt"));
        m_manager.DoFileSave(doc);
        ASSERT_EQ(m_messages.log.entries.size(), 1U);
        EXPECT_EQ(m_messages.log.entries[0].text,
                  LoadString(IDP_SAVE_OVER_CHANGED).arg(QStringLiteral("song.txt")));
        // The type also carries flags beside the buttons; the mask leaves only the set of buttons
        // to compare.
        EXPECT_EQ(m_messages.log.entries[0].type & MB_TYPEMASK, MB_OVERWRITESAVEASCANCEL);
        EXPECT_EQ(Read(song), c.file);
        EXPECT_EQ(Read(Path(QStringLiteral("copy.txt"))), c.copy);
        EXPECT_EQ(doc->IsModified(), c.bModified);
        // Closes without a question, also after the cancelled case where the document is still
        // modified, so that the next round opens the file afresh.
        m_manager.CloseDocument(doc);
        m_host.Flush();
    }
}

TEST_F(DocManagerTest, TheSameBytesWrittenAgainAndOurOwnSavesAskNothing) {
    const QString song = WriteSong(QStringLiteral("song.txt"), "on disk");
    auto* doc = static_cast<TextDoc*>(m_manager.OpenDocumentFile(song));
    ASSERT_NE(doc, nullptr);
    // Written again with the same bytes (a touch; another editor saving the same song).
    WriteSong(QStringLiteral("song.txt"), "on disk");
    // The time now differs while size and bytes do not, so "unchanged" can only come from looking
    // at the content.
    MoveTime(song, 10);
    EXPECT_EQ(doc->GetDiskChange(), CDocument::diskUnchanged);
    doc->m_text = "ours";
    doc->SetModifiedFlag();
    EXPECT_TRUE(m_manager.DoFileSave(doc));
    doc->m_text = "ours again";
    doc->SetModifiedFlag();
    // The second save is the point: the first one changed the file, and had the document not taken
    // note of its own writing, it would now ask about it.
    EXPECT_TRUE(m_manager.DoFileSave(doc));
    EXPECT_EQ(Read(song), QByteArray("ours again"));
    m_manager.CheckDiskFiles();
    EXPECT_TRUE(Messages().isEmpty());
    // Bytes of the same length but others: a change.
    WriteSong(QStringLiteral("song.txt"), "ours AGAIN");
    // "ours again" and "ours AGAIN" are both 10 bytes long, so without another time the change
    // might not be noticed.
    MoveTime(song, 10);
    EXPECT_EQ(doc->GetDiskChange(), CDocument::diskChanged);
}

TEST_F(DocManagerTest, AFileGoneIsWrittenAgainOnlyWhenTheUserAgrees) {
    const QString song = WriteSong(QStringLiteral("song.txt"), "on disk");
    auto* doc = static_cast<TextDoc*>(m_manager.OpenDocumentFile(song));
    ASSERT_NE(doc, nullptr);
    doc->m_text = "ours";
    doc->SetModifiedFlag();
    ASSERT_TRUE(QFile::rename(song, Path(QStringLiteral("renamed.txt"))));
    EXPECT_EQ(doc->GetDiskChange(), CDocument::diskGone);
    // No comes first: it leaves the file missing and the document modified, so the same question
    // can be asked again and answered with Yes.
    for (const int nAnswer : {IDNO, IDYES}) {
        m_messages.log.entries.clear();
        m_messages.log.answer = nAnswer;
        EXPECT_EQ(m_manager.DoFileSave(doc), nAnswer == IDYES);
        ASSERT_EQ(Messages(),
                  QStringList{LoadString(IDP_SAVE_GONE).arg(QStringLiteral("song.txt"))});
        EXPECT_EQ(QFile::exists(song), nAnswer == IDYES);
    }
    EXPECT_EQ(Read(song), QByteArray("ours"));
    // The document stays with its path and does not follow the renamed file, whose content remains
    // as it was.
    EXPECT_EQ(Read(Path(QStringLiteral("renamed.txt"))), QByteArray("on disk"));
    EXPECT_FALSE(doc->IsModified());
}

TEST_F(DocManagerTest, AnUnmodifiedDocumentIsOfferedItsFileAgainOncePerChange) {
    const QString song = WriteSong(QStringLiteral("song.txt"), "on disk");
    auto* doc = static_cast<TextDoc*>(m_manager.OpenDocumentFile(song));
    ASSERT_NE(doc, nullptr);
    const QString offer = LoadString(IDP_FILE_CHANGED_RELOAD).arg(QStringLiteral("song.txt"));

    // Declined: the document stays, and this change is not offered again.
    WriteSong(QStringLiteral("song.txt"), "first change");
    m_messages.log.answer = IDNO;
    m_manager.CheckDiskFiles();
    // The second call is the test: the same change must not bring the question up again after a
    // No.
    m_manager.CheckDiskFiles();
    EXPECT_EQ(Messages(), QStringList{offer});
    EXPECT_EQ(doc->m_text, QByteArray("on disk"));

    // The next change is offered; taken, the document holds the file, unmodified.
    WriteSong(QStringLiteral("song.txt"), "the second change");
    m_messages.log.entries.clear();
    m_messages.log.answer = IDYES;
    int nReloads = 0;
    QObject::connect(&m_manager, &CDocManager::documentReloaded, [&nReloads] { ++nReloads; });
    m_manager.CheckDiskFiles();
    m_manager.CheckDiskFiles();
    EXPECT_EQ(Messages(), QStringList{offer});
    EXPECT_EQ(doc->m_text, QByteArray("the second change"));
    EXPECT_FALSE(doc->IsModified());
    // Two checks, one reload: the document now knows the file as it read it, so the second check
    // finds nothing new.
    EXPECT_EQ(nReloads, 1);
    // Read again, the file is the one Save writes over without a question.
    doc->m_text = "ours";
    doc->SetModifiedFlag();
    m_messages.log.entries.clear();
    EXPECT_TRUE(m_manager.DoFileSave(doc));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(DocManagerTest, AModifiedDocumentIsToldOnceAndSaveStillAsks) {
    const QString song = WriteSong(QStringLiteral("song.txt"), "on disk");
    auto* doc = static_cast<TextDoc*>(m_manager.OpenDocumentFile(song));
    ASSERT_NE(doc, nullptr);
    doc->m_text = "ours";
    doc->SetModifiedFlag();
    WriteSong(QStringLiteral("song.txt"), "the other program's");
    m_messages.log.answer = IDOK;
    m_manager.CheckDiskFiles();
    m_manager.CheckDiskFiles();
    EXPECT_EQ(Messages(),
              QStringList{LoadString(IDP_FILE_CHANGED_MODIFIED).arg(QStringLiteral("song.txt"))});
    EXPECT_EQ(doc->m_text, QByteArray("ours"));
    m_messages.log.entries.clear();
    m_messages.log.answer = IDCANCEL;
    // Having been told does not count as consent: the file still differs from what the document
    // knows, and Save asks before writing.
    EXPECT_FALSE(m_manager.DoFileSave(doc));
    EXPECT_EQ(Messages(),
              QStringList{LoadString(IDP_SAVE_OVER_CHANGED).arg(QStringLiteral("song.txt"))});
    EXPECT_EQ(Read(song), QByteArray("the other program's"));

    // Gone: told once too.
    QFile::remove(song);
    m_messages.log.entries.clear();
    m_manager.CheckDiskFiles();
    m_manager.CheckDiskFiles();
    // The earlier message about the change does not silence this one, as a missing file is a state
    // of its own.
    EXPECT_EQ(Messages(), QStringList{LoadString(IDP_FILE_GONE).arg(QStringLiteral("song.txt"))});
}

// A song restored after a crash knows its file as the crashed editor knew it: a change made
// meanwhile is asked about at Save. Without that knowledge, the file as it is at the restore.
TEST_F(DocManagerTest, ARestoredSongAsksAboutAChangeMadeBeforeTheRestore) {
    const QString song = WriteSong(QStringLiteral("song.txt"), "on disk");
    QString stamp;
    {
        // Stands for the editor before the crash: a document outside the manager that reads the
        // file, hands out its stamp and is gone at the end of the block. Only the string carries
        // over.
        TextDoc crashed;
        ASSERT_TRUE(crashed.OnOpenDocument(song));
        crashed.SetPathName(song);
        stamp = crashed.DiskFileStamp();
    }
    ASSERT_FALSE(stamp.isEmpty());
    WriteSong(QStringLiteral("song.txt"), "changed after the crash");
    auto* restored = static_cast<TextDoc*>(m_manager.OpenRestoredDocument("ours", song, stamp));
    ASSERT_NE(restored, nullptr);
    // The restored text never came from this file; the difference is between the stamp and the
    // file as it is now.
    EXPECT_EQ(restored->GetDiskChange(), CDocument::diskChanged);
    m_messages.log.answer = IDCANCEL;
    EXPECT_FALSE(m_manager.DoFileSave(restored));
    EXPECT_EQ(Messages(),
              QStringList{LoadString(IDP_SAVE_OVER_CHANGED).arg(QStringLiteral("song.txt"))});
    EXPECT_EQ(Read(song), QByteArray("changed after the crash"));
    m_manager.CloseDocument(restored);
    m_host.Flush();

    auto* fresh = static_cast<TextDoc*>(m_manager.OpenRestoredDocument("ours", song, QString()));
    ASSERT_NE(fresh, nullptr);
    // With an empty stamp there is nothing older to compare with, so the same file that counted as
    // changed above now counts as unchanged.
    EXPECT_EQ(fresh->GetDiskChange(), CDocument::diskUnchanged);
}

// ---------------------------------------------------------------------------------------
// Why Save fails

// A read-only file: Save says why, then offers Save As; saved over anyway, the message is the
// file error's own. Run in a child process that is no superuser (who writes anything).
TEST_F(DocManagerTest, SavingAReadOnlyFileSaysWhyAndGivesTheFileErrorsText) {
    const QString song = WriteSong(QStringLiteral("song.txt"), "on disk");
    ASSERT_EQ(::chmod(QFile::encodeName(song).constData(), 0444), 0);
    // A QTemporaryDir is open to its owner only. The child may run under another user and must
    // still get in; with the directory writable for everyone, the refusal comes from the file's
    // own mode.
    ASSERT_EQ(::chmod(QFile::encodeName(m_dir.path()).constData(), 0777), 0);
    // Giving up the superuser's rights cannot be undone in a process, so a child does it and the
    // test program keeps its own.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The group goes first: once the user id is changed, the process may no longer change its
        // group. Exit code 2 tells that the rights could not be given up.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0))
            _exit(2);
        auto* doc = static_cast<TextDoc*>(m_manager.OpenDocumentFile(song));
        if (!doc)
            _exit(3);
        doc->m_text = "ours";
        doc->SetModifiedFlag();
        m_strChosen = song; // Save As, to the same file
        const bool bSaved = m_manager.DoFileSave(doc);
        // Two messages in this order: Save names the file by its title and leads to the dialog,
        // then writing to the same file fails and the error names the full path.
        const QStringList expected{
            LoadString(IDP_SAVE_READ_ONLY).arg(QStringLiteral("song.txt")),
            LoadString(AFX_IDP_FILE_ACCESS_DENIED).arg(QDir(song).canonicalPath())};
        if (Messages() != expected || m_prompts.size() != 1)
            for (const QString& text : Messages())
                std::fprintf(stderr, "message: %s\n", text.toUtf8().constData());
        // The parent sees only the exit code, as a failed expectation recorded in the child would
        // not reach it; hence the messages printed above. _exit skips the destructors, so the
        // child does not remove the directory the parent still uses.
        _exit(!bSaved && Messages() == expected && m_prompts.size() == 1 ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ::chmod(QFile::encodeName(m_dir.path()).constData(), 0700);
    // The exit code means something only if the child ended by itself; one killed by a signal
    // fails here.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(Read(song), QByteArray("on disk"));
}

TEST_F(DocManagerTest, AFullDiskSaysDiskFull) {
    // On Linux this device can be opened for writing, but each write fails as on a full disk.
    // Elsewhere it may not exist, and the test is skipped.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full here";
    const QString link = Path(QStringLiteral("full.txt"));
    // A symbolic link, so the document saves to a name in the test's own directory while the bytes
    // go to the device.
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/full"), link));
    TextDoc doc;
    doc.m_text = "ours";
    EXPECT_FALSE(doc.OnSaveDocument(link));
    // The document reports the failure itself, with no manager involved, and names the path it was
    // given, not the link's target.
    EXPECT_EQ(Messages(), QStringList{LoadString(AFX_IDP_FILE_DISKFULL).arg(link)});
}

} // namespace
