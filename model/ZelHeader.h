// CZelHeader: the song information and the sound-test settings kept with a song.
#pragma once

#include <QString>
#include <cstdint>

class CZelHeader {
public:
    QString m_strBuilder;
    QString m_strTitle;
    QString m_strComment; // lines joined by CR LF
    QString m_strDevice;
    std::int32_t m_nTimeBase = 480;
    // The sound-test settings are read and written back; nothing edits them.
    std::int32_t m_nTrack = 0;
    std::int32_t m_nOctave = 3;
    bool m_bRhythm = false;
    std::int32_t m_nProgram = 0;

    bool operator==(const CZelHeader&) const = default;
};
