// The vocabulary lookups: splitting entries, list items, event labels, entry ids.
#include "vocab/Vocab.h"

#include <QString>

#include <gtest/gtest.h>
#include <limits>
#include <ostream>

// Readable failures: QString as UTF-8.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Reads up to the terminating null, so the literals in the tables below cannot hold U+0000
// themselves.
QString U(const char16_t* text) {
    return QString::fromUtf16(text);
}

struct SplitCase {
    const char16_t* entry;
    const char16_t* shortName;
    const char16_t* longName;
    const char16_t* description;
};

class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// The three functions are checked separately against one entry. In "a/b/c\nd/e\nf" the short name
// ends at the slash at index 1, the long name runs from index 2 to the line feed at index 5, and
// the description takes everything from index 6.
TEST_P(SplitTest, SplitsAtFirstSlashAndFirstLineFeed) {
    const SplitCase& c = GetParam();
    EXPECT_EQ(ShortName(U(c.entry)), U(c.shortName));
    EXPECT_EQ(LongName(U(c.entry)), U(c.longName));
    EXPECT_EQ(Description(U(c.entry)), U(c.description));
}

// The rows cover each separator missing, both in the unusual order, and both present with nothing
// around them. A piece that is not there is expected as empty text, not as an error.
INSTANTIATE_TEST_SUITE_P(
    Entries, SplitTest,
    ::testing::Values(
        SplitCase{u"Ctrl3/\n", u"Ctrl3", u"", u""},
        SplitCase{u"Page=>/PageBegin\nページの開始", u"Page=>", u"PageBegin", u"ページの開始"},
        SplitCase{u"<=Page/PageEnd\nページの終端", u"<=Page", u"PageEnd", u"ページの終端"},
        // Later slashes and line feeds are ordinary text.
        SplitCase{u"a/b/c\nd/e\nf", u"a", u"b/c", u"d/e\nf"},
        // A line feed before the slash: no long name.
        SplitCase{u"x\ny/z", u"x\ny", u"", u"y/z"},
        // No slash: the long name runs from the beginning to the line feed.
        SplitCase{u"long\ndesc", u"", u"long", u"desc"},
        // No line feed: no long name, and the description is the whole text.
        SplitCase{u"abc/def", u"abc", u"", u"abc/def"},
        SplitCase{u"Drum Set", u"", u"", u"Drum Set"}, SplitCase{u"/\n", u"", u"", u""},
        SplitCase{u"", u"", u"", u""}));

struct ListItemCase {
    std::int32_t number;
    const char16_t* text;
    const char16_t* item;
};

class ListItemTest : public ::testing::TestWithParam<ListItemCase> {};

// Three is a minimum width, not a limit. The sign uses one of the columns, so -1 gets a single
// space, while 1000 widens the item rather than losing a digit.
TEST_P(ListItemTest, RightAlignsNumberInThree) {
    EXPECT_EQ(ListItem(GetParam().number, U(GetParam().text)), U(GetParam().item));
}

INSTANTIATE_TEST_SUITE_P(Items, ListItemTest,
                         ::testing::Values(ListItemCase{7, u"Volume MSB", u"  7:Volume MSB"},
                                           ListItemCase{3, u"", u"  3:"},
                                           ListItemCase{42, u"x", u" 42:x"},
                                           ListItemCase{127, u"PoliphonicOn", u"127:PoliphonicOn"},
                                           ListItemCase{1000, u"a", u"1000:a"},
                                           ListItemCase{-1, u"", u" -1:"}));

// The number serves twice: it is the row looked up in the list and the number expected at the
// start of that row's text.
struct ListedCase {
    std::uint8_t type;
    int number;
    const char16_t* item;
};

class NumberListTest : public ::testing::TestWithParam<ListedCase> {};

// The size is asserted, not just expected, because a failed assertion leaves the test before at()
// can reach a row that does not exist. The last number counts from 0, so a kind ending at 127 must
// give 128 rows.
TEST_P(NumberListTest, ShowsLongNames) {
    const QStringList items = NumberListItems(GetParam().type);
    ASSERT_EQ(items.size(), LastNumberOf(GetParam().type) + 1);
    EXPECT_EQ(items.at(GetParam().number), U(GetParam().item));
}

