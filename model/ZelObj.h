// CZelObj: one token of a track (a note cell or an event), and its text forms.
#pragma once

#include <QString>
#include <cstdint>

// Token types. Values are stored in songs' memory only; files carry the bracket forms.
inline constexpr std::uint8_t TYPE_NULL = 0;
inline constexpr std::uint8_t TYPE_KERNEL = 1;
inline constexpr std::uint8_t TYPE_CONTROL = 2;
inline constexpr std::uint8_t TYPE_SYSTEM = 3;
inline constexpr std::uint8_t TYPE_NOTE = 0xF0;

class CZelTrack;

class CZelObj {
public:
    CZelObj() = default;
    CZelObj(const CZelObj&) = delete;
    CZelObj& operator=(const CZelObj&) = delete;
    ~CZelObj() = default;

    void Set(std::uint8_t nType, std::int32_t nIndex, const QString& strText);
    // Sets the fields from the text of one token; fields the text does not mention keep
    // their values.
    void ParseToken(QStringView strToken);
    QString FormatToken() const;

    bool IsNote() const { return m_nType == TYPE_NOTE; }
    bool IsEvent() const { return m_nType != TYPE_NOTE; }

    std::uint8_t m_nType = TYPE_NULL;
    std::int32_t m_nIndex = 0;
    QString m_strText;

private:
    // The track list is intrusive: a token is its own list node, so a position is the
    // token itself and stays valid while other tokens come and go.
    friend class CZelTrack;
    CZelObj* m_pPrev = nullptr;
    CZelObj* m_pNext = nullptr;
};

// A position in one track list: a token of that list, or null for the end of the track.
using POSITION = CZelObj*;
