// The event vocabulary lookups over the string table.
#include "vocab/Vocab.h"

#include "model/NumberReading.h"
#include "platform/StringTable.h"
#include "resources/ResourceIds.h"

namespace {

// Turns an event's kind, number and value text into the names, labels, list items and descriptions
// shown or spoken for it. Lookups go from kind and number to a string id, from the id to an entry
// text, and from there to its short name, long name or description. Id 0 stands for no entry and
// yields empty text, so callers chain these steps without checks and test only the final string.
// Labels, info lines and spoken text are built on that chain, with fallbacks where it comes back
// empty. The functions keep no state between calls.
constexpr std::int32_t kProgramEvent = 3;
// An inclusive limit, while kListedPrograms is a count: InstrumentName accepts 128, but the loop
// in ProgramListItems ends at 127.
constexpr std::int32_t kLastProgram = 128;
constexpr std::int32_t kListedPrograms = 128;

// The 0 returned for other kinds is also how IsEventKind tells them apart, so a kind's base must
// not be 0.
unsigned EntryBaseOf(std::uint8_t nType) {
    switch (nType) {
    case TYPE_KERNEL:
        return IDS_KERNEL_BASE;
    case TYPE_CONTROL:
        return IDS_CONTROL_BASE;
    case TYPE_SYSTEM:
        return IDS_SYSTEM_BASE;
    default:
        return 0;
    }
}

// The short-name prefix of the kind's unnamed entries ("Ker6/\n").
QString UnnamedPrefixOf(std::uint8_t nType) {
    switch (nType) {
    case TYPE_KERNEL:
        return QStringLiteral("Ker");
    case TYPE_CONTROL:
        return QStringLiteral("Ctrl");
    case TYPE_SYSTEM:
        return QStringLiteral("Sys");
    default:
        return {};
    }
}

bool IsEventKind(std::uint8_t nType) {
    return EntryBaseOf(nType) != 0;
}

} // namespace

unsigned EventEntryId(std::uint8_t nType, std::int32_t nIndex) {
    // The range test comes before the cast to unsigned; a number past the end of its kind would
    // otherwise land on an id outside the kind's block. Control 127 gets an id, Control 128 gets
    // 0.
    if (!IsEventKind(nType) || nIndex < 0 || nIndex > LastNumberOf(nType))
        return 0;
    return EntryBaseOf(nType) + static_cast<unsigned>(nIndex);
}

QString EntryText(unsigned nId) {
    return nId == 0 ? QString() : LoadString(nId);
}

QString ShortName(QStringView entry) {
    const qsizetype slash = entry.indexOf(u'/');
    return slash < 0 ? QString() : entry.left(slash).toString();
}

QString LongName(QStringView entry) {
    // Without a slash the long name would start at the beginning of the text.
    const qsizetype start = entry.indexOf(u'/') + 1;
    const qsizetype end = entry.indexOf(u'\n');
    // Covers two cases: no line feed (end is -1) and a first slash that lies after the line feed,
    // in the description. For "Sys1/Reset\nText" start is 5 and end is 10, which gives "Reset".
    if (end < start)
        return {};
    return entry.mid(start, end - start).toString();
}

QString Description(QStringView entry) {
    const qsizetype lf = entry.indexOf(u'\n');
    // Without a line feed lf is -1, so the whole text is returned.
    return entry.mid(lf + 1).toString();
}

QString InstrumentName(std::int32_t nProgram) {
    if (nProgram < 0 || nProgram > kLastProgram)
        return {};
    return LoadString(IDS_PROGRAM_BASE + static_cast<unsigned>(nProgram));
}

QString ListItem(std::int32_t nNumber, QStringView text) {
    // Pads but does not cut: 7 becomes "  7", and a number wider than three characters keeps its
    // full width.
    QString item = QString::number(nNumber).rightJustified(3, u' ');
    item += u':';
    item += text;
    return item;
}

QString KindName(std::uint8_t nType) {
    switch (nType) {
    case TYPE_NULL:
        return QStringLiteral("Null");
    case TYPE_KERNEL:
        return QStringLiteral("Kernel");
    case TYPE_CONTROL:
        return QStringLiteral("Control");
    case TYPE_SYSTEM:
        return QStringLiteral("System");
    default:
        return {};
    }
}

int LastNumberOf(std::uint8_t nType) {
    switch (nType) {
    case TYPE_KERNEL:
        return 63;
    case TYPE_CONTROL:
    case TYPE_SYSTEM:
        return 127;
    // With -1 the loop in NumberListItems does not run, and no index passes the range test in
    // EventEntryId.
    default:
        return -1;
    }
}

