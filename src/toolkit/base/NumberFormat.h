// Numbers written as the user's locale writes them: the decimal and thousands separators,
// and FormatFloat with the platform's picture strings ("#,##0.00", "0.0", ...).
#pragma once

#include "AnsiString.h"

struct TNumberFormatSettings {
    char DecimalSeparator = '.';
    char ThousandSeparator = ',';
};

// The process-wide separators, taken from the user's LC_NUMERIC locale at first use; tests
// assign to it.
TNumberFormatSettings& NumberFormatSettings();
TNumberFormatSettings NumberFormatSettingsFromLocale();
// The separators for the locale's own texts (UTF-8, as localeconv gives them). A separator
// that Windows-1250 has no single byte for, such as the narrow no-break space, becomes the
// no-break space 0xA0; an empty one keeps the default.
TNumberFormatSettings NumberFormatSettingsFromTexts(const char* decimalPoint, const char* thousandsSep);

// `value` written by a picture string. Sections split by ';' choose the form of positive,
// negative and zero values (a negative value written by the second section gets no sign of
// its own). In a section: '0' a digit always written, '#' a digit written when it counts,
// '.' the place of the decimal separator, ',' among the digits: thousands grouped; text in
// single or double quotes and any other character before or after the digits is written as
// it stands. Rounding is to the number of decimal places of the picture, halves away from
// zero. An empty picture writes the value with up to 15 significant digits.
AnsiString FormatFloat(const AnsiString& format, double value);
