/*
 * Converts between day fractions, whole seconds and padded text.
 */
#include "Mytime.h"

namespace {

void AppendPart(AnsiString& out, int value) {
    if (value == 0) out += "00";
    else if (value > 9) out += AnsiString::IntToStr(value);
    else out += "0" + AnsiString::IntToStr(value);
}

}  // namespace

int SecondsOf(TDateTime value) {
    int h, m, s, ms;
    DecodeTime(value, h, m, s, ms);
    return h * 3600 + m * 60 + s;
}

AnsiString SecondsToText(int seconds) {
    // 3725 splits into 1, 2 and 5 and reads "01:02:05".
    AnsiString out;
    AppendPart(out, seconds / 3600);
    out += ':';
    AppendPart(out, seconds % 3600 / 60);
    out += ':';
    AppendPart(out, seconds % 60);
    return out;
}

TDateTime SecondsToTime(int seconds) {
    // 86,400 would be 1.0, the next day's midnight, so the last accepted value is 86,399.
    if (seconds < 0 || seconds >= 86'400)
        throw EConvertError("'" + SecondsToText(seconds).str() + "' is not a valid time");
    return seconds / 86'400.0;
}