namespace {

// The label, its value text cut to its first nMaxValue characters (all when negative); a
// program's instrument is looked up in the whole value.
EventLabel LabelOf(std::uint8_t nType, std::int32_t nIndex, QStringView strValue,
                   qsizetype nMaxValue) {
    if (!IsEventKind(nType))
        return {};
    EventLabel label;
    const unsigned id = EventEntryId(nType, nIndex);
    label.strName =
        id != 0 ? ShortName(EntryText(id)) : UnnamedPrefixOf(nType) + QString::number(nIndex);
    if (nType == TYPE_KERNEL && nIndex == kProgramEvent) {
        // An instrument name is returned at its full length, since nMaxValue limits only the value
        // text. If the lookup gives nothing, the code below overwrites strValue with that text.
        label.strValue = InstrumentName(ReadNumber(strValue));
        if (!label.strValue.isEmpty())
            return label;
    }
    // With a limit of 4 and a high surrogate at index 3, the cut moves back to 3 characters. The
    // test for a limit above 0 keeps the index from becoming -1.
    if (nMaxValue >= 0 && strValue.size() > nMaxValue) {
        // A pair of surrogates stays whole.
        if (nMaxValue > 0 && strValue[nMaxValue - 1].isHighSurrogate())
            --nMaxValue;
        strValue = strValue.first(nMaxValue);
    }
    label.strValue = strValue.toString();
    return label;
}

} // namespace

EventLabel EventLabelOf(std::uint8_t nType, std::int32_t nIndex, QStringView strValue) {
    return LabelOf(nType, nIndex, strValue, -1);
}

EventLabel EventLabelOf(const CZelObj& obj) {
    return EventLabelOf(obj.m_nType, obj.m_nIndex, obj.m_strText);
}

QString EventBoxText(const CZelObj& obj, qsizetype nMaxValueChars) {
    // Without this return, a kind that has no label would give a lone line break instead of an
    // empty string.
    if (!IsEventKind(obj.m_nType))
        return {};
    const EventLabel label = LabelOf(obj.m_nType, obj.m_nIndex, obj.m_strText, nMaxValueChars);
    return label.strName + QStringLiteral("\r\n") + label.strValue;
}

QStringList NumberListItems(std::uint8_t nType) {
    QStringList items;
    const int last = LastNumberOf(nType);
    for (int n = 0; n <= last; ++n)
        items << ListItem(n, LongName(EntryText(EventEntryId(nType, n))));
    return items;
}

QStringList ProgramListItems() {
    QStringList items;
    for (int n = 0; n < kListedPrograms; ++n)
        items << ListItem(n, InstrumentName(n));
    return items;
}

QString EventDescription(std::uint8_t nType, std::int32_t nIndex) {
    return Description(EntryText(EventEntryId(nType, nIndex)));
}

namespace {

// The long name of an event's entry, or the box's name where the entry has none.
QString NameOf(const CZelObj& obj) {
    const QString strLong = LongName(EntryText(EventEntryId(obj.m_nType, obj.m_nIndex)));
    return strLong.isEmpty() ? EventLabelOf(obj).strName : strLong;
}

// The value text, and the instrument a program's value names.
QString ValueOf(const CZelObj& obj) {
    // The label's value differs from the event's text only when a program's instrument was found;
    // then both are shown, as in "0 (Acoustic Grand Piano)".
    const QString strShown = EventLabelOf(obj).strValue;
    if (strShown.isEmpty() || strShown == obj.m_strText)
        return obj.m_strText;
    return obj.m_strText + QStringLiteral(" (") + strShown + QLatin1Char(')');
}

} // namespace

QStringList EventInfoLines(const CZelObj& obj) {
    if (obj.IsNote())
        return {};
    QStringList lines{obj.FormatToken()};
    if (obj.m_nType != TYPE_NULL) {
        const EventLabel label = EventLabelOf(obj);
        const QString strLong = LongName(EntryText(EventEntryId(obj.m_nType, obj.m_nIndex)));
        // The long name is added only when it says something new, so equal names are not shown
        // twice.
        lines << (strLong.isEmpty() || strLong == label.strName
                      ? label.strName
                      : label.strName + QStringLiteral(" / ") + strLong);
    }
    lines << KindName(obj.m_nType) + QLatin1Char(' ') + QString::number(obj.m_nIndex);
    if (!obj.m_strText.isEmpty())
        lines << QStringLiteral("イベントの値: ") + ValueOf(obj);
    if (const QString strDescription = EventDescription(obj.m_nType, obj.m_nIndex);
        !strDescription.isEmpty() && obj.m_nType != TYPE_NULL)
        lines << QStringLiteral("説明: ") + strDescription;
    return lines;
}

QString EventInfoLine(const CZelObj& obj) {
    return EventInfoLines(obj).join(QStringLiteral("  "));
}

QString SpokenToken(const CZelObj& obj) {
    if (obj.IsNote())
        return obj.m_strText;
    QStringList parts{obj.FormatToken()};
    if (obj.m_nType != TYPE_NULL)
        parts << NameOf(obj);
    // A program is spoken by its instrument alone, without the number, which the token text
    // already carries. The fallback serves a Null event, whose label is empty even when it has
    // text.
    if (const QString strValue = EventLabelOf(obj).strValue; !strValue.isEmpty())
        parts << strValue;
    else if (!obj.m_strText.isEmpty())
        parts << obj.m_strText;
    return parts.join(QLatin1Char(' '));
}
