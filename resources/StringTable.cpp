// Lookup over the blocks of the string table.
#include "resources/StringTable.h"

#include <algorithm>
#include <array>

namespace zelres {

namespace {

// Answers lookups by binary search in each block in turn, so an id held by two blocks yields the
// entry from the earlier one.
const StringEntry* FindEntry(unsigned id) {
    const std::array<StringBlock, 3> blocks{CoreStrings(), VocabStrings(), ShellStrings()};
    for (const StringBlock& block : blocks) {
        const StringEntry* end = block.entries + block.count;
        const StringEntry* it = std::lower_bound(
            block.entries, end, id, [](const StringEntry& e, unsigned v) { return e.id < v; });
        // The search stops at the first id not below the one sought: among 10 and 20, 15 lands on
        // 20, hence the equality test.
        if (it != end && it->id == id)
            return it;
    }
    return nullptr;
}

} // namespace

std::u16string_view FindString(unsigned id) {
    const StringEntry* e = FindEntry(id);
    return e ? std::u16string_view(e->text) : std::u16string_view();
}

bool HasString(unsigned id) {
    return FindEntry(id) != nullptr;
}

} // namespace zelres
