// Fuzz target: any bytes opened as a song file (read, aligned, cursor reset, as the document
// does), saved into memory and opened again. The second opening must give the first song
// back, as far as the code page can carry its texts, and saving it again the same bytes.
// The reader, which looks for its keys in the bytes, must also agree with ReadHeader and
// ReadBody on the decoded text. What the reader reports lost stands on lines of the file, and
// a saved song reads back whole.
#include "fuzz/FuzzSong.h"

#include "format/CodePage.h"
#include "format/ZelReader.h"
#include "format/ZelWriter.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

using namespace Qt::StringLiterals;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const QByteArrayView bytes(data, static_cast<qsizetype>(size));
    {
        FuzzSong read;
        read.code.KeepLinesAsRead();
        CReadLosses losses;
        const bool bAccepted = LoadSongBytes(bytes, read.header, read.code, &losses);
        // A text without CR LF counts its lines by LF, else by CR.
        const int nLines = static_cast<int>(std::max(bytes.count('\n'), bytes.count('\r'))) + 1;
        for (std::size_t i = 0; i < losses.size(); ++i) {
            FuzzCheck(losses[i].m_nLine >= 1 && losses[i].m_nLine <= nLines,
                      "a loss is reported on a line the file does not have");
            FuzzCheck(i == 0 || losses[i - 1].m_nLine <= losses[i].m_nLine,
                      "losses are not in the order of their lines");
        }
        const qsizetype nul = bytes.indexOf('\0');
        QString text = DecodeAnsi(nul < 0 ? bytes : bytes.first(nul));
        // ReadHeader and ReadBody take CR LF alone: a text without one gets it in place of its
        // lone LF, else its lone CR, as the reader reads such a text.
        if (!text.contains(u"\r\n"))
            text.replace(text.contains(u'\n') ? u"\n"_s : u"\r"_s, u"\r\n"_s);
        FuzzCheck(bAccepted == text.startsWith(u"TZEL;"), "the magic is judged differently");
        if (bAccepted) {
            FuzzSong fromText;
            fromText.code.KeepLinesAsRead();
            ReadHeader(text, fromText.header);
            ReadBody(text, fromText.code);
            FuzzCheck(read.header == fromText.header, "bytes and text read different headers");
            for (int t = 0; t < TRACK_COUNT; ++t)
                FuzzCheck(read.code.TokensAsRead(t) == fromText.code.TokensAsRead(t),
                          "bytes and text read different tracks");
            read.code.AlignAll();
            fromText.code.AlignAll();
            FuzzCheck(Snapshot(read) == Snapshot(fromText),
                      "bytes and text align to different songs");
        }
    }
    FuzzSong first;
    if (!OpenLikeDocument(bytes, first)) {
        FuzzCheck(AllTracksEmpty(first.code), "a rejected file left tokens");
        FuzzCheck(first.header == CZelHeader{}, "a rejected file changed the header");
        FuzzCheck(first.code.m_Cursor == TrackPos{}, "a rejected file moved the cursor");
        return 0;
    }
    CheckAligned(first.code);
    FuzzCheck(first.code.m_Cursor == TrackPos{0, 0},
              "the cursor is not on the first token of track 0");

    const QByteArray saved = SongBytes(first.header, first.code);
    FuzzSong second;
    FuzzCheck(OpenLikeDocument(saved, second), "a saved song was rejected");
    FuzzCheck(Snapshot(second) == ThroughCodePage(Snapshot(first)),
              "the saved song reads back differently");
    FuzzCheck(SongBytes(second.header, second.code) == saved,
              "saving the song read back gives other bytes");
    FuzzSong third;
    CReadLosses losses;
    LoadSongBytes(saved, third.header, third.code, &losses);
    FuzzCheck(losses.empty(), "a saved song reads back with losses");
    return 0;
}
