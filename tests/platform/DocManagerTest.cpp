// The document manager without a widget: a host that keeps its windows as plain objects, a
// document of plain text, message boxes answered through the hook.
#include "platform/DocManager.h"

#include "platform/MessageBox.h"
#include "resources/ResourceIds.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

// A document of plain text; OnNewDocument fails while s_bRefuseNew is set.
class TextDoc : public CDocument {
public:
    bool OnNewDocument() override { return !s_bRefuseNew && CDocument::OnNewDocument(); }
    void Serialize(CArchive& ar) override {
        if (ar.IsLoading())
            m_text = ar.ReadAll();
        else
            ar.Write(m_text);
    }
    void DeleteContents() override { m_text.clear(); }

    QByteArray m_text;
    static inline bool s_bRefuseNew = false;
};

struct FakeFrame : CDocFrame {
    explicit FakeFrame(CDocument* pDocument) : m_pDocument(pDocument) {}
    CDocument* m_pDocument;
    QString m_strTitle;
    bool m_bClosing = false;
};

// Keeps its windows in creation order. A closed window goes at the next Flush, as a widget
// goes when the event loop runs again.
class FakeHost : public CDocFrameHost {
public:
    explicit FakeHost(CDocManager& manager) : m_manager(manager) { manager.SetFrameHost(this); }
    ~FakeHost() override {
        while (!m_frames.empty())
            Destroy(m_frames.back().get());
        m_manager.SetFrameHost(nullptr);
    }
    FakeHost(const FakeHost&) = delete;
    FakeHost& operator=(const FakeHost&) = delete;

    CDocFrame* CreateFrame(CDocument* pDocument) override {
        if (m_bRefuse)
            return nullptr;
        m_frames.push_back(std::make_unique<FakeFrame>(pDocument));
        m_pActive = m_frames.back().get();
        return m_pActive;
    }
    void ActivateFrame(CDocFrame* pFrame) override {
        m_pActive = static_cast<FakeFrame*>(pFrame);
        ++m_nActivations;
    }
    void CloseFrame(CDocFrame* pFrame) override {
        static_cast<FakeFrame*>(pFrame)->m_bClosing = true;
    }
    void SetFrameTitle(CDocFrame* pFrame, const QString& strTitle) override {
        static_cast<FakeFrame*>(pFrame)->m_strTitle = strTitle;
    }

    // The user closes the window: it goes unless the manager keeps it.
    bool UserCloses(FakeFrame* pFrame) {
        if (!m_manager.CanCloseFrame(pFrame))
            return false;
        Destroy(pFrame);
        return true;
    }
    void Flush() {
        for (std::size_t i = m_frames.size(); i-- > 0;)
            if (m_frames[i]->m_bClosing)
                Destroy(m_frames[i].get());
    }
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
    void Destroy(FakeFrame* pFrame) {
        const auto it = std::find_if(m_frames.begin(), m_frames.end(),
                                     [pFrame](const auto& frame) { return frame.get() == pFrame; });
        std::unique_ptr<FakeFrame> gone = std::move(*it);
        m_frames.erase(it);
        if (m_pActive == pFrame)
            m_pActive = nullptr;
        m_manager.OnFrameDestroyed(pFrame);
    }

    CDocManager& m_manager;
    std::vector<std::unique_ptr<FakeFrame>> m_frames;
};

class DocManagerTest : public ::testing::Test {
protected:
    DocManagerTest()
        : m_manager(std::make_unique<CMultiDocTemplate>(
              IDR_ZELEDITTYPE, []() { return std::make_unique<TextDoc>(); })),
          m_host(m_manager) {
        m_manager.SetRecentFileHandler([this](const QString& path) { m_recent << path; });
        m_manager.SetFileNamePrompt([this](QString& name, bool bOpen) {
            m_prompts << (bOpen ? QStringLiteral("open ") : QStringLiteral("save ")) + name;
            if (m_strChosen.isEmpty())
                return false;
            name = m_strChosen;
            return true;
        });
        QObject::connect(&m_manager, &CDocManager::documentClosing,
                         [this](CDocument* pDoc) { m_closing << pDoc->GetTitle(); });
        TextDoc::s_bRefuseNew = false;
    }

