// The vocabulary's texts in the string table: which ids have entries, the shape and the
// naming of every entry, and the exact text of a sample.
#include "vocab/Vocab.h"

#include "platform/StringTable.h"
#include "resources/StringTable.h"

#include <QString>

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <utility>
#include <vector>

// Checks the texts of the vocabulary in the string table, reached by plain id or by kind and
// number through EventEntryId. Several tests sweep whole ranges for presence, for the shape
// "short/long\ndescription" and for naming rules, and a parameterised one compares sampled ids
// with their literal text. An empty LongName marks an entry as unnamed, and the sweeps branch on
// that. PrintTo lets googletest show a QString as readable text in a failure; it stands in the
// global namespace beside QString because argument-dependent lookup has to find it there.
static void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// The length is not passed, so the text must end with a null character; string literals do.
QString U(const char16_t* text) {
    return QString::fromUtf16(text);
}

// The order matters to the ideographic-space test, which compares a vector filled in this order.
const std::uint8_t kKinds[] = {TYPE_KERNEL, TYPE_CONTROL, TYPE_SYSTEM};

// Both ends of a range count, so {{0, 1}, {6, 6}} gives 0, 1 and 6. A single number is written as
// a range from itself to itself.
std::set<int> Numbers(std::initializer_list<std::pair<int, int>> ranges) {
    std::set<int> numbers;
    for (const auto& [first, last] : ranges)
        for (int n = first; n <= last; ++n)
            numbers.insert(n);
    return numbers;
}

// The unnamed numbers of a kind, those whose entry is only "<prefix><number>/\n".
std::set<int> UnnamedNumbers(std::uint8_t nType) {
    // Goes from 0 up to and including LastNumberOf, so the result can be compared directly with
    // the sets that Numbers builds.
    std::set<int> unnamed;
    for (int n = 0; n <= LastNumberOf(nType); ++n)
        if (LongName(EntryText(EventEntryId(nType, n))).isEmpty())
            unnamed.insert(n);
    return unnamed;
}

TEST(VocabTableTest, EveryIdOfTheRangesHasAnEntryAndTheGapsNone) {
    // Both ends are included and each row starts one past the end of the row before, so the sweep
    // covers 1000 to 32773 without a hole. A new entry in a gap needs its row split here.
    const struct {
        unsigned first;
        unsigned last;
        bool present;
    } ranges[] = {{1000, 1128, true},  {1129, 1999, false}, {2000, 2127, true},
                  {2128, 2999, false}, {3000, 3063, true},  {3064, 3999, false},
                  {4000, 4127, true},  {4128, 32773, false}};
    for (const auto& r : ranges) {
        for (unsigned id = r.first; id <= r.last; ++id) {
            // ASSERT ends the test at the first wrong id; a shifted table would otherwise report
            // thousands of failures.
            ASSERT_EQ(zelres::HasString(id), r.present) << id;
            // An id without an entry must load as an empty string, and an entry that exists must
            // not be empty.
            ASSERT_EQ(LoadString(id).isEmpty(), !r.present) << id;
        }
    }
}

TEST(VocabTableTest, UnnamedNumbersPerKind) {
    // Sets are compared rather than counts, so a failure shows which number gained or lost its
    // name.
    EXPECT_EQ(UnnamedNumbers(TYPE_KERNEL), Numbers({{0, 1}, {6, 6}, {12, 17}, {19, 63}}));
    EXPECT_EQ(UnnamedNumbers(TYPE_CONTROL), Numbers({{3, 3},
                                                     {9, 9},
                                                     {14, 15},
                                                     {20, 31},
                                                     {35, 35},
                                                     {41, 41},
                                                     {46, 47},
                                                     {52, 63},
                                                     {79, 79},
                                                     {85, 90},
                                                     {102, 119}}));
    EXPECT_EQ(UnnamedNumbers(TYPE_SYSTEM), Numbers({{3, 29}, {32, 127}}));
    // Named: Kernel 10, Control 71, System 5.
    EXPECT_EQ(UnnamedNumbers(TYPE_KERNEL).size(), 54u);
    // Cross-checks the ranges above: 1+1+2+12+1+1+2+12+1+6+18 is 57, which leaves 71 named of the
    // 128 control numbers.
    EXPECT_EQ(UnnamedNumbers(TYPE_CONTROL).size(), 57u);
    EXPECT_EQ(UnnamedNumbers(TYPE_SYSTEM).size(), 123u);
}

