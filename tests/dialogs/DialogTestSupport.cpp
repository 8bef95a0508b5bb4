// The application object of the dialog tests and their shared helpers.
#include "tests/dialogs/DialogTestSupport.h"

#include "align/Align.h"
#include "dialogs/DialogAnswers.h"
#include "tests/support/TestSupport.h"

#include <QApplication>

namespace {

class GuiEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        m_app = std::make_unique<QApplication>(m_argc, m_argv);
    }
    void TearDown() override { m_app.reset(); }

private:
    int m_argc = 1;
    char m_arg0[16] = "dialogs_tests";
    char* m_argv[2] = {m_arg0, nullptr};
    std::unique_ptr<QApplication> m_app;
};

[[maybe_unused]] ::testing::Environment* const g_pGuiEnvironment =
    ::testing::AddGlobalTestEnvironment(new GuiEnvironment);

} // namespace

std::unique_ptr<CZelEditDoc> MakeSong(const QStringList& tracks, int nTrack, int nCol,
                                      CCountingView* pView) {
    auto doc = std::make_unique<CZelEditDoc>();
    FillTracks(doc->m_Code, tracks);
    AlignAllTracks(doc->m_Code);
    doc->m_Code.m_Cursor.m_nTrackNo = nTrack;
    doc->m_Code.PositionAt(nCol);
    if (pView)
        doc->AddView(pView);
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
