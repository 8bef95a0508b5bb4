// String-table access for every layer.
#include "platform/StringTable.h"

#include "resources/StringTable.h"

// Copies the entry's UTF-16 units into a QString by length, so no terminator is needed.
QString LoadString(unsigned nID) {
    const std::u16string_view text = zelres::FindString(nID);
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}
