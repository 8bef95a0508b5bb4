// zeltool's own English texts for the editor's file messages: the editor speaks Japanese, a
// tool for scripts and logs speaks English.
#pragma once

#include "platform/StringTable.h"

// While one lives, the file errors and the open and save failures that zeltool prints come
// in English.
class ScopedEnglishTexts {
public:
    ScopedEnglishTexts();

private:
    ScopedStringOverrides m_overrides;
};
