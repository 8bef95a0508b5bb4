// New songs from the template, loading (with alignment and cursor reset) and saving, and
// the warnings for songs that did not read cleanly.
#include "document/ZelEditDoc.h"

#include "align/Align.h"
#include "format/ZelWriter.h"
#include "platform/MessageBox.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <algorithm>
#include <utility>

// Loads and saves songs, records their changes as steps and keeps the modified flag and the
// actions in agreement with the history. Loading runs through Serialize, which reads, aligns and
// resets the cursor, while OnNewDocument and OnOpenDocument choose the file and report trouble.
// What the reader lost stays in m_readLosses, and m_strLossyPath carries the warning on to
// OnSaveDocument. BeginStep and EndStep bracket a recorded change; EndStep, Undo and Redo then
// call FollowHistory, so that the flag follows from the history's place. Selection and undo
// signals are sent only when they differ from m_announced.
QStringList TemplateFolders() {
    QStringList folders{QDir::currentPath()};
    const QString user = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (!user.isEmpty())
        folders.append(user);
    // applicationDirPath needs an application object. cleanPath folds the "..", so a program in
    // /opt/z/bin looks in /opt/z/share/zeledit.
    if (QCoreApplication::instance())
        folders.append(QDir::cleanPath(QCoreApplication::applicationDirPath() +
                                       QStringLiteral("/../share/zeledit")));
    // The current folder may be one of the later ones; the first mention stays, so the order of
    // the search holds.
    folders.removeDuplicates();
    return folders;
}

namespace {

void ReportTemplateMissing(const QStringList& folders) {
    QString text = QStringLiteral("default.zelの読み込みに失敗しました。\n\n探した場所:");
    for (const QString& folder : folders)
        text += u'\n' + QDir::toNativeSeparators(folder);
    AfxMessageBox(text, MB_OK | MB_ICONEXCLAMATION);
}

// Canonical paths resolve links and "..", so two spellings of one file compare equal. They are
// empty for a file that does not exist, such as a new save target; then the cleaned absolute paths
// decide.
bool SameFile(const QString& a, const QString& b) {
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    const QString ca = fa.canonicalFilePath();
    const QString cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty())
        return ca == cb;
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

} // namespace

// A path that does not exist gives false, so a missing file is left to the ordinary opening and
// its own message.
bool IsSpecialFile(const QString& strPathName) {
    const QFileInfo info(strPathName);
    return info.exists() && !info.isFile() && !info.isDir();
}

// Works in two passes, so that lost text comes before the notes on line ends whatever the order of
// the list. Without losses the result is empty.
QString ReadLossMessage(const CReadLosses& losses) {
    // A damaged file may have many such lines: the first few tell the user enough.
    constexpr std::size_t kShown = 10;
    QString text;
    std::size_t nLost = 0;
    for (const CReadLoss& loss : losses) {
        if (!loss.LosesText())
            continue;
        if (nLost++ == 0)
            text = QStringLiteral("このファイルは正しく読み込めなかった部分があります。");
        // Past the limit the loop only counts: 13 losing lines give ten entries, and the line
        // below the loop reports the other 3.
        if (nLost > kShown)
            continue;
        text += QStringLiteral("\n%1行目: ").arg(loss.m_nLine);
        text += loss.m_kind == CReadLoss::NUL_CUT
                    ? QStringLiteral("NUL文字があるため、ここから後は読み込まれていません。")
                    : QStringLiteral("コード ページ 932 で読めないバイトを「\uFFFD」にしました"
                                     "（保存すると「?」になります）。");
    }
    if (nLost > kShown)
        text += QStringLiteral("\nほかに %1 か所あります。").arg(nLost - kShown);
    if (nLost > 0)
        text +=
            QStringLiteral("\n\nこのファイルに上書き保存すると、これらの部分は元に戻せません。");
    // The song is whole; only the form of its line ends changes, which the user should know
    // before another tool of theirs finds CR LF in the file.
    for (const CReadLoss& loss : losses) {
        if (loss.LosesText())
            continue;
        if (!text.isEmpty())
            text += QStringLiteral("\n\n");
        // Whatever loses no text and is not LF_LINE_ENDS is told as CR, so a new kind of that sort
        // needs a branch of its own.
        text += loss.m_kind == CReadLoss::LF_LINE_ENDS
                    ? QStringLiteral("このファイルの改行コードは LF です。保存すると、改行コードは "
                                     "CR LF に変わります。")
                    : QStringLiteral("このファイルの改行コードは CR です。保存すると、改行コードは "
                                     "CR LF に変わります。");
    }
    return text;
}

