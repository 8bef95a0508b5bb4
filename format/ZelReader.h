// The song file reader: bytes of a song file into a header and 19 tracks.
#pragma once

#include "model/ZelCode.h"
#include "model/ZelHeader.h"
#include "platform/Archive.h"

#include <QString>
#include <QStringView>
#include <vector>

// Something of the file that the song does not hold as the file has it.
struct CReadLoss {
    enum Kind {
        NUL_CUT,      // a NUL byte ended the text: what followed it was not read
        UNDECODABLE,  // bytes that are no code page 932 read as U+FFFD (saved as "?")
        LF_LINE_ENDS, // the text holds no CR LF and was read with LF as its line end
        CR_LINE_ENDS  // the text holds neither CR LF nor LF and was read with CR as line end
    };
    Kind m_kind;
    int m_nLine; // the line of the file, 1 for the first
    // Whether saving over the file gives up part of it; line ends only change their form.
    bool LosesText() const { return m_kind == NUL_CUT || m_kind == UNDECODABLE; }
    bool operator==(const CReadLoss&) const = default;
};
// In the order of the lines, each line once for each kind.
using CReadLosses = std::vector<CReadLoss>;

// Clears the body, then reads the whole stream (its text ends at the first NUL byte). On a
// wrong magic shows "予期しないファイル形式です。" (with the archive's file name as the box's
// informative text) and returns false (rejected): the body stays
// empty, the header untouched, the cursor at the end of its track. Otherwise fills both and
// returns true; the cursor stays at the end of its track (the document places it). Stream
// errors propagate. A text
// that holds no CR LF is read with LF as its line end when it holds one, else with CR, as
// though each were a CR LF (tools that are not ours write such files). When pLosses is given
// it receives what an accepted file lost on the way (else it is emptied): the text after a
// NUL byte (unless only NUL bytes follow), the header texts and track lines that hold bytes
// the code page cannot decode, and the line ends that Save will write as CR LF (on line 1).
// progress hears of the reading of the file, then of the filling of the tracks.
bool LoadSong(CArchive& ar, CZelHeader& header, CZelCode& code, CReadLosses* pLosses = nullptr,
              const CProgressRange& progress = {});
// The same on bytes already in memory (the text ends at the first NUL byte).
bool LoadSongBytes(QByteArrayView bytes, CZelHeader& header, CZelCode& code,
                   CReadLosses* pLosses = nullptr);

// Sets all nine fields; a missing key gives "", 0 or false.
void ReadHeader(QStringView text, CZelHeader& header);
// Appends each track's line to its track; the cursor stays where it is.
void ReadBody(QStringView text, CZelCode& code);
// The value of a key that stands at the start of the text or right after a CR LF: the text
// after it up to the terminator; empty when the key or the terminator is missing.
QString ExtractValue(QStringView text, QStringView key, QStringView terminator);
