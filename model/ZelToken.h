// ZelToken: one token as a value (a note cell or an event), as the gap model hands it out.
// Fillers have no identity there: a position is a track and an index, never a node.
#pragma once

#include "model/ZelObj.h"

#include <QString>
#include <cstdint>

struct ZelToken {
    std::uint8_t m_nType = TYPE_NULL;
    std::int32_t m_nIndex = 0;
    QString m_strText; // a note cell's one character, or an event's value text

    bool IsNote() const { return m_nType == TYPE_NOTE; }
    // A Null event that carries nothing: it cannot be told from a filler.
    bool IsPlainNull() const {
        return m_nType == TYPE_NULL && m_nIndex == 0 && m_strText.isEmpty();
    }
    bool operator==(const ZelToken&) const = default;
};
