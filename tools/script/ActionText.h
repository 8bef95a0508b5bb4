// The escapes of the texts that zeltool edit's actions carry (clipboard:TEXT, a dialog answer's
// field): one reader for all of them, each caller naming the escapes it knows.
#pragma once

#include <QString>
#include <QStringView>
#include <optional>
#include <span>

// "\<letter>" stands for value.
struct CTextEscape {
    char16_t m_chLetter;
    char16_t m_chValue;
};

// clipboard:TEXT: line feed, carriage return, tab and the backslash.
inline constexpr CTextEscape CLIPBOARD_ESCAPES[] = {
    {u'n', u'\n'}, {u'r', u'\r'}, {u't', u'\t'}, {u'\\', u'\\'}};

// The text with each escape replaced by its character. Nothing, with the reason in *pError,
// for a backslash at the very end or one before a letter that escapes does not list; then
// *pUnknown (when given) holds that letter, or is null for the lone backslash.
std::optional<QString> UnescapeText(QStringView text, std::span<const CTextEscape> escapes,
                                    QString* pError, QChar* pUnknown = nullptr);
