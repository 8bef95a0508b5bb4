// The one way a text becomes a number in songs: leading white space, a sign, decimal digits.
#pragma once

#include <QStringView>
#include <cstdint>

// Skips leading white space, takes an optional ASCII sign and the decimal digits (any
// script's) up to the first other character; 0 without digits; clamped to 32 bits.
std::int32_t ReadNumber(QStringView text);
