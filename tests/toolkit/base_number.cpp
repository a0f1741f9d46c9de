// Numbers in the user's separators: the summary's shares are written with "#,##0.00".
#include <gtest/gtest.h>

#include "NumberFormat.h"

namespace {

// Checks how FormatFloat turns a picture and a value into text, and how a locale's separator texts
// become the single characters it uses. FormatFloat reads the global settings, so the tests assign
// them before formatting and the fixture puts the old ones back.
class NumberFormatTest : public ::testing::Test {
protected:
    void SetUp() override { saved = NumberFormatSettings(); }
    void TearDown() override { NumberFormatSettings() = saved; }
    TNumberFormatSettings saved;
};

TEST_F(NumberFormatTest, PicturesWriteDigitsGroupsAndDecimals) {
    // The cast is needed because 0xA0 does not fit a signed char, and braces refuse a narrowing
    // conversion.
    NumberFormatSettings() = TNumberFormatSettings{',', static_cast<char>(0xA0)};
    struct Case {
        const char* format;
        double value;
        const char* text;
    };
    // Rounding comes before grouping, so 999.995 gains a fourth digit and a separator. Semicolons
    // part the pictures for positive, negative and zero values; the negative one writes no minus
    // of its own. The expected texts are split after \xA0 because a hex escape would swallow the
    // digits that follow.
    const Case cases[] = {
        {"#,##0.00", 0, "0,00"},
        {"#,##0.00", 66, "66,00"},
        {"#,##0.00", 33, "33,00"},
        {"#,##0.00", 1234567.891, "1\xA0" "234\xA0" "567,89"},
        {"#,##0.00", 999.995, "1\xA0" "000,00"},
        {"#,##0.00", -5.5, "-5,50"},
        {"#,##0.00", -0.001, "0,00"},  // rounds to zero: no sign
        {"0.0", 2.25, "2,3"},          // halves away from zero
        {"0.0", -2.25, "-2,3"},
        {"#.##", 0.5, ",5"},
        {"#.##", 3, "3"},
        {"000", 7, "007"},
        {"0", 2.5, "3"},
        {"0.00 '%'", 12, "12,00 %"},
        {"0;(0);zero", -4, "(4)"},
        {"0;(0);zero", 0, "zero"},
        {"", 1.5, "1,5"},
    };
    for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.format, c.value), AnsiString(c.text)) << c.format << " " << c.value;

    NumberFormatSettings() = TNumberFormatSettings{};
    EXPECT_EQ(FormatFloat("#,##0.00", 1234.5), AnsiString("1,234.50"));
}

TEST_F(NumberFormatTest, LocaleSeparatorsBecomeSingleCodePageBytes) {
    struct Case {
        const char* decimal;
        const char* thousands;
        char wantDecimal, wantThousands;
    };
    // An empty or null text leaves the default separator in place.
    const Case cases[] = {
        {",", "\xC2\xA0", ',', static_cast<char>(0xA0)},      // no-break space
        {",", "\xE2\x80\xAF", ',', static_cast<char>(0xA0)},  // narrow no-break space: none in the code page
        {",", ".", ',', '.'},
        {".", "", '.', ','},  // the C locale groups with nothing: keep the default
        {"", nullptr, '.', ','},
    };
    for (const Case& c : cases) {
        const TNumberFormatSettings fs = NumberFormatSettingsFromTexts(c.decimal, c.thousands);
        EXPECT_EQ(fs.DecimalSeparator, c.wantDecimal) << c.decimal;
        EXPECT_EQ(fs.ThousandSeparator, c.wantThousands) << c.decimal;
    }
}

}  // namespace
