// LoadString: the text of a string-table entry; "" for an id without an entry.
#pragma once

#include <QString>
#include <cstddef>

QString LoadString(unsigned nID);

// A program that speaks to its users in another language than the editor (zeltool, a tool
// for scripts, stays English) puts its own texts in front of the table while one of these
// lives: LoadString then gives them for the ids they name. The entries must be sorted by id.
struct StringOverride {
    unsigned nID;
    const char16_t* text;
};
class ScopedStringOverrides {
public:
    ScopedStringOverrides(const StringOverride* entries, std::size_t count);
    ~ScopedStringOverrides();
    ScopedStringOverrides(const ScopedStringOverrides&) = delete;
    ScopedStringOverrides& operator=(const ScopedStringOverrides&) = delete;

private:
    const StringOverride* m_previousEntries;
    std::size_t m_nPreviousCount;
};
