// Number reading shared by the token parser, the header reader and the event labels.
#include "model/NumberReading.h"

#include <limits>

std::int32_t ReadNumber(QStringView text) {
    qsizetype i = 0;
    const qsizetype n = text.size();
    while (i < n && text[i].isSpace())
        ++i;
    bool negative = false;
    if (i < n && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Accumulate as a magnitude and stop growing once past the 32-bit range, so that a
    // line of a million digits costs one walk and never overflows.
    constexpr std::int64_t kLimit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t value = 0;
    for (; i < n; ++i) {
        const int digit = text[i].digitValue();
        if (digit < 0 || text[i].category() != QChar::Number_DecimalDigit)
            break;
        if (value <= kLimit)
            value = value * 10 + digit;
    }
    if (negative)
        value = -value;
    if (value > std::numeric_limits<std::int32_t>::max())
        return std::numeric_limits<std::int32_t>::max();
    if (value < std::numeric_limits<std::int32_t>::min())
        return std::numeric_limits<std::int32_t>::min();
    return static_cast<std::int32_t>(value);
}
