// Conversion between a token and its text: "c", "[]", "[%8]", "[$7:100]", "[#0:a:b]".
#include "model/ZelObj.h"

#include "model/NumberReading.h"
#include "model/TokenPool.h"

#include <atomic>

namespace {

std::atomic<std::uint64_t> g_nKindChanges{0};

} // namespace

std::uint64_t CZelType::KindChanges() {
    return g_nKindChanges.load(std::memory_order_relaxed);
}

void* CZelObj::operator new(std::size_t nBytes) {
    return nBytes == sizeof(CZelObj) ? AllocateToken() : ::operator new(nBytes);
}

void CZelObj::operator delete(void* p, std::size_t nBytes) noexcept {
    if (nBytes == sizeof(CZelObj))
        FreeToken(p);
    else
        ::operator delete(p);
}

void CZelType::CountKindChange() {
    g_nKindChanges.fetch_add(1, std::memory_order_relaxed);
}

void CZelObj::Set(std::uint8_t nType, std::int32_t nIndex, const QString& strText) {
    m_nType = nType;
    m_nIndex = nIndex;
    m_strText = strText;
}

void CZelObj::ParseToken(QStringView strToken) {
    if (strToken.isEmpty())
        return;
    if (strToken.front() != u'[') {
        m_nType = TYPE_NOTE;
        m_strText = strToken.toString();
        return;
    }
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
    const qsizetype colon = strToken.indexOf(u':');
    if (colon >= 0) {
        // The value runs up to, not including, the token's last character (its "]").
        const qsizetype end = strToken.size() - 1;
        m_strText =
            colon + 1 < end ? strToken.mid(colon + 1, end - colon - 1).toString() : QString();
    }
}

QString CZelObj::FormatToken() const {
    QChar marker;
    switch (m_nType) {
    case TYPE_NOTE:
        return m_strText;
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
        return QStringLiteral("[]");
    }
    QString text;
    text.reserve(16 + m_strText.size());
    text += u'[';
    text += marker;
    text += QString::number(m_nIndex);
    if (!m_strText.isEmpty()) {
        text += u':';
        text += m_strText;
    }
    text += u']';
    return text;
}
