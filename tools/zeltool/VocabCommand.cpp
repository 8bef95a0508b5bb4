// zeltool vocab: every vocabulary entry, one tab-separated line each.
#include "tools/zeltool/Commands.h"
#include "tools/zeltool/SongFile.h"

#include "vocab/Vocab.h"

int RunVocab(const QStringList& args) {
    if (!args.isEmpty()) {
        Err(QStringLiteral("usage: zeltool vocab\n"));
        return 2;
    }
    QString text;
    const struct {
        std::uint8_t type;
        const char16_t* kind;
    } kinds[] = {{TYPE_KERNEL, u"kernel"}, {TYPE_CONTROL, u"control"}, {TYPE_SYSTEM, u"system"}};
    for (const auto& k : kinds) {
        for (int n = 0; n <= LastNumberOf(k.type); ++n) {
            const QString entry = EntryText(EventEntryId(k.type, n));
            // Descriptions hold no tabs or line feeds, so one line per entry stays parseable.
            text += QStringLiteral("%1\t%2\t%3\t%4\t%5\n")
                        .arg(QString::fromUtf16(k.kind))
                        .arg(n)
                        .arg(ShortName(entry), LongName(entry), Description(entry));
        }
    }
    for (int n = 0; n <= 128; ++n)
        text += QStringLiteral("program\t%1\t%2\n").arg(n).arg(InstrumentName(n));
    Out(text);
    return 0;
}
