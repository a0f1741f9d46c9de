/*
 * Converts between calendar fields and day counts, and prints them by format patterns. A value's
 * whole part counts days from 1899-12-30 and its fraction is the time of day; the calendar
 * arithmetic itself counts from 1970 and is shifted by kDelphiEpochUnix. FormatSettings reads the
 * user's locale at its first call, turning strftime patterns into the ones FormatDateTime
 * understands. DateToStr and TimeToStr join the two, while Now, Date and Time follow the installed
 * clock.
 */
#include "DateTime.h"

#include <clocale>
#include <cmath>
#include <langinfo.h>

#include "Clock.h"

namespace {

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }
int DaysInMonth(int y, int m) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

long long DaysFromCivil(long long y, unsigned m, unsigned d) {
    // Years are counted from March, so a leap day falls at the very end and shifts no other month;
    // January and February belong to the year before.
    y -= m <= 2;
    // Division truncates towards zero, so negative years are moved down first to land in the right
    // 400-year era of 146,097 days.
    const long long era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    // For 1970-01-01 the year becomes 1969, era 4, yoe 369, doy 306 and doe 135,080; 584,388 +
    // 135,080 - 719,468 gives 0.
    return era * 146097 + static_cast<long long>(doe) - 719468;  // days since 1970-01-01
}

void CivilFromDays(long long z, int& y, int& m, int& d) {
    z += 719468;
    const long long era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    // Takes out the leap days, so that dividing by 365 gives the year within the era, 0 to 399.
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    // mp counts from March as 0, so 10 and 11 are January and February; the next line gives these
    // two their calendar year back.
    m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    y = static_cast<int>(static_cast<long long>(yoe) + era * 400 + (m <= 2));
}

// 1899-12-30 as days since 1970-01-01.
const long long kDelphiEpochUnix = DaysFromCivil(1899, 12, 30);

std::string Two(int v) {
    std::string s = std::to_string(v);
    if (v >= 0 && v < 10) s.insert(s.begin(), '0');
    return s;
}

}  // namespace

TDateTime EncodeDate(int year, int month, int day) {
    // The month is checked before DaysInMonth, which uses it as an array index.
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        throw EConvertError("invalid date");
    // 15 March 2023 is day 19,431 from 1970; the epoch lies at -25,569, so the result is 45,000.
    return static_cast<double>(DaysFromCivil(year, static_cast<unsigned>(month), static_cast<unsigned>(day)) - kDelphiEpochUnix);
}

TDateTime EncodeTime(int hour, int minute, int second, int millisecond) {
    if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
        millisecond > 999)
        throw EConvertError("invalid time");
    return ((hour * 3600.0 + minute * 60.0 + second) * 1000.0 + millisecond) / kMsPerDay;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    // Rounds down rather than towards zero, so a moment before the epoch still falls on the day it
    // belongs to.
    CivilFromDays(static_cast<long long>(std::floor(value)) + kDelphiEpochUnix, year, month, day);
}