// Numbers without a long name still need their row, as in "  3:" and "127:". If such rows were
// dropped, every later row would move up and no longer stand at its own number. The two
// BalanceControl names contain the wide space U+3000, which an ordinary space does not match.
INSTANTIATE_TEST_SUITE_P(
    Lists, NumberListTest,
    ::testing::Values(
        ListedCase{TYPE_CONTROL, 3, u"  3:"}, ListedCase{TYPE_CONTROL, 7, u"  7:Volume MSB"},
        ListedCase{TYPE_CONTROL, 8, u"  8:BalanceControl\u3000MSB"},
        ListedCase{TYPE_CONTROL, 40, u" 40:BalanceControl\u3000LSB"},
        ListedCase{TYPE_CONTROL, 127, u"127:PoliphonicOn"},
        ListedCase{TYPE_SYSTEM, 0, u"  0:GM System On"}, ListedCase{TYPE_SYSTEM, 127, u"127:"},
        ListedCase{TYPE_KERNEL, 8, u"  8:PageBegin"}, ListedCase{TYPE_KERNEL, 63, u" 63:"}));

// This agrees with the size rule above: the last number of this kind is -1, and -1 + 1 gives no
// rows.
TEST(NumberListTest, NullListsNothing) {
    EXPECT_TRUE(NumberListItems(TYPE_NULL).isEmpty());
}

TEST(ProgramListTest, OffersProgramsUpTo127) {
    const QStringList items = ProgramListItems();
    ASSERT_EQ(items.size(), 128);
    EXPECT_EQ(items.front(), U(u"  0:Acoustic Grand Piano"));
    EXPECT_EQ(items.at(3), U(u"  3:Honkey-tonk Piano"));
    EXPECT_EQ(items.back(), U(u"127:Gunshot"));
    // Program 128 has an instrument name, as InstrumentTest shows, but the list stops at 127.
    // Joining the rows lets one search prove that the name appears in none of them.
    EXPECT_FALSE(items.join(u'|').contains(U(u"Drum Set")));
}

struct LabelCase {
    std::uint8_t type;
    std::int32_t index;
    const char16_t* value;
    const char16_t* name;
    const char16_t* second;
};

class LabelTest : public ::testing::TestWithParam<LabelCase> {};

// The label has two parts: the short name of the event's entry, and below it the value, which
// Kernel 3 alone among these rows replaces by an instrument name.
TEST_P(LabelTest, ShortNameOverValue) {
    const LabelCase& c = GetParam();
    const EventLabel label = EventLabelOf(c.type, c.index, U(c.value));
    EXPECT_EQ(label.strName, U(c.name));
    EXPECT_EQ(label.strValue, U(c.second));
}

