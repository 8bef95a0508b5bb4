// CZelObj: one token of a track (a note cell or an event), and its text forms.
#pragma once

#include <QString>
#include <cstddef>
#include <cstdint>
#include <string>

// Token types. Values are stored in songs' memory only; files carry the bracket forms.
inline constexpr std::uint8_t TYPE_NULL = 0;
inline constexpr std::uint8_t TYPE_KERNEL = 1;
inline constexpr std::uint8_t TYPE_CONTROL = 2;
inline constexpr std::uint8_t TYPE_SYSTEM = 3;
inline constexpr std::uint8_t TYPE_NOTE = 0xF0;

class CZelTrack;

// The type field of a token. It reads and assigns like the byte it holds; what it adds is
// bookkeeping: the tracks keep a summary of their tokens' kinds (note, Null event, other
// event; see CZelTrack::GetSummary), so a change of kind in a token that stands in a track
// is counted, and summaries made before the change are rebuilt before they are used again.
class CZelType {
public:
    constexpr CZelType(std::uint8_t nType = TYPE_NULL) : m_nValue(nType) {}
    // A copy takes the value only; it stands in no track.
    constexpr CZelType(const CZelType& other) : m_nValue(other.m_nValue) {}
    CZelType& operator=(const CZelType& other) { return *this = other.m_nValue; }
    CZelType& operator=(std::uint8_t nType) {
        if (m_bInTrack && KindOf(nType) != KindOf(m_nValue))
            CountKindChange();
        m_nValue = nType;
        return *this;
    }
    constexpr operator std::uint8_t() const { return m_nValue; }

    // The kind bits of a type, as the track summaries hold them.
    static constexpr std::uint8_t KIND_EVENT = 1;    // not a note
    static constexpr std::uint8_t KIND_NON_NULL = 2; // not a Null event
    static constexpr std::uint8_t KindOf(std::uint8_t nType) {
        return static_cast<std::uint8_t>((nType != TYPE_NOTE ? KIND_EVENT : 0) |
                                         (nType != TYPE_NULL ? KIND_NON_NULL : 0));
    }
    // Counts the kind changes of tokens standing in tracks, in every song.
    static std::uint64_t KindChanges();

private:
    friend class CZelTrack;
    static void CountKindChange();
    std::uint8_t m_nValue;
    bool m_bInTrack = false; // set by the track that holds the token
};

class CZelObj {
public:
    CZelObj() = default;
    CZelObj(const CZelObj&) = delete;
    // Tokens live in the token pool (TokenPool.h).
    static void* operator new(std::size_t nBytes);
    static void operator delete(void* p, std::size_t nBytes) noexcept;
    CZelObj& operator=(const CZelObj&) = delete;
    ~CZelObj() = default;

    void Set(std::uint8_t nType, std::int32_t nIndex, const QString& strText);
    // Sets the fields from the text of one token; fields the text does not mention keep
    // their values.
    void ParseToken(QStringView strToken);
    QString FormatToken() const;
    // Appends the text FormatToken gives to out, without a string of its own (the writer
    // builds lines of hundreds of thousands of tokens).
    void AppendTokenTo(std::u16string& out) const;

    bool IsNote() const { return m_nType == TYPE_NOTE; }
    bool IsEvent() const { return m_nType != TYPE_NOTE; }

    CZelType m_nType = TYPE_NULL;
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