TEST(VocabTableTest, EntriesAreNamedOrExactlyPrefixNumberSlashLineFeed) {
    // The prefix belongs to the kind and appears in unnamed entries: control 3 reads "Ctrl3/\n".
    const std::pair<std::uint8_t, const char16_t*> prefixes[] = {
        {TYPE_KERNEL, u"Ker"}, {TYPE_CONTROL, u"Ctrl"}, {TYPE_SYSTEM, u"Sys"}};
    for (const auto& [type, prefix] : prefixes) {
        for (int n = 0; n <= LastNumberOf(type); ++n) {
            const QString entry = EntryText(EventEntryId(type, n));
            // Failures within this pass of the loop print the entry, so the checks below need no
            // message of their own.
            SCOPED_TRACE(entry.toStdString());
            if (LongName(entry).isEmpty()) {
                // The number is written in decimal without padding, and nothing follows the line
                // feed.
                EXPECT_EQ(entry, U(prefix) + QString::number(n) + U(u"/\n"));
                continue;
            }
            // Exactly one slash before one line feed, three non-empty parts.
            EXPECT_EQ(entry,
                      ShortName(entry) + u'/' + LongName(entry) + u'\n' + Description(entry));
            // Putting the parts together again would also succeed with an empty part, so emptiness
            // is checked separately. The long name is known to be non-empty from the branch above.
            EXPECT_FALSE(ShortName(entry).isEmpty());
            EXPECT_FALSE(Description(entry).isEmpty());
            EXPECT_FALSE(Description(entry).contains(u'\n'));
        }
    }
}

TEST(VocabTableTest, LessSignificantControlsMirrorTheMoreSignificant) {
    // Controls 0 to 31 pair with 32 to 63 by adding 32, so control 7 (volume) pairs with control
    // 39.
    for (int n = 0; n < 32; ++n) {
        const QString msb = EntryText(EventEntryId(TYPE_CONTROL, n));
        const QString lsb = EntryText(EventEntryId(TYPE_CONTROL, n + 32));
        // A gap in the upper half must be a gap in the lower half too: 3 is unnamed and so is 35,
        // 14 and 15 match 46 and 47.
        if (LongName(msb).isEmpty()) {
            EXPECT_EQ(lsb, U(u"Ctrl") + QString::number(n + 32) + U(u"/\n"));
            continue;
        }
        // QString::replace changes each occurrence, which matters for control 10: its "MSB" stands
        // in the long name and again in the description, and both must become "LSB" to match
        // control 42.
        QString expected = msb;
        expected.replace(U(u"(M)"), U(u"(L)"));
        expected.replace(U(u"MSB"), U(u"LSB"));
        expected.replace(U(u"上位"), U(u"下位"));
        EXPECT_EQ(lsb, expected) << n;
        // Without these three checks, an entry lacking the markers would pass by being equal to
        // its partner, since the replacements would change nothing.
        EXPECT_TRUE(ShortName(msb).endsWith(U(u"(M)"))) << n;
        EXPECT_TRUE(LongName(msb).endsWith(U(u"MSB"))) << n;
        EXPECT_TRUE(Description(msb).endsWith(U(u"（上位ビット）"))) << n;
    }
}

TEST(VocabTableTest, OnlyControl8And40CarryAnIdeographicSpace) {
    std::vector<int> withIdeographicSpace;
    for (std::uint8_t type : kKinds) {
        for (int n = 0; n <= LastNumberOf(type); ++n) {
            const QString entry = EntryText(EventEntryId(type, n));
            // Names are ASCII but for that one space; descriptions use full-width brackets.
            for (QChar c : ShortName(entry) + LongName(entry)) {
                // Only characters outside ASCII are tested, and U+3000 is the one value accepted
                // among them.
                if (c.unicode() >= 0x80) {
                    // The kind is an 8-bit integer, which a stream would print as a character;
                    // int{type} makes it a number.
                    EXPECT_EQ(c.unicode(), 0x3000) << int{type} << ':' << n;
                }
            }
            // Descriptions must use the full-width brackets, so both ASCII ones are ruled out.
            EXPECT_FALSE(Description(entry).contains(u'(')) << int{type} << ':' << n;
            EXPECT_FALSE(Description(entry).contains(u')')) << int{type} << ':' << n;
            if (LongName(entry).contains(QChar(0x3000)))
                withIdeographicSpace.push_back(type * 1000 + n);
        }
    }
    // Kinds and numbers are visited in a fixed order, so 8 comes before 40 and the vectors can be
    // compared as they are.
    EXPECT_EQ(withIdeographicSpace,
              (std::vector<int>{TYPE_CONTROL * 1000 + 8, TYPE_CONTROL * 1000 + 40}));
}

