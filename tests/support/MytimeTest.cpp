/*
 * Checks the conversions between whole seconds, clock text and TDateTime day fractions, including
 * values at the edges of a day.
 */
#include "Mytime.h"

#include <gtest/gtest.h>

namespace {

// Hours do not wrap at 24: 360000 / 3600 gives a three-digit 100.
TEST(Mytime, SecondsToText) {
    const std::pair<int, const char*> cases[] = {
        {0, "00:00:00"},     {9, "00:00:09"},      {59, "00:00:59"},     {61, "00:01:01"},
        {600, "00:10:00"},   {3'600, "01:00:00"},  {36'000, "10:00:00"}, {86'399, "23:59:59"},
        {86'400, "24:00:00"}, {360'000, "100:00:00"},
    };
    for (const auto& [seconds, text] : cases) EXPECT_EQ(SecondsToText(seconds), text) << seconds;
}

TEST(Mytime, SecondsOfDropsMillisecondsAndDays) {
    const double second = 1.0 / 86'400;
    // Rounded to milliseconds, then cut to seconds: 2.9996 s becomes 3000 ms and gives 3. A
    // negative value's time part is read without its sign.
    const std::pair<double, int> cases[] = {
        {4.75 * second, 4},
        {2.999 * second, 2},
        {2.9996 * second, 3},  // to the nearest millisecond first
        {1.0 + 5 * second, 5},
        {-(4.75 * second), 4},
        {45000.5 + 61 * second, 12 * 3600 + 61},
    };
    for (const auto& [value, seconds] : cases) EXPECT_EQ(SecondsOf(value), seconds) << value;
}

TEST(Mytime, SecondsToTime) {
    EXPECT_EQ(SecondsToTime(0), 0.0);
    EXPECT_EQ(SecondsToTime(1), 1.0 / 86'400);
    EXPECT_EQ(SecondsToTime(1'380 * 60), 23.0 / 24);
    EXPECT_EQ(SecondsToTime(86'399), EncodeTime(23, 59, 59, 0));
    EXPECT_EQ(SecondsOf(SecondsToTime(4'321)), 4'321);
    // The range is 0 to 86399; values outside it throw instead of wrapping.
    EXPECT_THROW(SecondsToTime(86'400), EConvertError);
    EXPECT_THROW(SecondsToTime(1'440 * 60), EConvertError);
    EXPECT_THROW(SecondsToTime(-1), EConvertError);
}

}  // namespace
