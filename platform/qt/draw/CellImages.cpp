// The pictures of boxes kept per font, bounded in pixels.
#include "platform/qt/draw/CellImages.h"

#include <QHashFunctions>

namespace {

// A view shows a few hundred different boxes at most (events' values are free text); past this
// the pictures are forgotten and made again as they are drawn.
constexpr std::size_t kMaxBytes = std::size_t{8} << 20;

std::uint64_t g_nMade = 0;

} // namespace

std::size_t CCellKeyHash::operator()(const CCellKey& key) const noexcept {
    return qHashMulti(0, key.strText, key.nFormat, key.nWidth, key.nHeight, key.crFill, key.crText,
                      key.nScale, key.nHints, static_cast<int>(key.format));
}

const CCellImage* CCellImages::Find(const CCellKey& key) const {
    const auto it = m_cells.find(key);
    return it == m_cells.end() ? nullptr : &it->second;
}

const CCellImage& CCellImages::Add(const CCellKey& key, CCellImage cell) {
    const std::size_t nBytes = static_cast<std::size_t>(cell.image.sizeInBytes()) + 64;
    if (m_nBytes + nBytes > kMaxBytes) {
        m_cells.clear();
        m_nBytes = 0;
    }
    m_nBytes += nBytes;
    ++g_nMade;
    // A text of the caller may lie in storage it does not own (QString::fromRawData); the key
    // outlives the call.
    CCellKey owned = key;
    owned.strText = QString(key.strText.constData(), key.strText.size());
    return m_cells.insert_or_assign(std::move(owned), std::move(cell)).first->second;
}

std::uint64_t CCellImages::MadeCount() {
    return g_nMade;
}
