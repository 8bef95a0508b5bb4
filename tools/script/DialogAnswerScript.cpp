// Reading dialog answers: the action's name, OK or Cancel, then the fields.
#include "tools/script/DialogAnswerScript.h"

#include "tools/script/ActionText.h"

#include <QStringList>

namespace {

// Turns the text of a dialog action into a CDialogAnswer or a message saying what is wrong. The
// prefix decides the dialog, SplitFields cuts the rest at unescaped semicolons, the first piece
// must be "ok" or "cancel", and each further piece is a name=value field. Escapes are resolved
// after both the cut and the search for "=", so an escaped semicolon cannot end a field. Values
// are checked for form and range here; whether a list really has such a row is left to the code
// that works the dialog.
constexpr QStringView kEventPrefix = u"event-dialog:";
constexpr QStringView kInfoPrefix = u"info-dialog:";

// Splits at the semicolons that are not escaped; the escapes stay for UnescapeText.
QStringList SplitFields(QStringView text) {
    QStringList fields;
    QString current;
    for (qsizetype i = 0; i < text.size(); ++i) {
        // Copies the backslash and its partner together, so "ok;text=x\;y" gives "ok" and
        // "text=x\;y". A backslash at the very end falls to the last branch and is reported later
        // by UnescapeText.
        if (text[i] == u'\\' && i + 1 < text.size()) {
            current += text[i];
            current += text[++i];
        } else if (text[i] == u';') {
            fields.append(current);
            current.clear();
        } else {
            current += text[i];
        }
    }
    // Added even when empty, so the result has at least one piece and front() is valid for an
    // action with nothing after its prefix.
    fields.append(current);
    return fields;
}

// Escapes of a dialog answer's texts; "\n" only in the comment.
constexpr CTextEscape kFieldEscapes[] = {{u';', u';'}, {u'\\', u'\\'}};
// The list for the comment adds "n", which makes the same text valid there and an error in the
// other fields.
constexpr CTextEscape kCommentEscapes[] = {{u';', u';'}, {u'\\', u'\\'}, {u'n', u'\n'}};

// Nothing for text that is empty, not a number or too large for int, as well as for a number
// outside nMin to nMax, both of which are allowed.
std::optional<int> ReadInt(const QString& text, int nMin, int nMax) {
    bool bOk = false;
    const int value = text.toInt(&bOk);
    if (!bOk || value < nMin || value > nMax)
        return std::nullopt;
    return value;
}

} // namespace

bool IsDialogAction(QStringView strAction) {
    return strAction.startsWith(kEventPrefix) || strAction.startsWith(kInfoPrefix);
}

bool ParseDialogAnswer(const QString& strAction, CDialogAnswer* pAnswer, QString* pError) {
    // Cleared first, because callers read false with an empty error as "no dialog action".
    if (pError)
        pError->clear();
    if (!IsDialogAction(strAction))
        return false;
    // Filled locally and handed over at the end, so *pAnswer is untouched when reading fails.
    CDialogAnswer answer;
    answer.m_strAction = strAction;
    const bool bEvent = strAction.startsWith(kEventPrefix);
    answer.m_dialog = bEvent ? CDialogAnswer::Dialog::Event : CDialogAnswer::Dialog::Info;
    const QStringView rest =
        QStringView(strAction).mid(bEvent ? kEventPrefix.size() : kInfoPrefix.size());
    auto fail = [&](const QString& strWhat) {
        if (pError)
            *pError = QStringLiteral("%1: %2").arg(strAction, strWhat);
        return false;
    };

    const QStringList fields = SplitFields(rest);
    // Even "cancel;" is refused, as the semicolon makes a second, empty piece.
    if (fields.front() == u"cancel") {
        if (fields.size() > 1)
            return fail(QStringLiteral("cancel takes no fields"));
    } else if (fields.front() == u"ok") {
        answer.m_bOk = true;
    } else {
        return fail(QStringLiteral("expected \"ok\" or \"cancel\""));
    }

    for (qsizetype i = 1; i < fields.size(); ++i) {
        const QString& field = fields[i];
        // The first "=" separates name and value, so "text=a=b" gives the value "a=b".
        const qsizetype equals = field.indexOf(u'=');
        if (equals < 0)
            return fail(QStringLiteral("field \"%1\" has no \"=\"").arg(field));
        const QString name = field.left(equals);
        const QStringView value = QStringView(field).mid(equals + 1);
        QString problem;
        QChar unknown;
        const bool bComment = name == u"comment";
        const std::optional<QString> text =
            bComment ? UnescapeText(value, kCommentEscapes, &problem, &unknown)
                     : UnescapeText(value, kFieldEscapes, &problem, &unknown);
        // An unknown "n" can only come from a field other than the comment, whose list knows it,
        // so the general message gives way to a clearer one.
        if (!text && unknown == u'n')
            problem = QStringLiteral("a line break fits only the comment");
        if (!text)
            return fail(QStringLiteral("field \"%1\": %2").arg(name, problem));
        // Tests whether the optional is set, not its content, so "title=;title=x" is refused
        // although the first value is empty.
        auto setOnce = [&](auto& member, auto newValue) {
            if (member)
                return fail(QStringLiteral("field \"%1\" is given twice").arg(name));
            member = std::move(newValue);
            return true;
        };
        // The range is checked before the repetition, so a second "kind=9" is reported for its
        // number.
        auto setInt = [&](std::optional<int>& member, int nMin, int nMax) {
            const std::optional<int> number = ReadInt(*text, nMin, nMax);
            if (!number)
                return fail(QStringLiteral("field \"%1\" needs a number from %2 to %3")
                                .arg(name)
                                .arg(nMin)
                                .arg(nMax));
            return setOnce(member, *number);
        };
        bool bOk = false;
        // The dialog is part of each condition, so a field of the other dialog, such as "title" in
        // an event action, ends as unknown. The number may be -1, for no selection. The time base
        // is kept as text, with no number check here.
        if (bEvent && name == u"kind")
            bOk = setInt(answer.m_nKind, 0, 3);
        else if (bEvent && name == u"number")
            bOk = setInt(answer.m_nNumber, -1, 127);
        else if (bEvent && name == u"item")
            bOk = setInt(answer.m_nItem, 0, 127);
        else if (bEvent && name == u"text")
            bOk = setOnce(answer.m_strText, *text);
        else if (!bEvent && name == u"title")
            bOk = setOnce(answer.m_strTitle, *text);
        else if (!bEvent && name == u"builder")
            bOk = setOnce(answer.m_strBuilder, *text);
        else if (!bEvent && name == u"comment")
            bOk = setOnce(answer.m_strComment, *text);
        else if (!bEvent && name == u"device")
            bOk = setOnce(answer.m_strDevice, *text);
        else if (!bEvent && name == u"timebase")
            bOk = setOnce(answer.m_strTimeBase, *text);
        else
            return fail(QStringLiteral("unknown field \"%1\"").arg(name));
        // The message has been written by setOnce or setInt already.
        if (!bOk)
            return false;
    }
    if (pAnswer)
        *pAnswer = std::move(answer);
    return true;
}
