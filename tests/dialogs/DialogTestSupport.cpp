// Shared helpers of the dialog tests.
#include "tests/dialogs/DialogTestSupport.h"

#include "tests/support/TestSupport.h"

// Builds songs for the dialog tests and keeps the answer queue from leaking between them: SetUp
// empties it, and TearDown fails a test that left an answer or a problem behind.
std::unique_ptr<CZelEditDoc> MakeSong(const QStringList& tracks, int nTrack, int nCol,
                                      CCountingView* pView) {
    auto doc = std::make_unique<CZelEditDoc>();
    FillTracks(doc->m_Code, tracks);
    doc->m_Code.m_Cursor.m_nTrackNo = nTrack;
    doc->m_Code.PositionAt(nCol);
    if (pView)
        doc->AddView(pView);
    // Cleared last, so a flag seen later comes from the test's own edit.
    doc->SetModifiedFlag(false);
    return doc;
}

void DialogTest::SetUp() {
    ClearDialogAnswers();
}

void DialogTest::TearDown() {
    EXPECT_EQ(PendingDialogAnswers(), 0u) << "an answer was not taken";
    EXPECT_TRUE(TakeDialogAnswerProblems().isEmpty());
    ClearDialogAnswers();
}

QStringList DialogTest::Messages() const {
    QStringList texts;
    for (const MessageLog::Entry& e : m_messages.log.entries)
        texts.append(e.caption + QStringLiteral(": ") + e.text);
    return texts;
}
