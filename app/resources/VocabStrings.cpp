// The event vocabulary: instrument names (1000-1128) and the Control (2000-2127), Kernel
// (3000-3063) and System (4000-4127) entries.
#include "app/resources/StringTable.h"

namespace zelres {

StringBlock VocabStrings() { return {nullptr, 0}; }

} // namespace zelres