    QString Path(const QString& name) const { return m_dir.path() + u'/' + name; }
    QString WriteSong(const QString& name, const QByteArray& text) const {
        QFile file(Path(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(text);
        return Path(name);
    }
    static QByteArray Read(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    QStringList Messages() const {
        QStringList texts;
        for (const MessageLog::Entry& entry : m_messages.log.entries)
            texts << entry.text;
        return texts;
    }
    std::size_t DocCount() const { return m_manager.GetDocuments().size(); }

    QTemporaryDir m_dir;
    ScopedMessageLog m_messages;
    CDocManager m_manager;
    FakeHost m_host;
    QStringList m_recent;
    QStringList m_prompts;
    QStringList m_closing;
    QString m_strChosen; // the answer of the file dialogs; empty: cancelled
};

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
    ASSERT_TRUE(m_host.UserCloses(m_host.Frame(2)));
    EXPECT_EQ(m_host.Titles(),
              (QStringList{QStringLiteral("ZelEdit1:1"), QStringLiteral("ZelEdit2"),
                           QStringLiteral("ZelEdit1:2")}));
    ASSERT_TRUE(m_host.UserCloses(m_host.Frame(0)));
    EXPECT_EQ(m_host.Titles(),
              (QStringList{QStringLiteral("ZelEdit2"), QStringLiteral("ZelEdit1")}));
    EXPECT_EQ(DocCount(), 2U);
    ASSERT_TRUE(m_host.UserCloses(m_host.Frame(1)));
    EXPECT_EQ(m_manager.GetDocuments().size(), 1U);
    EXPECT_EQ(nChanges, 3);
    // A closed document's number is not used again.
    m_manager.OnFileNew();
    EXPECT_EQ(m_host.Titles(),
              (QStringList{QStringLiteral("ZelEdit2"), QStringLiteral("ZelEdit3")}));
    EXPECT_TRUE(Messages().isEmpty());
}

TEST_F(DocManagerTest, ANewDocumentThatFailsUsesNoNumber) {
    struct Case {
        const char* what;
        bool bRefuseDocument; // the document's OnNewDocument fails (it tells why itself)
        bool bRefuseWindow;   // the host makes no window
        bool bNoHost;
        QStringList messages;
    };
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
    EXPECT_EQ(doc->GetPathName(), QDir(song).canonicalPath());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(m_recent, QStringList{doc->GetPathName()});
    m_manager.CreateNewFrame(doc);
    m_manager.OnFileNew();
    ASSERT_EQ(m_host.m_pActive, m_host.Frame(2));

    // By another spelling of its path: the same document, its first window in front.
    const QString again = m_dir.path() + QStringLiteral("/./sub/../song.zel");
    ASSERT_TRUE(QDir(m_dir.path()).mkdir(QStringLiteral("sub")));
    EXPECT_EQ(m_manager.OpenDocumentFile(again), doc);
    EXPECT_EQ(m_host.m_pActive, m_host.Frame(0));
    EXPECT_EQ(m_host.m_nActivations, 1);
    EXPECT_EQ(DocCount(), 2U);
    EXPECT_EQ(m_recent.size(), 1);

    // A file that cannot be read: its message, and nothing opened.
    EXPECT_EQ(m_manager.OpenDocumentFile(Path(QStringLiteral("missing.zel"))), nullptr);
    EXPECT_EQ(Messages().size(), 1);
    EXPECT_EQ(DocCount(), 2U);
    EXPECT_EQ(m_host.Titles().size(), 3);
}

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
        const QString song = WriteSong(QStringLiteral("song.zel"), "old");
        QFile::remove(Path(QStringLiteral("saved.zel")));
        m_messages.log.entries.clear();
        m_messages.log.answer = c.answer;
        m_prompts.clear();
        m_closing.clear();
        m_strChosen = c.chosen.isEmpty() ? QString() : Path(c.chosen);
        auto* doc = static_cast<TextDoc*>(m_manager.OpenDocumentFile(c.bTitled ? song : QString()));
        ASSERT_NE(doc, nullptr);
        const QString title = doc->GetTitle();
        doc->m_text = "new";
        doc->SetModifiedFlag(c.bModified);

        m_manager.OnFileClose(doc);
        m_host.Flush();
        EXPECT_EQ(Messages(),
                  c.bModified ? QStringList{QStringLiteral("%1 への変更を保存しますか?").arg(title)}
                              : QStringList());
        EXPECT_EQ(DocCount(), c.bClosed ? 0U : 1U);
        EXPECT_EQ(m_closing,
                  c.bClosed ? QStringList{c.chosen.isEmpty() ? title : c.chosen} : QStringList());
        // Save As proposes the title with the type's extension.
        EXPECT_EQ(m_prompts,
                  !c.bTitled && c.answer == IDYES
                      ? QStringList{QStringLiteral("save ") + title + QStringLiteral(".zel")}
                      : QStringList());
        const QString target = c.chosen.isEmpty() ? song : Path(c.chosen);
        EXPECT_EQ(Read(target), c.bWritten ? QByteArray("new") : QByteArray("old"));
        m_manager.CloseAllDocuments();
        m_host.Flush();
    }
}

