// Number reading: white space, sign, digits of any script, 32-bit clamping.
#include "model/NumberReading.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

// Passes UTF-8 texts, converted to QString, to ReadNumber and compares the 32-bit results.
struct NumberCase {
    const char* text;
    std::int32_t value;
};

class ReadNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(ReadNumberTest, Reads) {
    EXPECT_EQ(ReadNumber(QString::fromUtf8(GetParam().text)), GetParam().value);
}

// Reading ends at the first character that is no digit, so "1 2" gives 1. Without a digit right
// after the optional sign the result is 0, and values beyond the range become its nearest limit.
INSTANTIATE_TEST_SUITE_P(
    Texts, ReadNumberTest,
    ::testing::Values(
        NumberCase{"", 0}, NumberCase{"x", 0}, NumberCase{" 960x", 960},
        NumberCase{"\t\r\n -12", -12}, NumberCase{"+7", 7}, NumberCase{"- 7", 0},
        NumberCase{"--7", 0}, NumberCase{"2147483647", 2147483647},
        NumberCase{"2147483648", 2147483647}, NumberCase{"-2147483648", -2147483647 - 1},
        NumberCase{"-2147483649", -2147483647 - 1}, NumberCase{"000000000000000000000000042", 42},
        NumberCase{"99999999999999999999999999999999", 2147483647}, NumberCase{"４８０", 480},
        NumberCase{"　12", 12}, NumberCase{"٣", 3}, NumberCase{"²", 0}, NumberCase{"1 2", 1}));

} // namespace
