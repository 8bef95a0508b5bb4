// What the dialog tests share: the application object, songs made from track texts with
// the cursor placed, a view that counts repaints, and dialogs answered from the queue
// (cleared between tests) instead of waiting for a user.
#pragma once

#include "document/ZelEditDoc.h"
#include "platform/MessageBox.h"
#include "tools/answers/DialogAnswers.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <memory>

// Counts the repaints the document asks for.
class CCountingView : public CViewBase {
public:
    void OnUpdate(CViewBase* /*pSender*/) override { ++m_nUpdates; }
    int m_nUpdates = 0;
};

// A song from track texts (aligned as loading does), the cursor in nTrack at nCol, one
// view attached, not modified.
std::unique_ptr<CZelEditDoc> MakeSong(const QStringList& tracks, int nTrack, int nCol,
                                      CCountingView* pView);

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    QStringList Messages() const;

    ScopedMessageLog m_messages;
    ScopedDialogAnswering m_answering;
};
