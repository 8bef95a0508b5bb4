// Token texts: parsing and formatting.
#include "model/ZelObj.h"

#include <gtest/gtest.h>

namespace {

// Checks both directions between a token and its text: ParseToken fills type, index and text,
// while FormatToken and AppendTokenTo write them out. The character after "[" chooses the kind of
// event, and an unknown one gives a null event. The directions are not exact inverses, because a
// null event is written as "[]" whatever it holds.
struct ParseCase {
    const char* text;
    std::uint8_t type;
    std::int32_t index;
    const char* value;
};

class ParseTokenTest : public ::testing::TestWithParam<ParseCase> {};

TEST_P(ParseTokenTest, SetsTypeIndexAndText) {
    const ParseCase& c = GetParam();
    // A new token for each case, so fields the text leaves out show their defaults, 0 and empty.
    CZelObj obj;
    obj.ParseToken(QString::fromUtf8(c.text));
    EXPECT_EQ(obj.m_nType, c.type);
    EXPECT_EQ(obj.m_nIndex, c.index);
    EXPECT_EQ(obj.m_strText, QString::fromUtf8(c.value));
}

// The index ends at the first character that is no digit, and what follows up to ":" is skipped:
// "[%12abc:z]" gives 12 and "z". Only the first ":" separates, so later ones belong to the text. A
// missing "]" is accepted.
INSTANTIATE_TEST_SUITE_P(
    Tokens, ParseTokenTest,
    ::testing::Values(
        ParseCase{"[%8]", TYPE_KERNEL, 8, ""}, ParseCase{"[$7:100]", TYPE_CONTROL, 7, "100"},
        ParseCase{"[#0:a:b]", TYPE_SYSTEM, 0, "a:b"}, ParseCase{"[%12abc:z]", TYPE_KERNEL, 12, "z"},
        ParseCase{"[%]", TYPE_KERNEL, 0, ""}, ParseCase{"[]", TYPE_NULL, 0, ""},
        ParseCase{"[x5]", TYPE_NULL, 0, ""}, ParseCase{"[", TYPE_NULL, 0, ""},
        ParseCase{"c", TYPE_NOTE, 0, "c"}, ParseCase{"[#", TYPE_SYSTEM, 0, ""},
        ParseCase{"[%5:", TYPE_KERNEL, 5, ""}, ParseCase{"[%5:]", TYPE_KERNEL, 5, ""},
        ParseCase{"[$-3]", TYPE_CONTROL, -3, ""}, ParseCase{"[$ +12]", TYPE_CONTROL, 12, ""},
        ParseCase{"[%99999999999]", TYPE_KERNEL, 2147483647, ""},
        ParseCase{"[%-99999999999]", TYPE_KERNEL, -2147483647 - 1, ""},
        ParseCase{"[%１２]", TYPE_KERNEL, 12, ""},
        ParseCase{"[%3:ピアノ]", TYPE_KERNEL, 3, "ピアノ"}));

TEST(ParseToken, KeepsFieldsTheTextDoesNotMention) {
    CZelObj obj;
    // Values unlike the defaults, so that a reset by ParseToken would be noticed.
    obj.Set(TYPE_KERNEL, 42, QStringLiteral("old"));
    obj.ParseToken(u"[%5]"); // no ":": the text stays
    EXPECT_EQ(obj.m_nIndex, 5);
    EXPECT_EQ(obj.m_strText, QStringLiteral("old"));
    obj.ParseToken(u"[x]"); // Null: index and text stay
    EXPECT_EQ(obj.m_nType, TYPE_NULL);
    EXPECT_EQ(obj.m_nIndex, 5);
    obj.ParseToken(u"a"); // note: index stays
    EXPECT_EQ(obj.m_nType, TYPE_NOTE);
    EXPECT_EQ(obj.m_nIndex, 5);
}

struct FormatCase {
    std::uint8_t type;
    std::int32_t index;
    const char* value;
    const char* text;
};

class FormatTokenTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatTokenTest, WritesTheTokenForm) {
    const FormatCase& c = GetParam();
    CZelObj obj;
    obj.Set(c.type, c.index, QString::fromUtf8(c.value));
    EXPECT_EQ(obj.FormatToken(), QString::fromUtf8(c.text));
    // Starts with a track key, to show that AppendTokenTo adds to the line and keeps what is
    // there.
    std::u16string line = u"1=";
    obj.AppendTokenTo(line);
    EXPECT_EQ(QString::fromStdU16String(line), QStringLiteral("1=") + QString::fromUtf8(c.text));
}

// An index of 0 is still written, but an empty text drops the ":" too, so "[%5:]" once parsed
// would be written "[%5]". Type 7 comes out like a null event.
INSTANTIATE_TEST_SUITE_P(
    Tokens, FormatTokenTest,
    ::testing::Values(FormatCase{TYPE_KERNEL, 8, "", "[%8]"},
                      FormatCase{TYPE_CONTROL, 7, "100", "[$7:100]"},
                      FormatCase{TYPE_SYSTEM, -5, "x", "[#-5:x]"},
                      FormatCase{TYPE_NULL, 3, "lost", "[]"}, FormatCase{TYPE_NOTE, 0, "c", "c"},
                      FormatCase{TYPE_KERNEL, 7, "a]b", "[%7:a]b]"},
                      FormatCase{TYPE_KERNEL, 0, "", "[%0]"},
                      FormatCase{TYPE_CONTROL, 2147483647, "", "[$2147483647]"},
                      FormatCase{TYPE_SYSTEM, -2147483647 - 1, "", "[#-2147483648]"},
                      FormatCase{7, 1, "v", "[]"}));

} // namespace