bool CZelEditDoc::OnNewDocument() {
    if (!CDocument::OnNewDocument())
        return false;
    const QStringList folders = TemplateFolders();
    QFile file;
    QString name;
    for (const QString& folder : folders) {
        name = QDir(folder).filePath(QString::fromUtf16(kTemplateFileName));
        // A folder is no template; a pipe would block the opening.
        if (!QFileInfo(name).isFile())
            continue;
        file.setFileName(name);
        // A template that exists but cannot be opened does not end the search: the next folder
        // gets its turn, and the file stays closed for the check below.
        if (file.open(QIODevice::ReadOnly))
            break;
    }
    if (!file.isOpen()) {
        ReportTemplateMissing(folders);
        return false;
    }
    try {
        CArchive ar(&file, CArchive::load, name);
        Serialize(ar);
    } catch (const CFileException&) {
        ReportTemplateMissing(folders);
        return false;
    }
    SetModifiedFlag(false);
    return true;
}

bool CZelEditDoc::OnOpenDocument(const QString& strPathName) {
    // Asked before the base class opens the file, since opening a pipe may already wait for its
    // other end.
    if (IsSpecialFile(strPathName)) {
        AfxMessageBox(QStringLiteral("%1 は通常のファイルではありません（パイプやデバイスなど）。"
                                     "曲として開けるのは通常のファイルだけです。")
                          .arg(QDir::toNativeSeparators(strPathName)),
                      MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    if (!CDocument::OnOpenDocument(strPathName))
        return false;
    // The reader has shown why: an empty song under the file's name would let Save replace
    // the file with it.
    if (!m_bAccepted)
        return false;
    if (!m_readLosses.empty()) {
        // One answer serves twice: it arms the question in OnSaveDocument and picks the icon of
        // the message.
        const bool bLost = std::any_of(m_readLosses.begin(), m_readLosses.end(),
                                       [](const CReadLoss& loss) { return loss.LosesText(); });
        // Other line ends alone lose nothing: told once here, Save does not ask.
        if (bLost)
            m_strLossyPath = strPathName;
        AfxMessageBox(ReadLossMessage(m_readLosses),
                      MB_OK | (bLost ? MB_ICONEXCLAMATION : MB_ICONINFORMATION));
    }
    return true;
}

bool CZelEditDoc::OnSaveDocument(const QString& strPathName) {
    // Saving under another name leaves m_strLossyPath set, so a later save over the original still
    // asks. The question has No as its default button, so a stray Enter overwrites nothing.
    const bool bOverLossy = !m_strLossyPath.isEmpty() && SameFile(strPathName, m_strLossyPath);
    if (bOverLossy &&
        AfxMessageBox(
            QStringLiteral("%1 は読み込んだときに一部が失われたか置き換えられています。"
                           "\n上書き保存すると、その部分は元に戻せません。上書きしますか?")
                .arg(QFileInfo(strPathName).fileName()),
            MB_YESNO | MB_ICONEXCLAMATION | MB_DEFBUTTON2) != IDYES)
        return false;
    if (!CDocument::OnSaveDocument(strPathName))
        return false;
    // Cleared only after the write succeeded: a refused or failed save must leave the question
    // armed.
    if (bOverLossy)
        m_strLossyPath.clear();
    return true;
}

void CZelEditDoc::Serialize(CArchive& ar) {
    if (ar.IsStoring()) {
        WriteHeader(m_Header, ar);
        WriteBody(m_Code, ar, ar.Progress());
        return;
    }
    // Of a large song, making the tokens and aligning them take about as long each.
    const CProgressRange progress = ar.Progress();
    // The reader gets the first of two parts of the progress, the alignment below the second. A
    // refused file returns before anything is aligned or the cursor is reset.
    m_bAccepted = LoadSong(ar, m_Header, m_Code, &m_readLosses, progress.Part(0, 1, 2));
    if (!m_bAccepted)
        return;
    AlignAllTracks(m_Code, progress.Part(1, 2, 2));
    // The views paint an opened song whole: the next edit's notice starts from here.
    m_Code.TakeChangedFrom();
    m_Code.CursorToStart();
    // The anchor goes to the start along with the cursor, so no selection of an earlier song
    // survives the load.
    m_nAnchorCol = 0;
    m_nAnchorTrack = 0;
}

CZelEditDoc::CZelEditDoc() = default;

CZelEditDoc::~CZelEditDoc() {
    // The recorder belongs to m_pStep, so the tracks let go of it before the step is destroyed. A
    // step can still be open here when the song closes inside an input's modal loop.
    m_Code.SetRecorder(nullptr);
    m_pStep.reset();
    m_History.Clear();
}

void CZelEditDoc::DeleteContents() {
    m_History.Clear();
    // The steps are gone, so undo and redo must be told at once; nothing else in this method
    // announces them.
    AnnounceHistory();
    m_Code.Clear();
    m_Code.TakeChangedFrom(); // the views paint an emptied song whole
    m_Code.m_Cursor = TrackPos{};
    m_Header = CZelHeader{};
    m_nAnchorCol = 0;
    m_nAnchorTrack = 0;
    // These three describe the last loading. Left standing, an old m_strLossyPath would make a new
    // song ask about a file it was not read from.
    m_bAccepted = true;
    m_readLosses.clear();
    m_strLossyPath.clear();
}

void CZelEditDoc::SetModifiedFlag(bool bModified) {
    const bool bWas = IsModified();
    // A flag set by hand at the clean point has no step behind it. If the point stayed, an undo
    // back to it would find IsClean true and FollowHistory would clear the flag.
    if (!bModified)
        m_History.SetClean();
    else if (m_History.IsClean())
        m_History.DropClean();
    CDocument::SetModifiedFlag(bModified);
    if (bWas != bModified)
        Q_EMIT modifiedChanged(bModified);
}

// The reverse of SetModifiedFlag: here the history decides and the flag follows. The base class is
// called directly, so the clean point stays where it is.
void CZelEditDoc::FollowHistory() {
    const bool bWas = IsModified();
    const bool bModified = !m_History.IsClean();
    // Told even when it stays: the recovery copy follows every change of the song.
    CDocument::SetModifiedFlag(bModified);
    if (bWas != bModified)
        Q_EMIT modifiedChanged(bModified);
}

void CZelEditDoc::BeginStep() {
    // Only the outermost call opens a step. A key press through EditInOneStep makes the depth 1
    // and an edit inside it 2; the inner EndStep returns to 1 and records nothing yet, the outer
    // one reaches 0 and closes.
    if (m_nStepDepth++ > 0)
        return;
    m_pStep = std::make_unique<CSongStep>();
    // The state before must be taken ahead of the first change; from the next line on, the
    // recorder notes the edits of the tracks.
    m_pStep->SetBefore(m_Code, m_nAnchorCol, m_Header, m_nAnchorTrack);
    m_Code.SetRecorder(m_pStep->Edits());
}

void CZelEditDoc::EndStep() {
    if (--m_nStepDepth > 0)
        return;
    m_Code.SetRecorder(nullptr);
    // Taken out of the member first, so that m_pStep is empty and the depth 0 when the signals
    // below go out; a receiver may then begin a step of its own.
    std::unique_ptr<CSongStep> pStep = std::move(m_pStep);
    pStep->SetAfter(m_Code, m_nAnchorCol, m_Header, m_nAnchorTrack);
    // An input that changed nothing leaves the history, and with it the flag, untouched.
    if (!pStep->ChangesSong())
        return;
    // Pushed before FollowHistory, which reads the flag from the place where the history then
    // stands.
    m_History.Push(std::move(*pStep));
    FollowHistory();
    AnnounceHistory();
}

void CZelEditDoc::Undo() {
    if (!m_History.CanUndo())
        return;
    // Taken before the history moves the cursor, so that the views can clear the caret or band
    // where it stood.
    const CSongCaret before = Caret();
    const CSongStep& step = m_History.Undo(m_Code, m_Header);
    // The history is handed only the tracks and the header; the anchor is the document's own and
    // is put back here from the step.
    m_nAnchorCol = step.AnchorBefore();
    m_nAnchorTrack = step.AnchorTrackBefore();
    FollowHistory();
    UpdateViewsAfter(nullptr, before);
}

void CZelEditDoc::Redo() {
    if (!m_History.CanRedo())
        return;
    const CSongCaret before = Caret();
    const CSongStep& step = m_History.Redo(m_Code, m_Header);
    // As in Undo, but from the other side of the step: the anchor as it stood after the change.
    m_nAnchorCol = step.AnchorAfter();
    m_nAnchorTrack = step.AnchorTrackAfter();
    FollowHistory();
    UpdateViewsAfter(nullptr, before);
}

void CZelEditDoc::AnnounceState() {
    // Starts from the last announcement so that the undo and redo values pass through unchanged;
    // AnnounceHistory compares and updates them itself.
    CAnnounced now = m_announced;
    now.nTrack = m_Code.m_Cursor.m_nTrackNo;
    now.nSelLo = SelectionLo();
    now.nSelHi = SelectionHi();
    now.nAnchorTrack = m_nAnchorTrack;
    // Stored before any signal is sent, so that a receiver that causes another announcement is
    // compared with the new state and does not repeat this one.
    const CAnnounced was = std::exchange(m_announced, now);
    // An empty selection is the same wherever the cursor stands.
    const bool bHas = now.nSelLo != now.nSelHi;
    const bool bHad = was.nSelLo != was.nSelHi;
    // A selection of columns 3 to 7 that collapses sends false once; moving the cursor from 7 to 9
    // with nothing selected sends nothing. While columns are selected, a change of either bound or
    // track is told.
    if (bHas != bHad ||
        (bHas && (now.nTrack != was.nTrack || now.nSelLo != was.nSelLo ||
                  now.nSelHi != was.nSelHi || now.nAnchorTrack != was.nAnchorTrack)))
        Q_EMIT selectionChanged(bHas);
    AnnounceHistory();
    Q_EMIT stateAnnounced();
}

void CZelEditDoc::AnnounceHistory() {
    const bool bCanUndo = CanUndo();
    const bool bCanRedo = CanRedo();
    if (bCanUndo == m_announced.bCanUndo && bCanRedo == m_announced.bCanRedo)
        return;
    m_announced.bCanUndo = bCanUndo;
    m_announced.bCanRedo = bCanRedo;
    Q_EMIT undoRedoChanged(bCanUndo, bCanRedo);
}
