// The host's command line.
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "DateTime.h"
#include "Host.h"

namespace {

// "YYYY-MM-DD HH:MM:SS" as a date-time value.
bool ParseMoment(const std::string& text, TDateTime& out) {
    int y, mo, d, h, mi, s;
    char tail;
    // Exactly six conversions are wanted. "2024-01-02 03:04:05x" also fills tail and gives seven,
    // and a moment without seconds gives five; both are refused. The widths are upper limits, so
    // "2024-1-5 7:00:00" passes.
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
    if (y < 1900 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 ||
        mi < 0 || s < 0)
        return false;
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    // The table allows 29 days in February, so common years need the extra test: 2000-02-29
    // passes, 1900-02-29 does not. The month was checked above, which keeps the index within the
    // table.
    if (d > days[mo - 1] || (mo == 2 && d == 29 && !leap)) return false;
    out = EncodeDate(y, mo, d) + EncodeTime(h, mi, s, 0);
    return true;
}

}  // namespace

bool ParseHostOptions(int argc, char** argv, HostOptions& o, std::string& error) {
    // Options are taken from left to right. A repeated one replaces the earlier value, and those
    // already stored stay in `o` when a later one fails.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument whatever it looks like and moves i past it, so "--script
        // --headless" names a script called "--headless".
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            error.clear();
            return false;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--script") {
            if (!value(o.script)) return false;
        } else if (arg == "--start") {
            if (!value(v)) return false;
            TDateTime moment = 0;
            if (!ParseMoment(v, moment)) {
                error = "--start: '" + v + "' is not a moment \"YYYY-MM-DD HH:MM:SS\"";
                return false;
            }
            o.start = moment;
        } else if (arg == "--short-date-format") {
            if (!value(o.shortDateFormat)) return false;
        } else if (arg == "--long-time-format") {
            if (!value(o.longTimeFormat)) return false;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            errno = 0;
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            // Each test catches what strtoull lets through: no text at all, trailing characters,
            // overflow (only errno tells), and a leading minus, which it would wrap round to a
            // large positive number. 4294967296 parses but is one too many for 32 bits.
            if (v.empty() || *end || errno || n > 0xFFFFFFFFull || v[0] == '-') {
                error = "--seed: '" + v + "' is not a number from 0 to 4294967295";
                return false;
            }
            o.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--results") {
            if (!value(o.results)) return false;
            // The CSV and the picture are written beside it as .csv and .png: a results file
            // with one of those extensions would share its file with one of them.
            std::string extension = std::filesystem::path(o.results).extension().string();
            // Compared in lower case, so "run.CSV" is refused like "run.csv"; a name without an
            // extension passes.
            for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            if (extension == ".csv" || extension == ".png") {
                error = "--results: '" + o.results +
                        "' ends in .csv or .png, the extensions of the table and the picture written beside it "
                        "(choose a name such as results.jsonl)";
                return false;
            }
        } else if (arg == "--shots") {
            if (!value(o.shots)) return false;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

