// Whole seconds, "hh:mm:ss" texts and time-of-day values.
#pragma once

#include "AnsiString.h"
#include "DateTime.h"

// Whole seconds of the time-of-day part of a date-time value or duration, taken to the
// nearest millisecond: milliseconds and whole days are dropped (2.999 s gives 2).
int SecondsOf(TDateTime value);

// "hh:mm:ss", each part at least two digits; hours are not limited ("100:00:00").
AnsiString SecondsToText(int seconds);

// The time of day `seconds` after midnight. A time of day has no room for 24 hours or more,
// nor for a negative count: those throw EConvertError.
TDateTime SecondsToTime(int seconds);
