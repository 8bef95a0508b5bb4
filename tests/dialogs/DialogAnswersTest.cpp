// Reading dialog actions: what is a dialog action, and the messages of malformed ones.
#include "tools/answers/DialogAnswers.h"

#include <gtest/gtest.h>

namespace {

TEST(DialogAnswers, ReadsActions) {
    CDialogAnswer a;
    QString error;
    ASSERT_TRUE(ParseDialogAnswer(
        QStringLiteral("event-dialog:ok;kind=2;number=-1;item=100;text=a\\;b\\\\"), &a, &error));
    EXPECT_EQ(a.m_dialog, CDialogAnswer::Dialog::Event);
    EXPECT_TRUE(a.m_bOk);
    EXPECT_EQ(a.m_nKind, 2);
    EXPECT_EQ(a.m_nNumber, -1);
    EXPECT_EQ(a.m_nItem, 100);
    EXPECT_EQ(a.m_strText, QStringLiteral("a;b\\"));

    ASSERT_TRUE(
        ParseDialogAnswer(QStringLiteral("info-dialog:ok;comment=x\\ny;title="), &a, &error));
    EXPECT_EQ(a.m_dialog, CDialogAnswer::Dialog::Info);
    EXPECT_EQ(a.m_strComment, QStringLiteral("x\ny"));
    // A field given as empty holds an empty text, while the builder, not given at all, has no
    // value. A caller can tell the two apart.
    EXPECT_EQ(a.m_strTitle, QString());
    EXPECT_FALSE(a.m_strBuilder.has_value());

    ASSERT_TRUE(ParseDialogAnswer(QStringLiteral("info-dialog:cancel"), &a, &error));
    // The same object was filled by the actions above, so the parse must reset this flag.
    EXPECT_FALSE(a.m_bOk);
}

TEST(DialogAnswers, OtherActionsAreNoDialogActions) {
    for (const char* action : {"key:Space", "type:abc", "event-dialog", "Event-dialog:ok", ""}) {
        // Preset so that the check below shows the parse clearing it. An empty error tells a
        // caller that the action belongs to someone else, not that it is malformed.
        QString error = QStringLiteral("stale");
        EXPECT_FALSE(IsDialogAction(QString::fromUtf8(action))) << action;
        // A null answer is passed here and in the test below, where the parse fails each time. The
        // name must match in case and be followed by a colon.
        EXPECT_FALSE(ParseDialogAnswer(QString::fromUtf8(action), nullptr, &error)) << action;
        EXPECT_TRUE(error.isEmpty()) << action;
    }
}

TEST(DialogAnswers, MalformedActionsAreNamedInTheMessage) {
    // Each problem is only the end of the message. The ranges include their limits: kind=4 and
    // item=128 are each one too high, number=-2 one too low.
    const struct {
        const char* action;
        const char* problem;
    } rows[] = {
        {"event-dialog:", "expected \"ok\" or \"cancel\""},
        {"event-dialog:yes", "expected \"ok\" or \"cancel\""},
        {"event-dialog:cancel;kind=1", "cancel takes no fields"},
        {"event-dialog:ok;kind=4", "field \"kind\" needs a number from 0 to 3"},
        {"event-dialog:ok;kind=x", "field \"kind\" needs a number from 0 to 3"},
        {"event-dialog:ok;number=-2", "field \"number\" needs a number from -1 to 127"},
        {"event-dialog:ok;item=128", "field \"item\" needs a number from 0 to 127"},
        {"event-dialog:ok;kind=1;kind=2", "field \"kind\" is given twice"},
        {"event-dialog:ok;title=x", "unknown field \"title\""},
        {"event-dialog:ok;text", "field \"text\" has no \"=\""},
        {"event-dialog:ok;text=a\\n", "field \"text\": a line break fits only the comment"},
        {"info-dialog:ok;kind=1", "unknown field \"kind\""},
        {"info-dialog:ok;title=\\t", "field \"title\": unknown escape \\t (known: \\; \\\\)"},
        {"info-dialog:ok;title=a\\",
         "field \"title\": a lone \\ at the end of the text (write \\\\)"},
    };
    for (const auto& r : rows) {
        QString error;
        const QString action = QString::fromUtf8(r.action);
        // The name and colon are enough to make it a dialog action, so a bad rest is reported
        // instead of being passed over.
        EXPECT_TRUE(IsDialogAction(action)) << r.action;
        EXPECT_FALSE(ParseDialogAnswer(action, nullptr, &error)) << r.action;
        // The action stands in front, as in: event-dialog:yes: expected "ok" or "cancel".
        EXPECT_EQ(error, action + QStringLiteral(": ") + QString::fromUtf8(r.problem)) << r.action;
        EXPECT_FALSE(QueueDialogAnswer(action, &error));
    }
    // None of the refused actions may have been queued, or a later dialog would receive it.
    EXPECT_EQ(PendingDialogAnswers(), 0u);
}

} // namespace