void DecodeTime(TDateTime value, int& hour, int& minute, int& second, int& millisecond) {
    // Rounded to milliseconds before splitting, as a fraction such as 1/86400 may be stored
    // slightly short and would lose a second. The sign and whole days are dropped: 1.5 and -0.5
    // both read 12:00.
    long long ms = std::llround(std::fabs(value) * kMsPerDay) % 86'400'000LL;
    hour = static_cast<int>(ms / 3'600'000);
    minute = static_cast<int>(ms / 60'000 % 60);
    second = static_cast<int>(ms / 1000 % 60);
    millisecond = static_cast<int>(ms % 1000);
}

TDateTime DateOf(TDateTime value) { return std::floor(value); }
TDateTime TimeOf(TDateTime value) { return value - std::floor(value); }

TDateTime Now() { return CurrentClock().Now(); }
TDateTime Date() { return DateOf(Now()); }
TDateTime Time() { return TimeOf(Now()); }

TFormatSettings& FormatSettings() {
    // Built once; the reference lets callers change the settings for every later conversion.
    static TFormatSettings settings = FormatSettingsFromLocale();
    return settings;
}

// "%d.%m.%Y" becomes "dd.mm.yyyy". Minutes become "nn", since "mm" stands for the month unless it
// follows an hour.
std::string TranslateStrftimePattern(std::string_view p) {
    std::string out;
    for (std::size_t i = 0; i < p.size(); ++i) {
        char c = p[i];
        if (c != '%' || i + 1 == p.size()) {
            // Other characters are quoted, or FormatDateTime would read a literal letter such as
            // "d" as a field. A lone % at the end is quoted too.
            if (c == '/' || c == ':' || c == '.' || c == '-' || c == ' ' || c == ',')
                out += c;
            else
                out += std::string("\"") + c + "\"";
            continue;
        }
        char f = p[++i];
        if (f == 'E' || f == 'O') {  // alternative-representation modifiers
            if (i + 1 == p.size()) break;
            f = p[++i];
        }
        switch (f) {
            case 'd': out += "dd"; break;
            case 'e': out += "d"; break;
            case 'm': out += "mm"; break;
            case 'Y': out += "yyyy"; break;
            case 'y': out += "yy"; break;
            case 'H': out += "hh"; break;
            case 'k': out += "h"; break;
            case 'I': case 'l': out += "h"; break;
            case 'M': out += "nn"; break;
            case 'S': out += "ss"; break;
            case 'p': case 'P': out += "AM/PM"; break;
            case 'D': out += "mm/dd/yy"; break;
            case 'F': out += "yyyy-mm-dd"; break;
            case 'T': out += "hh:nn:ss"; break;
            case 'R': out += "hh:nn"; break;
            case 'r': out += "h:nn:ss AM/PM"; break;
            case '%': out += "\"%\""; break;
            default: break;  // names of days and months have no place in a numeric format
        }
    }
    return out;
}

TFormatSettings FormatSettingsFromLocale() {
    TFormatSettings fs;
    const char* previous = std::setlocale(LC_TIME, nullptr);
    // Copied, because the next setlocale call may overwrite the returned string.
    std::string saved = previous ? previous : "C";
    const char* name = std::setlocale(LC_TIME, "");
    // A null name means the environment's locale is not available; the default settings then
    // stand. The patterns must be read before the old locale is put back.
    if (name && std::string(name) != "C" && std::string(name) != "POSIX")
        fs = FormatSettingsFromPatterns(nl_langinfo(D_FMT), nl_langinfo(T_FMT));
    std::setlocale(LC_TIME, saved.c_str());
    return fs;
}

TFormatSettings FormatSettingsFromPatterns(std::string_view datePattern, std::string_view timePattern) {
    TFormatSettings fs;
    // The C locale's own patterns (C.UTF-8 and its kin carry them too) are no user's choice.
    if (datePattern == "%m/%d/%y" && timePattern == "%H:%M:%S") return fs;
    if (!datePattern.empty()) fs.ShortDateFormat = TranslateStrftimePattern(datePattern);
    if (!timePattern.empty()) fs.LongTimeFormat = TranslateStrftimePattern(timePattern);
    // The first separator in the pattern wins: "dd.mm.yyyy" sets a dot.
    for (char c : fs.ShortDateFormat)
        if (c == '/' || c == '.' || c == '-') { fs.DateSeparator = c; break; }
    return fs;
}

AnsiString FormatDateTime(std::string_view f, TDateTime value, const TFormatSettings& fs) {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(value, y, mo, d);
    DecodeTime(value, h, mi, s, ms);
    // A marker anywhere, even after the hours, puts every hour field on the 12-hour clock, where 0
    // and 12 both show as 12 and 13 as 1.
    bool ampm = f.find("AM/PM") != std::string_view::npos || f.find("am/pm") != std::string_view::npos;
    int h12 = h % 12 == 0 ? 12 : h % 12;
    std::string out;
    bool lastWasHour = false;
    // Counts how often letter `c` repeats from `i`, in either case; `c` must be lower-case.
    auto run = [&](std::size_t i, char c) {
        std::size_t n = 0;
        while (i + n < f.size() && (f[i + n] | 0x20) == c) ++n;
        return n;
    };
    for (std::size_t i = 0; i < f.size();) {
        char c = f[i];
        char lc = static_cast<char>(c | 0x20);
        if (c == '"' || c == '\'') {
            std::size_t e = f.find(c, i + 1);
            // A quote left open takes the rest of the pattern as literal text.
            if (e == std::string_view::npos) e = f.size();
            out.append(f.substr(i + 1, e - i - 1));
            i = e + 1;
            continue;
        }
        // Tested before the letter runs, which would otherwise print the "M" as a month and the
        // "/" as the date separator.
        if (f.substr(i, 5) == "AM/PM" || f.substr(i, 5) == "am/pm") {
            bool upper = c == 'A';
            out += h < 12 ? (upper ? "AM" : "am") : (upper ? "PM" : "pm");
            i += 5;
            continue;
        }
        std::size_t n = (lc >= 'a' && lc <= 'z') ? run(i, lc) : 0;
        switch (n ? lc : '\0') {
            case 'd': out += n >= 2 ? Two(d) : std::to_string(d); break;
            case 'm':
                // "hh:mm" prints minutes and "dd.mm" the month, depending on whether an hour came
                // just before.
                if (lastWasHour) out += n >= 2 ? Two(mi) : std::to_string(mi);
                else out += n >= 2 ? Two(mo) : std::to_string(mo);
                break;
            // Three or more letters give the full year, fewer the last two digits: 2005 reads
            // "05".
            case 'y': out += n >= 3 ? std::to_string(y) : Two(y % 100); break;
            case 'h': { int hv = ampm ? h12 : h; out += n >= 2 ? Two(hv) : std::to_string(hv); break; }
            case 'n': out += n >= 2 ? Two(mi) : std::to_string(mi); break;
            case 's': out += n >= 2 ? Two(s) : std::to_string(s); break;
            case 'z': {
                std::string z = std::to_string(ms);
                // 7 ms reads "007" for "zzz" and "7" for "z".
                out += n >= 3 ? std::string(3 - z.size(), '0') + z : z;
                break;
            }
            default:
                if (c == '/') out += fs.DateSeparator;
                else if (c == ':') out += fs.TimeSeparator;
                else out += c;
                // A letter that is no field is copied one at a time, whatever its run length.
                n = 1;
        }
        // Colons, spaces and the "m" run itself keep the hour in mind; any other field or
        // separator handled here ends it.
        if (lc == 'h') lastWasHour = true;
        else if (lc != ':' && lc != ' ' && !(n && lc == 'm')) lastWasHour = false;
        i += n;
    }
    // Only patterns without a day or year letter get the sign: -0.25 with "hh:nn" reads "-06:00".
    if (value < 0 && f.find_first_of("dDyY") == std::string_view::npos) {
        // A negative duration (time left past a limit) reads as minus the elapsed time.
        out.insert(out.begin(), '-');
    }
    return AnsiString(out);
}

AnsiString DateToStr(TDateTime value) { return FormatDateTime(FormatSettings().ShortDateFormat, value); }
AnsiString TimeToStr(TDateTime value) { return FormatDateTime(FormatSettings().LongTimeFormat, value); }
