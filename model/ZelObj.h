// CZelObj: one token (a note cell or an event) as a value, and its text forms. A song does not
// keep a CZelObj per token (see CGapSong): it hands them out by track and index.
#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <cstdint>
#include <string>

// Token types. Values are stored in songs' memory only; files carry the bracket forms.
inline constexpr std::uint8_t TYPE_NULL = 0;
inline constexpr std::uint8_t TYPE_KERNEL = 1;
inline constexpr std::uint8_t TYPE_CONTROL = 2;
inline constexpr std::uint8_t TYPE_SYSTEM = 3;
inline constexpr std::uint8_t TYPE_NOTE = 0xF0;

class CZelObj {
public:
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
    // A Null event that carries nothing: it cannot be told from a filler.
    bool IsPlainNull() const {
        return m_nType == TYPE_NULL && m_nIndex == 0 && m_strText.isEmpty();
    }
    bool operator==(const CZelObj&) const = default;

    std::uint8_t m_nType = TYPE_NULL;
    std::int32_t m_nIndex = 0;
    QString m_strText; // a note cell's one character, or an event's value text
};

// Appends the text of a token of these values to out (what CZelObj::AppendTokenTo gives).
void AppendTokenText(std::uint8_t nType, std::int32_t nIndex, const QString& strText,
                     std::u16string& out);
// The token of one token text: a single character other than "[" is a note cell.
CZelObj MakeZelObj(QStringView strToken);
