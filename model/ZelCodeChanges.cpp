// Where the song body changed since it was last asked: each track's first changed token, as
// the grid column it starts at, for the views' repaint.
#include "model/ZelCode.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

std::array<std::int64_t, TRACK_COUNT> CZelCode::TakeChangedFrom() {
    std::array<std::int64_t, TRACK_COUNT> from;
    from.fill(CSongChange::UNCHANGED);
    for (int t = 0; t < TRACK_COUNT; ++t) {
        CZelTrack& track = Track(t);
        const std::size_t nTouched = track.TakeTouchedFrom();
        if (nTouched == CZelTrack::NO_CHANGE)
            continue;
        // The tokens before the first changed one are the ones that stood there: the column
        // they end at is where the row may first differ. Every edit of a track, its
        // realignment, undo and redo come through the track, which marks the place.
        const CZelTrack::Kinds& kinds = track.GetSummary().kinds;
        const std::size_t n = std::min(nTouched, kinds.size());
        // The event bits summed in blocks, which the compiler vectorises: at the end of a long
        // track this is a pass over tens of thousands of kinds per key.
        static_assert(CZelType::KIND_EVENT == 1);
        std::size_t nEvents = 0;
        constexpr std::size_t kBlock = 256;
        std::size_t i = 0;
        for (; i + kBlock <= n; i += kBlock) {
            unsigned nBlock = 0;
            for (std::size_t j = i; j < i + kBlock; ++j)
                nBlock += static_cast<unsigned>(kinds[j]) & CZelType::KIND_EVENT;
            nEvents += nBlock;
        }
        for (; i < n; ++i)
            nEvents += CZelTrack::EventOf(kinds[i]);
        from[static_cast<std::size_t>(t)] = static_cast<std::int64_t>(n - nEvents) +
                                            static_cast<std::int64_t>(nEvents) * m_nEventCols;
    }
    return from;
}