// The Program value is read as a leading number: " +7x" skips the space, takes +7 and stops at x,
// giving program 7, Clavi. Text without a number, such as "abc" or an empty value, counts as 0 and
// so names Acoustic Grand Piano. Only a number outside 0 to 128 falls back to the value as
// written.
INSTANTIATE_TEST_SUITE_P(
    Events, LabelTest,
    ::testing::Values(LabelCase{TYPE_KERNEL, 3, u"128", u"Prog", u"Drum Set"},
                      LabelCase{TYPE_KERNEL, 3, u"abc", u"Prog", u"Acoustic Grand Piano"},
                      LabelCase{TYPE_KERNEL, 3, u"", u"Prog", u"Acoustic Grand Piano"},
                      LabelCase{TYPE_KERNEL, 3, u"5", u"Prog", u"Electric Piano2"},
                      LabelCase{TYPE_KERNEL, 3, u" +7x", u"Prog", u"Clavi"},
                      // A program without an instrument keeps its value text.
                      LabelCase{TYPE_KERNEL, 3, u"129", u"Prog", u"129"},
                      LabelCase{TYPE_KERNEL, 3, u"-1", u"Prog", u"-1"},
                      // Only the Program event reads its value as an instrument.
                      LabelCase{TYPE_KERNEL, 4, u"3", u"Oct", u"3"},
                      LabelCase{TYPE_CONTROL, 3, u"3", u"Ctrl3", u"3"},
                      LabelCase{TYPE_CONTROL, 7, u"100", u"Vol(M)", u"100"},
                      LabelCase{TYPE_CONTROL, 7, u"", u"Vol(M)", u""},
                      LabelCase{TYPE_KERNEL, 8, u"", u"Page=>", u""},
                      LabelCase{TYPE_KERNEL, 9, u"", u"<=Page", u""},
                      LabelCase{TYPE_SYSTEM, 0, u"", u"GMSysOn", u""},
                      LabelCase{TYPE_SYSTEM, 30, u"120", u"Tempo", u"120"},
                      // Numbers without an entry are named like the unnamed ones.
                      LabelCase{TYPE_KERNEL, 100, u"1", u"Ker100", u"1"},
                      LabelCase{TYPE_CONTROL, -1, u"", u"Ctrl-1", u""},
                      LabelCase{TYPE_SYSTEM, 128, u"x", u"Sys128", u"x"},
                      LabelCase{TYPE_NULL, 0, u"x", u"", u""},
                      LabelCase{TYPE_NOTE, 0, u"a", u"", u""}));

TEST(EventBoxTextTest, JoinsLinesWithCrLf) {
    CZelObj control;
    control.ParseToken(u"[$7:100]");
    EXPECT_EQ(EventBoxText(control), U(u"Vol(M)\r\n100"));
    CZelObj program;
    program.ParseToken(u"[%3:128]");
    EXPECT_EQ(EventBoxText(program), U(u"Prog\r\nDrum Set"));
    // An event without a value still gets the line break after its name, so the text has two lines
    // and the second is empty.
    CZelObj bare;
    bare.ParseToken(u"[$7]");
    EXPECT_EQ(EventBoxText(bare), U(u"Vol(M)\r\n"));
    // The null event has no name and no value, and here the line break goes too. QString compares
    // null and empty as equal, so the check is for empty text of either sort.
    CZelObj null;
    null.ParseToken(u"[]");
    EXPECT_EQ(EventBoxText(null), QString());
}

// A limit cuts the value, never the name or an instrument, nor a pair of surrogates.
TEST(EventBoxTextTest, ALimitCutsTheValue) {
    // The limit counts characters of the value only; the name and the line break come on top. A
    // limit equal to the length cuts nothing, and 0 leaves the name with an empty second line.
    CZelObj control;
    control.ParseToken(u"[$7:abcdef]");
    EXPECT_EQ(EventBoxText(control, 3), U(u"Vol(M)\r\nabc"));
    EXPECT_EQ(EventBoxText(control, 6), U(u"Vol(M)\r\nabcdef"));
    EXPECT_EQ(EventBoxText(control, 0), U(u"Vol(M)\r\n"));
    // U+1F3B5 takes two UTF-16 units, so this value is four units long. A limit of 2 falls between
    // the two surrogates and must step back to "a"; a limit of 3 has room for the whole pair.
    CZelObj wide;
    wide.ParseToken(u"[$7:a\U0001F3B5b]");
    EXPECT_EQ(EventBoxText(wide, 2), U(u"Vol(M)\r\na"));
    EXPECT_EQ(EventBoxText(wide, 3), U(u"Vol(M)\r\na\U0001F3B5"));
    // The instrument must be looked up from the whole value before a limit applies. Cut to two
    // characters first, "00000128" would become "00" and name program 0 instead of Drum Set.
    CZelObj program;
    program.ParseToken(u"[%3:00000128]");
    EXPECT_EQ(EventBoxText(program, 2), U(u"Prog\r\nDrum Set"));
}

struct IdCase {
    std::uint8_t type;
    std::int32_t index;
    unsigned id;
};

class EntryIdTest : public ::testing::TestWithParam<IdCase> {};

