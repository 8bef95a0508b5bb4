// A song file's bytes in two halves: the token texts copied in steps (the song's thread), the
// lines encoded and joined as the writer joins them (any thread).
#include "format/SongSnapshot.h"

#include "format/CodePage.h"
#include "format/ZelWriter.h"

#include <QBuffer>
#include <algorithm>
#include <cstdint>

CSongSnapshot::CSongSnapshot(const CZelHeader& header) {
    QBuffer buffer(&m_header);
    buffer.open(QIODevice::WriteOnly);
    CArchive ar(&buffer, CArchive::store);
    WriteHeader(header, ar);
}

bool CSongSnapshot::Step(const CZelCode& code, std::size_t nTokens) {
    std::size_t nLeft = nTokens == 0 ? SIZE_MAX : nTokens;
    while (m_nTrack < TRACK_COUNT) {
        // A step resumes at an index, which stays meaningful even if a change went unnoticed.
        const std::size_t nCount = code.TrackLength(m_nTrack);
        const std::size_t nFrom = std::min(m_nNext, nCount);
        if (nFrom < nCount) {
            if (nLeft == 0)
                break;
            std::u16string& text = m_tracks[static_cast<std::size_t>(m_nTrack)];
            // Room for the usual mix of notes, fillers and events at once: growing on the way
            // would copy the text, while room reserved and not written costs nothing.
            if (nFrom == 0)
                text.reserve(nCount * 3);
            const std::size_t nTo = nFrom + std::min(nLeft, nCount - nFrom);
            code.AppendText(m_nTrack, nFrom, nTo - nFrom, text);
            m_nTokens += nTo - nFrom;
            nLeft -= nTo - nFrom;
            m_nNext = nTo;
        }
        if (m_nNext >= nCount) {
            ++m_nTrack;
            m_nNext = 0;
        }
    }
    return IsComplete();
}

QByteArray CSongSnapshot::Bytes() const {
    std::size_t nSize = static_cast<std::size_t>(m_header.size()) + 16;
    for (const std::u16string& text : m_tracks)
        nSize += text.size() * 2 + 8;
    QByteArray bytes;
    bytes.reserve(static_cast<qsizetype>(nSize));
    bytes += m_header;
    bytes += "[Code]\r\n";
    QByteArray line;
    for (int t = 0; t < TRACK_COUNT; ++t) {
        const std::u16string& text = m_tracks[static_cast<std::size_t>(t)];
        bytes += QByteArray::number(t);
        bytes += '=';
        EncodeAnsiInto(QStringView(text.data(), static_cast<qsizetype>(text.size())), line);
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}
