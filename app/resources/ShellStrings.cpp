// Strings of the application shell: command prompts, indicators, registration reports.
#include "app/resources/StringTable.h"

namespace zelres {

StringBlock ShellStrings() { return {nullptr, 0}; }

} // namespace zelres
