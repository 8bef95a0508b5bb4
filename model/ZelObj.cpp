// Conversion between a token and its text: "c", "[]", "[%8]", "[$7:100]", "[#0:a:b]".
#include "model/ZelObj.h"

#include "model/NoteAlphabet.h"
#include "model/NumberReading.h"

void CZelObj::Set(std::uint8_t nType, std::int32_t nIndex, const QString& strText) {
    m_nType = nType;
    m_nIndex = nIndex;
    m_strText = strText;
}

// Empty text changes nothing, and a note or Null token sets no number, so an object used before
// keeps its old one: "[]" parsed over number 8 gives a Null that is not plain.
void CZelObj::ParseToken(QStringView strToken) {
    if (strToken.isEmpty())
        return;
    if (strToken.front() != u'[') {
        m_nType = TYPE_NOTE;
        m_strText = strToken.toString();
        return;
    }
    // A lone "[" gets a null character here, matches no marker and ends as a Null.
    const QChar marker = strToken.size() > 1 ? strToken[1] : QChar();
    if (marker == u'%')
        m_nType = TYPE_KERNEL;
    else if (marker == u'$')
        m_nType = TYPE_CONTROL;
    else if (marker == u'#')
        m_nType = TYPE_SYSTEM;
    else {
        m_nType = TYPE_NULL;
        return;
    }
    m_nIndex = ReadNumber(strToken.mid(2));
    // The first colon splits the token, so in "[#0:a:b]" the value is "a:b".
    const qsizetype colon = strToken.indexOf(u':');
    if (colon >= 0) {
        // The value runs up to, not including, the token's last character (its "]").
        const qsizetype end = strToken.size() - 1;
        // For "[$7:100]" colon is 3 and end is 7, so three characters are taken from 4. "[$7:]"
        // fails the test; without it, an unclosed "[$7:" would ask mid for length -1, which means
        // the rest.
        m_strText =
            colon + 1 < end ? strToken.mid(colon + 1, end - colon - 1).toString() : QString();
    }
}

QString CZelObj::FormatToken() const {
    if (m_nType == TYPE_NOTE)
        return m_strText; // shares the text
    std::u16string text;
    AppendTokenTo(text);
    return QString::fromStdU16String(text);
}

void AppendTokenText(std::uint8_t nType, std::int32_t nIndex, const QString& strText,
                     std::u16string& out) {
    char16_t marker = 0;
    switch (nType) {
    case TYPE_NOTE:
        out.append(reinterpret_cast<const char16_t*>(strText.constData()),
                   static_cast<std::size_t>(strText.size()));
        return;
    case TYPE_KERNEL:
        marker = u'%';
        break;
    case TYPE_CONTROL:
        marker = u'$';
        break;
    case TYPE_SYSTEM:
        marker = u'#';
        break;
    default:
        // A Null's number and text are not written.
        out += u"[]";
        return;
    }
    // "[", the marker, the number in decimal, ":" and the text when there is one, "]".
    out += u'[';
    out += marker;
    std::uint32_t magnitude = static_cast<std::uint32_t>(nIndex);
    if (nIndex < 0) {
        out += u'-';
        // Negating as unsigned keeps the lowest int32 defined: it gives 2147483648, whose ten
        // digits just fill the buffer.
        magnitude = 0U - magnitude;
    }
    char16_t digits[10];
    std::size_t nDigits = 0;
    // The body runs once even for 0, which must give "0". Digits come lowest first, so the loop
    // below writes them backwards.
    do {
        digits[nDigits++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (nDigits > 0)
        out += digits[--nDigits];
    // Empty text gets no colon, so "[$7:]" is written back as "[$7]".
    if (!strText.isEmpty()) {
        out += u':';
        out.append(reinterpret_cast<const char16_t*>(strText.constData()),
                   static_cast<std::size_t>(strText.size()));
    }
    out += u']';
}

void CZelObj::AppendTokenTo(std::u16string& out) const {
    AppendTokenText(m_nType, m_nIndex, m_strText, out);
}

CZelObj MakeZelObj(QStringView strToken) {
    CZelObj obj;
    if (strToken.size() == 1 && strToken.front() != u'[') {
        obj.m_nType = TYPE_NOTE;
        obj.m_strText = NoteText(strToken.front());
    } else {
        obj.ParseToken(strToken);
    }
    return obj;
}
