/*
 * Turns a results record into JSON and CSV text, appends both to files and reads the JSON lines
 * back for the chart. Both formats take their names and values from Fields, so a field added there
 * appears in the JSON, the CSV header and the CSV row at once. ReadHistory relies on the compact
 * form ResultsJson writes, because JsonField searches the text instead of parsing it.
 */
#include "ResultsText.h"

#include <charconv>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "AnsiString.h"

namespace {

// A null text pointer counts as an empty text.
std::string Text(const char* moduleText) {
    return moduleText ? AnsiString(moduleText).ToUtf8() : std::string();
}

// Kept as a template so that a float is shortened as a float: 0.1f gives "0.1", while widened to
// double it would give 0.10000000149011612. to_chars ignores the locale, so the decimal mark is a
// point, and it adds no terminating zero, hence the pointer range.
template <class T>
std::string Shortest(T value) {
    char buffer[64];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

// Doubles inner quotes, so a"b becomes "a""b"; commas and line breaks may then stand inside the
// field.
std::string CsvQuote(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

// Name and value text of every field, in the record's order.
std::vector<std::pair<const char*, std::string>> Fields(const TRN_RESULTS& r, bool json) {
    // `json` matters only for script and props, the two texts; the numbers read the same in both
    // formats.
    auto text = [json](const char* t) { return json ? JsonString(Text(t)) : CsvQuote(Text(t)); };
    return {
        {"beginTime", NumberText(r.beginTime)},
        {"duration", NumberText(r.duration)},
        {"pauseTime", NumberText(r.pauseTime)},
        {"hostParam1", std::to_string(r.hostParam1)},
        {"hostParam2", std::to_string(r.hostParam2)},
        {"levelStart", std::to_string(r.levelStart)},
        {"levelStop", std::to_string(r.levelStop)},
        {"correctCount", std::to_string(r.correctCount)},
        {"incorrectCount", std::to_string(r.incorrectCount)},
        {"taskCount", std::to_string(r.taskCount)},
        {"timeoutCount", std::to_string(r.timeoutCount)},
        {"pausesTotal", std::to_string(r.pausesTotal)},
        {"presentationsTotal", std::to_string(r.presentationsTotal)},
        {"correctionsTotal", std::to_string(r.correctionsTotal)},
        {"score", NumberText(r.score)},
        {"minReaction", NumberText(r.minReaction)},
        {"maxReaction", NumberText(r.maxReaction)},
        {"meanReaction", NumberText(r.meanReaction)},
        {"script", text(r.script)},
        {"props", text(r.props)},
        {"percent", NumberText(r.percent)},
        {"userBreak", std::to_string(static_cast<int>(r.userBreak))},
    };
}

}  // namespace

std::string JsonEscape(const std::string& utf8) {
    std::string out;
    for (unsigned char c : utf8) {
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char buffer[8];
                    std::snprintf(buffer, sizeof buffer, "\\u%04x", c);
                    out += buffer;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    return out;
}

// Built by appending: GCC 12 at -O3 reports a false overlap for "\"" + text.
std::string JsonString(const std::string& utf8) {
    std::string out(1, '"');
    out += JsonEscape(utf8);
    out += '"';
    return out;
}

std::string JsonString(const AnsiString& text) { return JsonString(text.ToUtf8()); }

std::string NumberText(double value) { return Shortest(value); }
std::string NumberText(float value) { return Shortest(value); }

// The values arrive already quoted and escaped. Line breaks in texts are escaped too, which keeps
// the object on one line, as ReadHistory needs.
std::string ResultsJson(const TRN_RESULTS& results) {
    std::string out = "{";
    bool first = true;
    for (const auto& [name, value] : Fields(results, true)) {
        if (!first) out += ",";
        first = false;
        out += '"';
        out += name;
        out += "\":";
        out += value;
    }
    return out + "}";
}

std::string ResultsCsvHeader() {
    std::string out;
    // Only the names are used; the zeroed record is there so that the columns come from the same
    // list as the rows.
    TRN_RESULTS empty{};
    for (const auto& [name, value] : Fields(empty, false)) {
        if (!out.empty()) out += ",";
        out += name;
    }
    return out;
}

std::string ResultsCsvRow(const TRN_RESULTS& results) {
    std::string out;
    bool first = true;
    for (const auto& [name, value] : Fields(results, false)) {
        if (!first) out += ",";
        first = false;
        out += value;
    }
    return out;
}

bool AppendResults(const TRN_RESULTS& results, const std::string& jsonlPath, const std::string& csvPath,
                   std::string& error) {
    namespace fs = std::filesystem;
    std::error_code ec;
    // A folder that cannot be created is not reported here; opening the file in it then fails and
    // sets `error`. A bare file name has no parent and needs no folder.
    for (const std::string& path : {jsonlPath, csvPath}) {
        const fs::path folder = fs::path(path).parent_path();
        if (!folder.empty()) fs::create_directories(folder, ec);
    }
    {
        // The JSON record goes first and its file is closed before the CSV is touched. If the CSV
        // then fails, the JSON line stays, so calling again would append it twice.
        std::ofstream jsonl(jsonlPath, std::ios::app | std::ios::binary);
        jsonl << ResultsJson(results) << "\n";
        if (!jsonl) {
            error = "cannot write " + jsonlPath;
            return false;
        }
    }
    // Must be worked out before the stream is opened, because append mode creates the file. An
    // existing file of zero length gets the header as well.
    const bool fresh = !fs::exists(csvPath, ec) || fs::file_size(csvPath, ec) == 0;
    std::ofstream csv(csvPath, std::ios::app | std::ios::binary);
    if (fresh) csv << ResultsCsvHeader() << "\n";
    csv << ResultsCsvRow(results) << "\n";
    if (!csv) {
        error = "cannot write " + csvPath;
        return false;
    }
    return true;
}

std::string JsonField(const std::string& line, const std::string& name) {
    // The quotes and colon are part of the search, so no blank may stand before the colon. A text
    // value holding the same words cannot match, since JsonEscape puts a backslash before its
    // quotes.
    const std::string key = "\"" + name + "\":";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return {};
    std::size_t i = at + key.size();
    if (i < line.size() && line[i] == '"') {
        std::string value;
        for (++i; i < line.size() && line[i] != '"'; ++i) {
            // Copies the backslash and steps on, so the character after it is taken as it is: in
            // a\"b the inner quote does not end the value.
            if (line[i] == '\\' && i + 1 < line.size()) value += line[i++];
            value += line[i];
        }
        return value;
    }
    std::size_t end = i;
    while (end < line.size() && line[end] != ',' && line[end] != '}' && line[end] != ']') ++end;
    // A bare value runs to the next comma or closing bracket: "levelStop":7, gives 7.
    return line.substr(i, end - i);
}

// A file that cannot be opened gives an empty list, the same as one without usable lines.
std::vector<SavedTraining> ReadHistory(const std::string& jsonlPath) {
    std::vector<SavedTraining> out;
    std::ifstream in(jsonlPath, std::ios::binary);
    std::string line;
    while (std::getline(in, line)) {
        SavedTraining t;
        const std::string begin = JsonField(line, "beginTime"), stop = JsonField(line, "levelStop"),
                          score = JsonField(line, "score");
        // These three are required; levelStart and taskCount fall back to 0 when absent.
        if (begin.empty() || stop.empty() || score.empty()) continue;
        // stod and stoi throw on text that is no number or is out of range; the catch then drops
        // that line alone and reading goes on.
        try {
            t.beginTime = std::stod(begin);
            t.levelStop = std::stoi(stop);
            t.score = std::stod(score);
            const std::string start = JsonField(line, "levelStart"), tasks = JsonField(line, "taskCount");
            t.levelStart = start.empty() ? 0 : std::stoi(start);
            t.taskCount = tasks.empty() ? 0 : std::stoi(tasks);
        } catch (...) {
            continue;
        }
        out.push_back(t);
    }
    return out;
}