TEST_F(DocManagerTest, OnlyTheLastWindowOfADocumentAsks) {
    CDocument* doc = m_manager.OpenDocumentFile(QString());
    m_manager.CreateNewFrame(doc);
    doc->SetModifiedFlag(true);
    m_messages.log.answer = IDCANCEL;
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
    for (int i = 0; i < 3; ++i)
        m_manager.OpenDocumentFile(QString())->SetModifiedFlag(i != 0);
    m_messages.log.answer = IDCANCEL;
    EXPECT_FALSE(m_manager.SaveAllModified());
    EXPECT_EQ(Messages(), QStringList{QStringLiteral("ZelEdit2 への変更を保存しますか?")});
    m_messages.log.answer = IDNO;
    EXPECT_TRUE(m_manager.SaveAllModified());
    EXPECT_EQ(Messages().size(), 3);
    m_manager.CloseAllDocuments();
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
    EXPECT_TRUE(m_prompts.isEmpty());
    EXPECT_FALSE(doc->IsModified());
    EXPECT_EQ(Read(Path(QStringLiteral("named.zel"))), QByteArray("again"));
}

TEST_F(DocManagerTest, TheDocumentCommandsNeedADocument) {
    CDocument* doc = m_manager.OpenDocumentFile(QString());
    for (const unsigned nID : {ID_FILE_SAVE, ID_FILE_SAVE_AS, ID_FILE_CLOSE, ID_FILE_NEW}) {
        SCOPED_TRACE(nID);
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
    m_host.Flush();
    EXPECT_EQ(m_manager.GetDocuments(), std::vector<CDocument*>{restored});
    EXPECT_EQ(restored->m_text, QByteArray("copy"));
    EXPECT_TRUE(restored->IsModified());
    EXPECT_EQ(restored->GetPathName(), QDir(song).canonicalPath());
    EXPECT_EQ(Read(song), QByteArray("on disk"));

    // Beside a modified one it opens untitled, with the next number; so does one without a file.
    CDocument* beside = m_manager.OpenRestoredDocument("again", song);
    ASSERT_NE(beside, nullptr);
    EXPECT_TRUE(beside->GetPathName().isEmpty());
    m_manager.OpenRestoredDocument("new", QString());
    EXPECT_EQ(m_host.Titles(), (QStringList{QStringLiteral("song.zel"), QStringLiteral("ZelEdit1"),
                                            QStringLiteral("ZelEdit2")}));
    EXPECT_EQ(m_recent.size(), 1);
}

} // namespace
