// Reading the escapes of an action's text.
#include "tools/script/ActionText.h"

#include <QStringList>

// Copies the text character by character and replaces each backslash pair by the value the
// caller's list gives for its letter; the first pair it cannot resolve ends the reading, and the
// partial result is dropped.
std::optional<QString> UnescapeText(QStringView text, std::span<const CTextEscape> escapes,
                                    QString* pError, QChar* pUnknown) {
    auto fail = [&](QChar chUnknown, const QString& strWhy) -> std::optional<QString> {
        if (pUnknown)
            *pUnknown = chUnknown;
        if (pError)
            *pError = strWhy;
        return std::nullopt;
    };
    QString result;
    result.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar ch = text[i];
        if (ch != u'\\') {
            result += ch;
            continue;
        }
        // Checked before the next character is read, which would otherwise lie past the end. The
        // null QChar tells this case from an unknown letter.
        if (i + 1 >= text.size())
            return fail(QChar(), QStringLiteral("a lone \\ at the end of the text (write \\\\)"));
        // Moves past the letter as well, so in "\\\\n" the first two backslashes make one, and the
        // next pair is read afresh.
        const QChar letter = text[++i];
        bool bKnown = false;
        for (const CTextEscape& escape : escapes) {
            if (letter == QChar(escape.m_chLetter)) {
                result += QChar(escape.m_chValue);
                bKnown = true;
                break;
            }
        }
        if (!bKnown) {
            // The message lists what this caller accepts, since the lists differ.
            QStringList known;
            for (const CTextEscape& escape : escapes)
                known.append(u'\\' + QString(QChar(escape.m_chLetter)));
            return fail(
                letter,
                QStringLiteral("unknown escape \\%1 (known: %2)").arg(letter, known.join(u' ')));
        }
    }
    return result;
}
