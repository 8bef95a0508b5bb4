// Conversion between song file bytes (code page 932) and text.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

// Bytes of code page 932 to text. Bytes 0x00-0x7F map to U+0000-U+007F unchanged.
QString DecodeAnsi(QByteArrayView bytes);
// Text to code page 932; a character the code page cannot represent becomes "?".
QByteArray EncodeAnsi(QStringView text);
