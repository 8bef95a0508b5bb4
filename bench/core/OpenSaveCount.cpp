// The instructions opening and saving a song cost, set against decoding its bytes with iconv:
// a measure that holds on a shared machine (valgrind counts instructions, not time). Run under
// callgrind by bench/core/measure-instructions.sh; each mode runs its work in a function of its
// own, which callgrind collects alone (--toggle-collect).
#include "format/ZelReader.h"
#include "format/ZelWriter.h"
#include "model/ZelCode.h"
#include "model/ZelHeader.h"

#include <QByteArray>
#include <QFile>
#include <cstdio>
#include <cstring>
#include <iconv.h>
#include <vector>

extern "C" {

// Opening as the editor opens a song (read, then align), then saving it into memory.
__attribute__((noinline)) std::size_t ZelOpenAndSave(const QByteArray& bytes) {
    CZelHeader header;
    CZelCode code;
    LoadSongBytes(bytes, header, code);
    code.AlignAll();
    return static_cast<std::size_t>(SongBytes(header, code).size());
}

// Decoding the same bytes from code page 932 into UTF-16, as iconv does it.
__attribute__((noinline)) std::size_t ZelIconvDecode(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-16LE", "CP932");
    if (cd == reinterpret_cast<iconv_t>(-1))
        return 0;
    std::vector<char> out(static_cast<std::size_t>(bytes.size()) * 2 + 16);
    char* in = const_cast<char*>(bytes.constData());
    std::size_t nIn = static_cast<std::size_t>(bytes.size());
    char* pOut = out.data();
    std::size_t nOut = out.size();
    iconv(cd, &in, &nIn, &pOut, &nOut);
    iconv_close(cd);
    return out.size() - nOut;
}
}

int main(int argc, char** argv) {
    if (argc != 3 || (std::strcmp(argv[1], "song") != 0 && std::strcmp(argv[1], "iconv") != 0)) {
        std::fprintf(stderr, "usage: zel_bench_opensave song|iconv FILE\n");
        return 2;
    }
    QFile file(QString::fromLocal8Bit(argv[2]));
    if (!file.open(QIODevice::ReadOnly))
        return 1;
    const QByteArray bytes = file.readAll();
    const std::size_t n =
        std::strcmp(argv[1], "song") == 0 ? ZelOpenAndSave(bytes) : ZelIconvDecode(bytes);
    std::printf("%zu\n", n);
    return n > 0 ? 0 : 1;
}
