// The text forms of a token value: reading one token's text, writing it back.
#include "model/ZelToken.h"

#include "model/NoteAlphabet.h"
#include "model/NumberReading.h"

// Converts a token between its text and its type, index and string. Parsing decides by the first
// two characters and hands back a default-constructed token for input that fits no form. Writing
// appends to the caller's buffer, and the QString variant goes through that same appender except
// for notes.
ZelToken ParseZelToken(QStringView strToken) {
    ZelToken token;
    if (strToken.isEmpty())
        return token;
    if (strToken.front() != u'[') {
        token.m_nType = TYPE_NOTE;
        token.m_strText = strToken.size() == 1 ? NoteText(strToken.front()) : strToken.toString();
        return token;
    }
    // A lone "[" has no second character; the null QChar matches no marker, so it ends in the last
    // else.
    const QChar marker = strToken.size() > 1 ? strToken[1] : QChar();
    if (marker == u'%')
        token.m_nType = TYPE_KERNEL;
    else if (marker == u'$')
        token.m_nType = TYPE_CONTROL;
    else if (marker == u'#')
        token.m_nType = TYPE_SYSTEM;
    else
        return token;
    token.m_nIndex = ReadNumber(strToken.mid(2));
    const qsizetype colon = strToken.indexOf(u':');
    if (colon >= 0) {
        // The value runs up to, not including, the token's last character (its "]").
        const qsizetype end = strToken.size() - 1;
        // For "[$7:100]" colon is 3 and end is 7, so three characters are taken; for "[$7:]" end
        // is 4 and the text stays empty.
        if (colon + 1 < end)
            token.m_strText = strToken.mid(colon + 1, end - colon - 1).toString();
    }
    return token;
}

void AppendZelTokenText(const ZelToken& token, std::u16string& out) {
    char16_t marker = 0;
    switch (token.m_nType) {
    case TYPE_NOTE:
        out.append(reinterpret_cast<const char16_t*>(token.m_strText.constData()),
                   static_cast<std::size_t>(token.m_strText.size()));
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
        out += u"[]";
        return;
    }
    // "[", the marker, the number in decimal, ":" and the text when there is one, "]".
    out += u'[';
    out += marker;
    // Negating in unsigned arithmetic keeps the lowest int32 defined: its magnitude 2147483648
    // doesn't fit the signed type.
    auto magnitude = static_cast<std::uint32_t>(token.m_nIndex);
    if (token.m_nIndex < 0) {
        out += u'-';
        magnitude = 0U - magnitude;
    }
    // Ten digits hold the largest 32-bit magnitude; the sign is already in out.
    char16_t digits[10];
    std::size_t nDigits = 0;
    // Runs at least once, so 0 is written as "0". Digits come out lowest first, hence the backward
    // copy below.
    do {
        digits[nDigits++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (nDigits > 0)
        out += digits[--nDigits];
    if (!token.m_strText.isEmpty()) {
        out += u':';
        out.append(reinterpret_cast<const char16_t*>(token.m_strText.constData()),
                   static_cast<std::size_t>(token.m_strText.size()));
    }
    out += u']';
}

QString ZelTokenText(const ZelToken& token) {
    if (token.m_nType == TYPE_NOTE)
        return token.m_strText; // shares the text
    std::u16string text;
    AppendZelTokenText(token, text);
    return QString::fromStdU16String(text);
}