// An id of 0 means that there is no entry, which cannot clash with a real id because the bases
// start at 2000.
TEST_P(EntryIdTest, BaseOfKindPlusNumber) {
    EXPECT_EQ(EventEntryId(GetParam().type, GetParam().index), GetParam().id);
}

// Each kind is tested at both ends of its range and just past some of them. The largest 32-bit
// index calls for a check of the index itself, since adding the base 4000 to it would overflow a
// signed int.
INSTANTIATE_TEST_SUITE_P(
    Ids, EntryIdTest,
    ::testing::Values(IdCase{TYPE_KERNEL, 0, 3000}, IdCase{TYPE_KERNEL, 63, 3063},
                      IdCase{TYPE_KERNEL, 64, 0}, IdCase{TYPE_KERNEL, -1, 0},
                      IdCase{TYPE_CONTROL, 0, 2000}, IdCase{TYPE_CONTROL, 127, 2127},
                      IdCase{TYPE_CONTROL, 128, 0},
                      // Would otherwise land on Kernel 0.
                      IdCase{TYPE_CONTROL, 1000, 0}, IdCase{TYPE_SYSTEM, 0, 4000},
                      IdCase{TYPE_SYSTEM, 127, 4127},
                      IdCase{TYPE_SYSTEM, std::numeric_limits<std::int32_t>::max(), 0},
                      IdCase{TYPE_NULL, 0, 0}, IdCase{TYPE_NOTE, 0, 0}));

// Empty text covers two situations: a number in range whose entry has no description (Control 3),
// and a number or kind without an entry (Kernel 100, Kernel -1, Null).
TEST(EventDescriptionTest, DescribesNumbersWithEntriesOnly) {
    EXPECT_EQ(EventDescription(TYPE_CONTROL, 7), U(u"ボリューム（上位ビット）"));
    EXPECT_EQ(EventDescription(TYPE_SYSTEM, 30), U(u"テンポ"));
    EXPECT_EQ(EventDescription(TYPE_CONTROL, 3), QString());
    EXPECT_EQ(EventDescription(TYPE_KERNEL, 100), QString());
    EXPECT_EQ(EventDescription(TYPE_KERNEL, -1), QString());
    EXPECT_EQ(EventDescription(TYPE_NULL, 0), QString());
}

struct InstrumentCase {
    std::int32_t program;
    const char16_t* name;
};

class InstrumentTest : public ::testing::TestWithParam<InstrumentCase> {};

TEST_P(InstrumentTest, NamesPrograms0To128) {
    EXPECT_EQ(InstrumentName(GetParam().program), U(GetParam().name));
}

// Both neighbours of the range, -1 and 129, and both extremes of the type must give empty text, so
// any stored program number can be passed without a check beforehand.
INSTANTIATE_TEST_SUITE_P(
    Programs, InstrumentTest,
    ::testing::Values(InstrumentCase{0, u"Acoustic Grand Piano"}, InstrumentCase{127, u"Gunshot"},
                      InstrumentCase{128, u"Drum Set"}, InstrumentCase{129, u""},
                      InstrumentCase{-1, u""},
                      InstrumentCase{std::numeric_limits<std::int32_t>::min(), u""},
                      InstrumentCase{std::numeric_limits<std::int32_t>::max(), u""}));

// A last number of -1 marks a kind that has no numbers, so that last + 1 is its count. Null has a
// name all the same, while Note has neither.
TEST(KindTest, NamesAndRanges) {
    const struct {
        std::uint8_t type;
        const char16_t* name;
        int last;
    } kinds[] = {{TYPE_NULL, u"Null", -1},
                 {TYPE_KERNEL, u"Kernel", 63},
                 {TYPE_CONTROL, u"Control", 127},
                 {TYPE_SYSTEM, u"System", 127},
                 {TYPE_NOTE, u"", -1}};
    for (const auto& k : kinds) {
        // The type is a std::uint8_t, which a stream prints as a character; int makes the failure
        // message show its number.
        EXPECT_EQ(KindName(k.type), U(k.name)) << int{k.type};
        EXPECT_EQ(LastNumberOf(k.type), k.last) << int{k.type};
    }
}

} // namespace