TEST(VocabTableTest, InstrumentNamesArePlainNames) {
    std::set<QString> names;
    // The bound is 128, not 127: there are 129 names, as many as the ids 1000 to 1128.
    for (int n = 0; n <= 128; ++n) {
        const QString name = InstrumentName(n);
        EXPECT_FALSE(name.isEmpty()) << n;
        EXPECT_FALSE(name.contains(u'/') || name.contains(u'\n')) << n;
        // Equal to its trimmed copy means no white space at either end.
        EXPECT_EQ(name, name.trimmed()) << n;
        names.insert(name);
    }
    // The set drops duplicates, so a size of 129 proves that the names differ from one another.
    EXPECT_EQ(names.size(), 129u);
}

// One sample: a string table id and the full text expected for it, empty where the id has no
// entry.
struct TextCase {
    unsigned id;
    const char16_t* text;
};

class ExactTextTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ExactTextTest, Reads) {
    // Compares the whole entry, line feed and unnamed forms included, where the sweeps above check
    // structure.
    EXPECT_EQ(EntryText(GetParam().id), U(GetParam().text));
}

// The samples include ids at the edges of the ranges, such as 1128 and 1129, so an entry shifted
// by one shows up here as a wrong text.
INSTANTIATE_TEST_SUITE_P(
    Sample, ExactTextTest,
    ::testing::Values(
        TextCase{1003, u"Honkey-tonk Piano"}, TextCase{1024, u"Acoustic Guitar(nylon)"},
        TextCase{1087, u"Lead8(bass+lead)"}, TextCase{1103, u"Fx8(sci-fi)"},
        TextCase{1128, u"Drum Set"},
        TextCase{2000, u"Bnk(M)/BankSelect MSB\nバンクセレクト（上位ビット）"},
        TextCase{2003, u"Ctrl3/\n"}, TextCase{2007, u"Vol(M)/Volume MSB\nボリューム（上位ビット）"},
        TextCase{2008, u"BlC(M)/BalanceControl\u3000MSB\nバランスコントロール（上位ビット）"},
        TextCase{2010, u"Pan(M)/Panpot MSB\nパンポット MSB（上位ビット）"},
        TextCase{2039, u"Vol(L)/Volume LSB\nボリューム（下位ビット）"},
        TextCase{2040, u"BlC(L)/BalanceControl\u3000LSB\nバランスコントロール（下位ビット）"},
        TextCase{2042, u"Pan(L)/Panpot LSB\nパンポット LSB（下位ビット）"},
        TextCase{2051, u"MC4(L)/MultipurposeControl4 LSB\n汎用コントロール4（下位ビット）"},
        TextCase{2064, u"Hold1/Hold1\nホールド1（ダンパー）"},
        TextCase{2098, u"NRPM(L)/NRPM LSB\n音源依存パラメーター（下位ビット）"},
        TextCase{2127, u"PoliOn/PoliphonicOn\nポリフォニックオン"},
        TextCase{3003, u"Prog/Program\n楽器の選択"}, TextCase{3006, u"Ker6/\n"},
        TextCase{3008, u"Page=>/PageBegin\nページの開始"},
        TextCase{3009, u"<=Page/PageEnd\nページの終端"},
        TextCase{3018, u"DT/DeltaTime\n基本デルタタイム"}, TextCase{3063, u"Ker63/\n"},
        TextCase{4000, u"GMSysOn/GM System On\nGM音源の初期化"}, TextCase{4003, u"Sys3/\n"},
        TextCase{4031, u"PB/PichBend\nピッチベンド"},
        // Ids without an entry.
        TextCase{0, u""}, TextCase{999, u""}, TextCase{1129, u""}, TextCase{2128, u""},
        TextCase{3064, u""}, TextCase{4128, u""}, TextCase{32773, u""}));

} // namespace
