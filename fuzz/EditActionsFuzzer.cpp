// Fuzz target: the reader of zeltool edit's actions and of its --size, which take scripts
// from anyone. The input is a script: each line (UTF-8, a CR before the LF dropped) is read as
// an action, and the whole input as a size. A read either fails with a reason or gives an
// action that holds what its kind promises: the text as written, one stroke for a key, one a
// character for typed text, a scroll code 0 to 8, a client area the session can make, and for
// clipboard text the escapes read back from the text written out again.
#include "tools/zeltool/EditActions.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

void Check(bool bHolds, const char* pWhat, const QString& strLine) {
    if (bHolds)
        return;
    std::fprintf(stderr, "broken: %s for \"%s\"\n", pWhat, strLine.toUtf8().constData());
    std::abort();
}

// The text clipboard:TEXT is written with, escapes where they are needed.
QString Escape(const QString& strText) {
    QString out;
    for (const QChar ch : strText) {
        if (ch == u'\\')
            out += QStringLiteral("\\\\");
        else if (ch == u'\n')
            out += QStringLiteral("\\n");
        else if (ch == u'\r')
            out += QStringLiteral("\\r");
        else if (ch == u'\t')
            out += QStringLiteral("\\t");
        else
            out += ch;
    }
    return out;
}

bool InClientRange(const QSize& size) {
    return size.width() >= 0 && size.height() >= 0 && size.width() <= kMaxClientExtent &&
           size.height() <= kMaxClientExtent;
}

void CheckLine(const QString& strLine) {
    EditAction action;
    QString error;
    if (!ParseEditAction(strLine, &action, &error)) {
        Check(!error.isEmpty(), "a refused action without a reason", strLine);
        return;
    }
    Check(error.isEmpty(), "a reason beside an action read", strLine);
    Check(action.m_strSource == strLine, "the action's text is not what was written", strLine);
    switch (action.m_kind) {
    case EditAction::Key:
        Check(action.m_keys.size() == 1 && action.m_keys[0].m_nKey != 0,
              "a key action without its one key", strLine);
        break;
    case EditAction::Type:
        Check(action.m_keys.size() ==
                  static_cast<std::size_t>(strLine.size() - strLine.indexOf(u':') - 1),
              "typed text without one stroke a character", strLine);
        for (const KeyStroke& stroke : action.m_keys)
            Check(stroke.m_strText.size() == 1, "a typed character that types no one character",
                  strLine);
        break;
    case EditAction::HScroll:
    case EditAction::VScroll:
        Check(action.m_nValue >= 0 && action.m_nValue <= 8, "a scroll code out of range", strLine);
        break;
    case EditAction::Resize:
        Check(InClientRange(action.m_size), "a client area the session cannot make", strLine);
        break;
    case EditAction::Wheel:
        Check(action.m_nValue >= -32768 && action.m_nValue <= 32767, "a wheel delta out of range",
              strLine);
        break;
    case EditAction::Clipboard: {
        // Written out again and read back: the same text.
        EditAction again;
        QString againError;
        Check(ParseEditAction(QStringLiteral("clipboard:") + Escape(action.m_strText), &again,
                              &againError) &&
                  again.m_strText == action.m_strText,
              "clipboard text that does not read back", strLine);
        break;
    }
    default:
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));

    QSize clientSize;
    QString error;
    if (ParseClientSize(QString::fromUtf8(input), &clientSize, &error))
        Check(InClientRange(clientSize), "a --size the session cannot make",
              QString::fromUtf8(input));
    else
        Check(!error.isEmpty(), "a refused --size without a reason", QString::fromUtf8(input));

    for (QByteArray line : input.split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        CheckLine(QString::fromUtf8(line));
    }
    return 0;
}
