/*
 * Turns a double into text by a picture string, using separators read once from the user's locale.
 * FormatFloat splits the picture into sections, parses the first, and rounds the value by it to
 * learn whether it counts as zero; only then does it pick the section that writes the value. The
 * chosen section becomes a Picture, and the digits are rounded again to that section's own
 * decimals before grouping, trimming and literal text are applied. The separators are one shared
 * settings object, so an assignment to it changes the next call.
 */
#include "NumberFormat.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "Cp1250.h"

namespace {

constexpr char kNoBreakSpace = static_cast<char>(0xA0);

// Accepts a locale text only if it converts cleanly to exactly one byte, since the settings hold
// one char per separator. A null or empty text gives the fallback.
char SeparatorFrom(const char* utf8, char fallback, bool spaceLike) {
    if (!utf8 || !*utf8) return fallback;
    bool ok = true;
    const std::string bytes = cp1250::FromUtf8(utf8, '?', &ok);
    if (ok && bytes.size() == 1) return bytes[0];
    // U+202F (narrow no-break space) and the like: the nearest byte there is.
    return spaceLike ? kNoBreakSpace : fallback;
}

// One section of a picture, split into what stands before the digits, the digits' rules and
// what stands after them.
struct Picture {
    std::string prefix, suffix;
    // Fewest integer digits to write; shorter numbers are padded with zeros on the left.
    int minInteger = 0;
    // The value is rounded to maxDecimals, then trailing zeros are dropped down to minDecimals.
    int minDecimals = 0, maxDecimals = 0;
    bool grouped = false;
    // Also set by a bare point; from then on literal text goes to the suffix instead of the
    // prefix.
    bool hasDigits = false;
};

Picture Parse(std::string_view s) {
    Picture p;
    bool afterPoint = false, digitsEnded = false;
    std::size_t i = 0;
    auto literal = [&](std::string text) {
        if (!p.hasDigits) p.prefix += text;
        else {
            // Once text follows the digits, later '0', '#', '.' and ',' are plain text too, so "0
            // m0" ends in the literal " m0".
            digitsEnded = true;
            p.suffix += text;
        }
    };
    while (i < s.size()) {
        const char c = s[i];
        if (c == '"' || c == '\'') {
            const std::size_t end = s.find(c, i + 1);
            // A quote that is never closed takes the whole rest of the section as text.
            literal(std::string(s.substr(i + 1, end == std::string_view::npos ? std::string_view::npos : end - i - 1)));
            i = end == std::string_view::npos ? s.size() : end + 1;
            continue;
        }
        const bool digit = c == '0' || c == '#';
        if ((digit || c == '.' || c == ',') && !digitsEnded) {
            if (digit) {
                p.hasDigits = true;
                if (afterPoint) {
                    ++p.maxDecimals;
                    // A '0' makes every decimal place up to it required, including a '#' before
                    // it: "0.0#0" keeps three decimals.
                    if (c == '0') p.minDecimals = p.maxDecimals;
                } else if (c == '0' || p.minInteger > 0) {
                    // Counting starts at the first '0', and each later '#' counts as well: "#,##0"
                    // needs one digit, "0##" needs three.
                    ++p.minInteger;
                }
            } else if (c == '.') {
                if (!afterPoint) p.hasDigits = true;
                afterPoint = true;
            } else if (!afterPoint) {
                p.grouped = true;
            }
        } else {
            literal(std::string(1, c));
        }
        ++i;
    }
    return p;
}

// Splits at semicolons outside quotes. The result has at least one element, so sections[0] exists
// even for an empty text. The views point into `s`, which must outlive them.
std::vector<std::string_view> Sections(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    char quote = 0;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (quote) {
            if (s[i] == quote) quote = 0;
        } else if (s[i] == '"' || s[i] == '\'') {
            quote = s[i];
        } else if (s[i] == ';') {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(s.substr(start));
    return out;
}

// |value| rounded to `decimals` places, halves away from zero, as integer and fraction digits.
void Digits(double magnitude, int decimals, std::string& integer, std::string& fraction) {
    const double scale = std::pow(10.0, decimals);
    const double scaled = std::round(magnitude * scale);
    char buf[400];
    std::snprintf(buf, sizeof buf, "%.0f", scaled);
    std::string all = buf;
    // Pads so that at least one integer digit remains after the split: 0.05 with two decimals
    // scales to "5", becomes "005" and splits into "0" and "05".
    if (static_cast<int>(all.size()) <= decimals) all.insert(0, static_cast<std::size_t>(decimals + 1 - static_cast<int>(all.size())), '0');
    integer = all.substr(0, all.size() - static_cast<std::size_t>(decimals));
    fraction = all.substr(all.size() - static_cast<std::size_t>(decimals));
}

std::string Write(const Picture& p, double magnitude, const TNumberFormatSettings& fs) {
    std::string integer, fraction;
    Digits(magnitude, p.maxDecimals, integer, fraction);
    // Without a required integer digit a lone zero disappears: "#.##" writes 0.5 as ".5".
    if (integer == "0" && p.minInteger == 0) integer.clear();
    while (static_cast<int>(integer.size()) < p.minInteger) integer.insert(0, 1, '0');
    if (p.grouped && integer.size() > 3) {
        std::string grouped;
        const std::size_t lead = integer.size() % 3;
        for (std::size_t i = 0; i < integer.size(); ++i) {
            // `lead` is the length of the short first group. For "1234567" it is 1, so separators
            // go in before positions 1 and 4, giving "1,234,567".
            if (i > 0 && (i + 3 - lead) % 3 == 0) grouped += fs.ThousandSeparator;
            grouped += integer[i];
        }
        integer = grouped;
    }
    while (static_cast<int>(fraction.size()) > p.minDecimals && fraction.back() == '0') fraction.pop_back();
    std::string out = p.prefix + integer;
    // The decimal separator appears only when a decimal digit is left after trimming, so "0.##"
    // writes 2 as "2".
    if (!fraction.empty()) out += fs.DecimalSeparator + fraction;
    return out + p.suffix;
}

}  // namespace

TNumberFormatSettings NumberFormatSettingsFromTexts(const char* decimalPoint, const char* thousandsSep) {
    const TNumberFormatSettings defaults;
    TNumberFormatSettings fs;
    fs.DecimalSeparator = SeparatorFrom(decimalPoint, defaults.DecimalSeparator, false);
    fs.ThousandSeparator = SeparatorFrom(thousandsSep, defaults.ThousandSeparator, true);
    return fs;
}

TNumberFormatSettings NumberFormatSettingsFromLocale() {
    const char* previous = std::setlocale(LC_NUMERIC, nullptr);
    // Copied because the next setlocale call may overwrite the text the pointer refers to.
    const std::string saved = previous ? previous : "C";
    TNumberFormatSettings fs;
    if (std::setlocale(LC_NUMERIC, "")) {
        const std::lconv* lc = std::localeconv();
        // The texts belong to the C library and may change with the locale, so they are converted
        // before the old locale is put back.
        fs = NumberFormatSettingsFromTexts(lc->decimal_point, lc->thousands_sep);
    }
    // The rest of the process (printf, stream parsing) keeps the C rules.
    std::setlocale(LC_NUMERIC, saved.c_str());
    return fs;
}

TNumberFormatSettings& NumberFormatSettings() {
    // The locale is read once, at the first call; later changes to it have no effect here.
    static TNumberFormatSettings settings = NumberFormatSettingsFromLocale();
    return settings;
}

AnsiString FormatFloat(const AnsiString& format, double value) {
    const TNumberFormatSettings& fs = NumberFormatSettings();
    if (std::isnan(value)) return "NAN";
    if (std::isinf(value)) return value > 0 ? "INF" : "-INF";
    if (format.IsEmpty()) {
        char buf[64];
        std::snprintf(buf, sizeof buf, "%.15g", value);
        std::string s = buf;
        // The point from printf is replaced by the user's separator; this form has no thousands
        // grouping.
        if (const std::size_t dot = s.find('.'); dot != std::string::npos) s[dot] = fs.DecimalSeparator;
        return AnsiString(s);
    }
    const auto sections = Sections(format.view());
    const Picture first = Parse(sections[0]);
    const double magnitude = std::fabs(value);
    std::string integer, fraction;
    Digits(magnitude, first.maxDecimals, integer, fraction);
    // Tested on the rounded digits, not on the value: -0.004 with "0.00" counts as zero and is
    // written "0.00" without a minus sign. The decimals of the first section decide this, even if
    // another section has more.
    const bool roundsToZero = integer.find_first_not_of('0') == std::string::npos && fraction.find_first_not_of('0') == std::string::npos;
    // Passes exact zero, so a third section with more decimals does not bring back the part that
    // was rounded away. An empty third section falls through to the first.
    if (roundsToZero && sections.size() >= 3 && !sections[2].empty()) return AnsiString(Write(Parse(sections[2]), 0.0, fs));
    if (value < 0 && !roundsToZero) {
        // The section gets the magnitude, so any sign must come from its own text, such as the
        // brackets in "0.0;(0.0)".
        if (sections.size() >= 2 && !sections[1].empty()) return AnsiString(Write(Parse(sections[1]), magnitude, fs));
        // Inserted rather than "-" + text: GCC 12 warns falsely (-Wrestrict) about the latter.
        std::string text = Write(first, magnitude, fs);
        text.insert(text.begin(), '-');
        return AnsiString(text);
    }
    return AnsiString(Write(first, magnitude, fs));
}
