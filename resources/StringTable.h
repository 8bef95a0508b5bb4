// The compiled-in string table: every user-visible text, keyed by number. Saved files depend
// on the header templates (IDS_FMT_PROGRAM, IDS_FMT_FILEDATA, IDS_FMT_SOUNDTEST, IDS_VERSION)
// and the note alphabet (IDS_NOTE_ALPHABET): an edit there changes every song written.
#pragma once

#include <cstddef>
#include <string_view>

namespace zelres {

struct StringEntry {
    unsigned id;
    const char16_t* text;
};

// The entry for an id, or an empty view when the table has none.
std::u16string_view FindString(unsigned id);
bool HasString(unsigned id);

// The parts of the table, each sorted by id; FindString searches them all.
struct StringBlock {
    const StringEntry* entries;
    std::size_t count;
};
StringBlock CoreStrings();
StringBlock VocabStrings();
StringBlock ShellStrings();

} // namespace zelres
