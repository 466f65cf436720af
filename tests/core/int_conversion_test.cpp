/*
 * Runs one table of texts through both TryStrToInt and StrToInt, so the two must agree on what
 * counts as an integer: where the first gives no value, the second must throw. The remaining tests
 * pin the wording of the error and the rule by which ReportText ends a message.
 */
#include "core/runtime/int_conversion.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/runtime/convert_error.h"

namespace vellamir {
namespace {

struct ConversionCase {
  std::string text;
  std::optional<std::int32_t> value;  // none: the text is not an integer
};

class IntConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(IntConversion, FollowsTheFieldGrammar) {
  const ConversionCase& c = GetParam();
  EXPECT_EQ(TryStrToInt(c.text), c.value) << "text: [" << c.text << "]";
  if (c.value) {
    EXPECT_EQ(StrToInt(c.text), *c.value);
  } else {
    EXPECT_THROW(StrToInt(c.text), EConvertError);
  }
}

// Decimal texts must fit a signed 32-bit integer, while hexadecimal ones may fill all 32 bits and
// are read as a pattern: $FFFFFFFF is -1, and a minus sign then gives 1. Negating $80000000 wraps
// back to itself. Leading zeros do not count towards the width. The text with an embedded NUL
// needs its explicit length, since otherwise it would end after the 1 and be valid.
const ConversionCase kCases[] = {
    // decimal, signs and range borders
    {"0", 0},
    {"100", 100},
    {"+7", 7},
    {"-7", -7},
    {"-0", 0},
    {"010", 10},
    {"0000000000002147483647", 2147483647},
    {"2147483647", 2147483647},
    {"-2147483648", -2147483648},
    {"2147483648", std::nullopt},
    {"-2147483649", std::nullopt},
    {"99999999999999999999", std::nullopt},
    // hexadecimal prefixes, cases and 32-bit patterns
    {"$10", 16},
    {"x1f", 31},
    {"X1F", 31},
    {"0x7fffffff", 2147483647},
    {"0X80000000", -2147483647 - 1},
    {"$FFFFFFFF", -1},
    {"-$FFFFFFFF", 1},
    {"-$80000000", -2147483647 - 1},
    {"+$A", 10},
    {"$000000000001", 1},
    {"$100000000", std::nullopt},
    {"$", std::nullopt},
    {"0x", std::nullopt},
    {"$G", std::nullopt},
    {"00x10", std::nullopt},
    {"0$10", std::nullopt},
    // blanks, signs and stray characters
    {"   42", 42},
    {"  -42", -42},
    {"42 ", std::nullopt},
    {"\t42", std::nullopt},
    {"- 42", std::nullopt},
    {"+-1", std::nullopt},
    {"--1", std::nullopt},
    {"+", std::nullopt},
    {"-", std::nullopt},
    {"", std::nullopt},
    {"   ", std::nullopt},
    {"1e3", std::nullopt},
    {"1.0", std::nullopt},
    {"abc", std::nullopt},
    {std::string("1\0", 2), std::nullopt},
    {"\xC3\xBC", std::nullopt},
};

INSTANTIATE_TEST_SUITE_P(Table, IntConversion, ::testing::ValuesIn(kCases));

TEST(ConvertError, CarriesTheTextAndTheReportAddsAFullStop) {
  try {
    StrToInt("<b>x</b>");
    // Reached only if nothing was thrown; it also leaves the test at once.
    FAIL() << "no error raised";
  } catch (const EConvertError& error) {
    EXPECT_EQ(error.Text(), "<b>x</b>");
    EXPECT_STREQ(error.what(), "'<b>x</b>' ist kein g\xC3\xBCltiger Integerwert");
    EXPECT_EQ(ReportText(error), "'<b>x</b>' ist kein g\xC3\xBCltiger Integerwert.");
  }
  EXPECT_STREQ(EConvertError("").what(), "'' ist kein g\xC3\xBCltiger Integerwert");
}

// The order is that of the character codes: '-' is 45, '.' is 46 and '/' is 47, so "a-" and "a/"
// test both sides of the border.
TEST(ReportText, AppendsAFullStopOnlyAfterCharactersThatSortAfterIt) {
  EXPECT_EQ(ReportText("done"), "done.");
  EXPECT_EQ(ReportText("done."), "done.");
  EXPECT_EQ(ReportText("really?"), "really?.");  // '?' sorts after '.'
  EXPECT_EQ(ReportText("stop!"), "stop!");       // '!' sorts before '.'
  EXPECT_EQ(ReportText("a-"), "a-");
  EXPECT_EQ(ReportText("a/"), "a/.");
  EXPECT_EQ(ReportText(""), "");
}

}  // namespace
}  // namespace vellamir
