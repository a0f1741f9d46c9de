/*
 * Checks date arithmetic and formatting, the replaceable clock and the seeded random generator. A
 * date-time is a double whose whole part counts days and whose fraction is the time of day, so the
 * tests build values by adding a date and a time. Format settings are passed in explicitly or
 * derived from strftime patterns and the locale. Two tests change process-wide state, the LC_ALL
 * variable and the current clock, and must put it back before they end.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "Clock.h"
#include "DateTime.h"
#include "Random.h"

namespace {

TEST(DateTime, DaysCountFrom30December1899) {
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(EncodeDate(2013, 5, 14), 41408.0);
    EXPECT_DOUBLE_EQ(EncodeDate(2024, 2, 29) - EncodeDate(2024, 2, 28), 1.0);
    int y, m, d;
    // The fraction .75 is 18:00 and must not push the date on to the next day.
    DecodeDate(41408.75, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20130514);
    EXPECT_THROW(EncodeDate(2023, 2, 29), EConvertError);
    EXPECT_THROW(EncodeDate(2023, 13, 1), EConvertError);
}

TEST(DateTime, TimeOfDayDecodesToTheMillisecond) {
    TDateTime t = EncodeTime(14, 5, 9, 250);
    int h, mi, s, ms;
    // With 41408 days added, a double has fewer bits left for the fraction, so the time may come
    // back slightly under 9.250 s. Decoding has to round to the millisecond, as cutting off could
    // give 249.
    DecodeTime(41408 + t, h, mi, s, ms);
    EXPECT_EQ(h, 14);
    EXPECT_EQ(mi, 5);
    EXPECT_EQ(s, 9);
    EXPECT_EQ(ms, 250);
    EXPECT_DOUBLE_EQ(TimeOf(41408.5), 0.5);
    EXPECT_DOUBLE_EQ(DateOf(41408.5), 41408.0);
    EXPECT_THROW(EncodeTime(24, 0, 0, 0), EConvertError);
}

TEST(DateTime, FormatsWithTheUserFormats) {
    TDateTime v = EncodeDate(2013, 5, 14) + EncodeTime(4, 5, 9, 0);
    TFormatSettings iso;
    EXPECT_EQ(FormatDateTime("yyyy-mm-dd", v, iso), "2013-05-14");
    EXPECT_EQ(FormatDateTime("hh:nn:ss", v, iso), "04:05:09");
    EXPECT_EQ(FormatDateTime("h:mm:ss", v, iso), "4:05:09");  // "m" after an hour means minutes
    TFormatSettings us;
    us.ShortDateFormat = "mm/dd/yyyy";
    // A slash in a format stands for DateSeparator, which is why "dd/mm/yyyy" comes out with dots
    // further down.
    us.DateSeparator = '/';
    EXPECT_EQ(FormatDateTime(us.ShortDateFormat, v, us), "05/14/2013");
    TFormatSettings pl;
    pl.DateSeparator = '.';
    EXPECT_EQ(FormatDateTime("dd/mm/yyyy", v, pl), "14.05.2013");
    // The AM/PM mark switches the hour to the 12-hour count: 15 becomes 3.
    EXPECT_EQ(FormatDateTime("h:nn AM/PM", EncodeTime(15, 30, 0, 0), iso), "3:30 PM");
    EXPECT_EQ(FormatDateTime("\"at\" hh", v, iso), "at 04");
}

TEST(DateTime, NegativeDurationsReadAsMinusTheTime) {
    TFormatSettings iso;
    // The sign goes once in front and the fields come from the magnitude, 65 seconds, rather than
    // from a time on the day before.
    EXPECT_EQ(FormatDateTime("hh:nn:ss", -EncodeTime(0, 1, 5, 0), iso), "-00:01:05");
}

TEST(DateTime, LocalePatternsMapToFormats) {
    struct Case { const char* pattern; const char* format; };
    const Case cases[] = {
        {"%d.%m.%Y", "dd.mm.yyyy"}, {"%m/%d/%y", "mm/dd/yy"},   {"%Y-%m-%d", "yyyy-mm-dd"},
        {"%F", "yyyy-mm-dd"},       {"%T", "hh:nn:ss"},         {"%H:%M:%S", "hh:nn:ss"},
        {"%I:%M:%S %p", "h:nn:ss AM/PM"}, {"%r", "h:nn:ss AM/PM"}, {"%D", "mm/dd/yy"},
    };
    for (const Case& c : cases) EXPECT_EQ(TranslateStrftimePattern(c.pattern), c.format) << c.pattern;
}

TEST(DateTime, TheCLocalesPatternsGiveTheIsoForms) {
    // C.UTF-8 names itself otherwise but carries the C patterns: no user choice either.
    const TFormatSettings c = FormatSettingsFromPatterns("%m/%d/%y", "%H:%M:%S");
    // This exact pair of patterns counts as no choice, so its month-first order is dropped. The US
    // pair below has %Y and a 12-hour time, and keeps its own order.
    EXPECT_EQ(c.ShortDateFormat, "yyyy-mm-dd");
    EXPECT_EQ(c.LongTimeFormat, "hh:nn:ss");
    EXPECT_EQ(c.DateSeparator, '-');
    const TFormatSettings pl = FormatSettingsFromPatterns("%d.%m.%Y", "%H:%M:%S");
    EXPECT_EQ(pl.ShortDateFormat, "dd.mm.yyyy");
    EXPECT_EQ(pl.DateSeparator, '.');
    const TFormatSettings us = FormatSettingsFromPatterns("%m/%d/%Y", "%I:%M:%S %p");
    EXPECT_EQ(us.ShortDateFormat, "mm/dd/yyyy");
    EXPECT_EQ(us.LongTimeFormat, "h:nn:ss AM/PM");
}

TEST(DateTime, TheCUtf8LocaleGivesTheIsoForms) {
    const char* saved = std::getenv("LC_ALL");
    // Copied because setenv may invalidate the pointer from getenv. `saved` itself is later tested
    // only for null, to tell an unset variable from an empty one.
    const std::string before = saved ? saved : "";
    setenv("LC_ALL", "C.UTF-8", 1);
    const TFormatSettings fs = FormatSettingsFromLocale();
    if (saved) setenv("LC_ALL", before.c_str(), 1);
    else unsetenv("LC_ALL");
    EXPECT_EQ(fs.ShortDateFormat, "yyyy-mm-dd");
    EXPECT_EQ(fs.LongTimeFormat, "hh:nn:ss");
}

TEST(Clock, VirtualClockMovesBothViewsTogether) {
    VirtualClock vc(EncodeDate(2013, 5, 14) + 0.5);
    // The clock in use is now a local object, so SetClock(nullptr) has to run before `vc` goes out
    // of scope, or later calls would reach a dead object.
    SetClock(&vc);
    EXPECT_DOUBLE_EQ(Now(), EncodeDate(2013, 5, 14) + 0.5);
    std::int64_t before = CurrentClock().Milliseconds();
    vc.Advance(90'000);
    EXPECT_EQ(CurrentClock().Milliseconds() - before, 90'000);
    // Noon plus 90 seconds. The tolerance of 1e-9 day, about 0.09 ms, allows for rounding in a
    // value that also carries some 41408 days.
    EXPECT_NEAR(Time(), 0.5 + 90.0 / 86400.0, 1e-9);
    EXPECT_DOUBLE_EQ(Date(), EncodeDate(2013, 5, 14));
    vc.SetNow(EncodeDate(2020, 1, 1));
    EXPECT_DOUBLE_EQ(Now(), EncodeDate(2020, 1, 1));
    SetClock(nullptr);
    EXPECT_FALSE(CurrentClock().IsVirtual());
}

TEST(Random15, SeededSequencesRepeatAndStayIn15Bits) {
    Random15 a(123), b(123), c(124);
    bool differs = false;
    for (int i = 0; i < 1000; ++i) {
        int x = a.Next();
        EXPECT_EQ(x, b.Next());
        EXPECT_GE(x, 0);
        EXPECT_LE(x, 32767);
        // The |= evaluates its right side every time, so `c` draws once per round and stays in
        // step with `a` even after a difference was found.
        differs |= x != c.Next();
    }
    EXPECT_TRUE(differs);
}

}  // namespace
