// Date-time values: days since 30 December 1899 as a double; the fraction is the time of day.
// A duration is a difference of two such values.
#pragma once

#include <string>
#include <string_view>

#include "AnsiString.h"

using TDateTime = double;

constexpr double kMsPerDay = 86'400'000.0;

// Calendar conversions. EncodeDate and EncodeTime throw EConvertError for impossible values.
TDateTime EncodeDate(int year, int month, int day);
TDateTime EncodeTime(int hour, int minute, int second, int millisecond);
void DecodeDate(TDateTime value, int& year, int& month, int& day);
// The time-of-day part of |value|, to the nearest millisecond.
void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond);
TDateTime DateOf(TDateTime value);   // midnight of the value's day
TDateTime TimeOf(TDateTime value);   // the fraction alone

// The current moment, date and time of day, all taken from the installed clock.
TDateTime Now();
TDateTime Date();
TDateTime Time();

// The user's date and time formats. Format letters: d dd (day), m mm (month; "m" right after an
// hour means minutes), yy yyyy, h hh, n nn (minutes), s ss, z zzz, AM/PM, "/" for the date
// separator, ":" for the time separator, quoted text copied as it is.
struct TFormatSettings {
    std::string ShortDateFormat = "yyyy-mm-dd";
    std::string LongTimeFormat = "hh:nn:ss";
    char DateSeparator = '-';
    char TimeSeparator = ':';
};

// The process-wide formats; tests assign to it.
TFormatSettings& FormatSettings();

// Builds the formats from the user's LC_TIME locale. Mapping of the locale's strftime patterns:
// %d %e -> dd d, %m -> mm, %Y %y -> yyyy yy, %H -> hh, %I -> h (with AM/PM for %p), %M -> nn,
// %S -> ss, %D -> mm/dd/yy, %F -> yyyy-mm-dd, %T -> hh:nn:ss, %R -> hh:nn, %r -> hh:nn:ss AM/PM;
// the date separator is the first punctuation mark of the date pattern. The C and POSIX
// locales (no user choice at all) give the ISO forms "yyyy-mm-dd" and "hh:nn:ss", and so does
// any locale whose patterns are the C ones (C.UTF-8, the default of many installations).
TFormatSettings FormatSettingsFromLocale();
// The formats for a locale's date and time patterns (D_FMT, T_FMT), by the rules above.
TFormatSettings FormatSettingsFromPatterns(std::string_view datePattern, std::string_view timePattern);
// Translates one strftime pattern by the mapping above (exposed for tests).
std::string TranslateStrftimePattern(std::string_view pattern);

AnsiString FormatDateTime(std::string_view format, TDateTime value, const TFormatSettings& fs = FormatSettings());
AnsiString DateToStr(TDateTime value);   // short date format
AnsiString TimeToStr(TDateTime value);   // long time format
