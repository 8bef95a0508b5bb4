// String-table access for every layer.
#include "platform/StringTable.h"

#include "resources/StringTable.h"

#include <algorithm>

namespace {

// LoadString searches this borrowed array before the built-in table; the entries must outlive the
// scope object that installed them.
const StringOverride* g_overrides = nullptr;
std::size_t g_nOverrides = 0;

} // namespace

QString LoadString(unsigned nID) {
    if (g_nOverrides != 0) {
        const StringOverride* end = g_overrides + g_nOverrides;
        // With ids 10 and 30, asking for 20 lands on 30, so the id is compared again before use.
        const StringOverride* it = std::lower_bound(
            g_overrides, end, nID, [](const StringOverride& e, unsigned v) { return e.nID < v; });
        if (it != end && it->nID == nID)
            return QString::fromUtf16(it->text);
    }
    const std::u16string_view text = zelres::FindString(nID);
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

// An inner scope replaces the outer entries rather than adding to them.
ScopedStringOverrides::ScopedStringOverrides(const StringOverride* entries, std::size_t count)
    : m_previousEntries(g_overrides), m_nPreviousCount(g_nOverrides) {
    g_overrides = entries;
    g_nOverrides = count;
}

ScopedStringOverrides::~ScopedStringOverrides() {
    // Puts back the saved pair, so nested scopes must end in reverse order.
    g_overrides = m_previousEntries;
    g_nOverrides = m_nPreviousCount;
}
