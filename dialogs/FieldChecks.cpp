// The dialogs' check for characters that the song file cannot hold.
#include "dialogs/FieldChecks.h"

#include "format/CodePage.h"
#include "platform/MessageBox.h"
#include "platform/StringTable.h"
#include "resources/ResourceIds.h"

std::optional<char32_t> NewUnencodableChar(QStringView strNew, QStringView strOld) {
    const QList<char32_t> old = UnencodableChars(strOld);
    // Membership alone decides, not count or position: a further copy of a character already in
    // strOld passes.
    for (const char32_t ch : UnencodableChars(strNew))
        if (!old.contains(ch))
            return ch;
    return std::nullopt;
}

void ShowUnencodableMessage(const QString& strField, char32_t ch) {
    // Four is a minimum width, padded with zeros: U+00E9 gives "00E9", while U+1F600 keeps its
    // five digits.
    const QString code = QStringLiteral("%1").arg(static_cast<uint>(ch), 4, 16, QLatin1Char('0'));
    AfxMessageBox(
        LoadString(IDP_UNENCODABLE_CHAR).arg(strField, QString::fromUcs4(&ch, 1), code.toUpper()),
        MB_OK | MB_ICONEXCLAMATION);
}

bool HasNewCommentEscape(QStringView strNew, QStringView strOld) {
    const QStringView escape = u"\\r\\n";
    // Comparing counts lets an old escape move: one before and one now passes, one before and two
    // now does not.
    return strNew.count(escape) > strOld.count(escape);
}
