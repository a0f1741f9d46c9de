/*
 * Turns script text into a list of typed commands, or into one error carrying its line number.
 * ParseScript takes the text a line at a time, cuts the comment off and gives the remainder to a
 * LineReader, which is consumed from the left: first the command word, then the arguments its
 * branch expects. Whatever is still unread afterwards is an error, so a branch has to take
 * everything that belongs to it. Integers go through ParseInt with the caller's range.
 * ReadTextFile returns raw bytes and leaves byte order marks and line endings to ParseScript.
 */
#include "Script.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string_view>

namespace {

// Both methods eat what they return, so call order matters: from "set box  a b", two Word calls
// give "set" and "box", and Rest then gives "a b".
struct LineReader {
    std::string rest;

    // Next blank-separated word; empty at the end.
    std::string Word() {
        std::size_t i = 0;
        while (i < rest.size() && std::isspace(static_cast<unsigned char>(rest[i]))) ++i;
        std::size_t end = i;
        while (end < rest.size() && !std::isspace(static_cast<unsigned char>(rest[end]))) ++end;
        // On a blank or empty remainder both indexes equal the size, which substr accepts and
        // answers with an empty string.
        std::string word = rest.substr(i, end - i);
        rest.erase(0, end);
        return word;
    }
    // Everything left, without surrounding blanks.
    std::string Rest() {
        std::size_t b = 0, e = rest.size();
        while (b < e && std::isspace(static_cast<unsigned char>(rest[b]))) ++b;
        while (e > b && std::isspace(static_cast<unsigned char>(rest[e - 1]))) --e;
        std::string text = rest.substr(b, e - b);
        rest.clear();
        return text;
    }
};

std::string StripComment(const std::string& line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A '#' inside a word stays: "set box a#b # note" becomes "set box a#b ". It also means
        // that no argument can begin with '#'. The cast is needed because isspace is undefined for
        // negative char values.
        if (line[i] == '#' && (i == 0 || std::isspace(static_cast<unsigned char>(line[i - 1])))) return line.substr(0, i);
    }
    return line;
}

bool ParseInt(const std::string& text, long long low, long long high, long long& out) {
    if (text.empty()) return false;
    const char* begin = text.data();
    // from_chars takes a leading '-' but no '+', so the plus is skipped by hand; a lone "+" then
    // has no digits and fails.
    if (*begin == '+') ++begin;
    auto result = std::from_chars(begin, text.data() + text.size(), out);
    // Requiring the parse to reach the end refuses "12x", and ec catches values too big for long
    // long. `out` may already be written when this returns false, so callers use it only after
    // true.
    return result.ec == std::errc() && result.ptr == text.data() + text.size() && out >= low && out <= high;
}

// Key names for the codes scripts use most; any code can also be given as a number.
const std::map<std::string, int>& KeyNames() {
    // Names must be lower case here, because the lookup lowers the script's word first.
    static const std::map<std::string, int> names = {
        {"tab", 9},       {"enter", 13},   {"pause", 19},  {"escape", 27},   {"space", 32},
        {"left", 37},     {"up", 38},      {"right", 39},  {"down", 40},     {"multiply", 106},
        {"add", 107},     {"divide", 111},
    };
    return names;
}

}  // namespace

std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, ScriptError& error) {
    std::vector<ScriptCommand> commands;
    // A UTF-8 byte order mark some editors write first is no part of the first command.
    constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
    // Left in place, the mark would stick to the first word and make it an unknown command.
    std::istringstream in(text.starts_with(kByteOrderMark) ? text.substr(kByteOrderMark.size()) : text);
    std::string raw;
    int number = 0;
    // Captures `number` by reference, so the error names the line being parsed at the time of the
    // call.
    auto fail = [&](const std::string& message) {
        error.line = number;
        error.message = message;
        return std::nullopt;
    };
    while (std::getline(in, raw)) {
        // Counted before blank and comment lines are skipped, so the number matches what an editor
        // shows.
        ++number;
        if (!raw.empty() && raw.back() == '\r') raw.pop_back();
        LineReader r{StripComment(raw)};
        const std::string word = r.Word();
        if (word.empty()) continue;
        ScriptCommand c;
        c.line = number;
        long long n = 0;
        if (word == "start") {
            c.kind = CommandKind::Start;
            // Declarators are initialised left to right, so `a` is surely the first word and `b`
            // the second.
            const std::string a = r.Word(), b = r.Word();
            if (a.empty() || b.empty()) return fail("start needs two numbers: start P1 P2");
            // Parsing into long long lets the range be checked before narrowing: 2147483648 is
            // refused here instead of wrapping in the cast.
            if (!ParseInt(a, INT32_MIN, INT32_MAX, n)) return fail("start: '" + a + "' is not a 32-bit integer");
            c.p1 = static_cast<std::int32_t>(n);
            if (!ParseInt(b, INT32_MIN, INT32_MAX, n)) return fail("start: '" + b + "' is not a 32-bit integer");
            c.p2 = static_cast<std::int32_t>(n);
        } else if (word == "wait") {
            c.kind = CommandKind::Wait;
            const std::string a = r.Word();
            if (a.empty()) return fail("wait needs a number of seconds");
            double seconds = 0;
            auto result = std::from_chars(a.data(), a.data() + a.size(), seconds);
            // from_chars also accepts "nan" and "inf". NaN would slip through both comparisons,
            // hence isfinite. The upper limit is 30 days, 30 * 86400 = 2592000 seconds.
            if (result.ec != std::errc() || result.ptr != a.data() + a.size() || !std::isfinite(seconds) ||
                seconds < 0 || seconds > 30.0 * 86400)
                return fail("wait: '" + a + "' is not a number of seconds from 0 to 2592000");
            // Rounds to the nearest millisecond: 1.2346 gives 1235, and 0.0004 gives 0. The
            // longest wait, 2592000000 ms, does not fit in 32 signed bits, so ms is 64-bit.
            c.ms = std::llround(seconds * 1000.0);
        } else if (word == "key") {
            c.kind = CommandKind::Key;
            const std::string code = r.Word();
            if (code.empty()) return fail("key needs a virtual-key code");
            std::string lower;
            // Only the key name ignores case, so "Escape" works, while "Ctrl" as a modifier is
            // refused below.
            for (char ch : code) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if (auto it = KeyNames().find(lower); it != KeyNames().end()) c.key = it->second;
            else if (ParseInt(code, 1, 254, n)) c.key = static_cast<int>(n);
            else return fail("key: '" + code + "' is neither a virtual-key code (1 to 254) nor a key name");
            // Reads until the line is used up; modifiers may come in any order, and a repeated one
            // changes nothing.
            for (std::string mod = r.Word(); !mod.empty(); mod = r.Word()) {
                if (mod == "ctrl") c.ctrl = true;
                else if (mod == "shift") c.shift = true;
                else if (mod == "alt") c.alt = true;
                else return fail("key: unknown modifier '" + mod + "' (ctrl, shift or alt)");
            }
        } else if (word == "click" || word == "click-text") {
            c.kind = word == "click" ? CommandKind::Click : CommandKind::ClickText;
            // A control name is a single word, but a panel's text may contain blanks, so
            // click-text takes the rest of the line.
            c.name = word == "click" ? r.Word() : r.Rest();
            if (c.name.empty()) return fail(word + " needs " + (word == "click" ? "a control name" : "a text"));
        } else if (word == "set") {
            c.kind = CommandKind::Set;
            c.name = r.Word();
            c.value = r.Rest();
            // An empty value is refused too, so a script cannot use set to clear an edit.
            if (c.name.empty() || c.value.empty()) return fail("set needs a control name and a value: set NAME VALUE");
        } else if (word == "check") {
            c.kind = CommandKind::Check;
            c.name = r.Word();
            const std::string state = r.Word();
            if (c.name.empty() || (state != "on" && state != "off")) return fail("check needs a name and on or off: check NAME on|off");
            c.on = state == "on";
        } else if (word == "select") {
            c.kind = CommandKind::Select;
            c.name = r.Word();
            const std::string index = r.Word();
            if (c.name.empty() || index.empty()) return fail("select needs a name and an index: select NAME INDEX");
            if (!ParseInt(index, 0, 1000000, n)) return fail("select: '" + index + "' is not an index (0 or more)");
            c.index = static_cast<int>(n);
        } else if (word == "snapshot") {
            c.kind = CommandKind::Snapshot;
        } else if (word == "screenshot") {
            c.kind = CommandKind::Screenshot;
            c.name = r.Rest();
            if (c.name.empty()) return fail("screenshot needs a file name");
        } else if (word == "finalize") {
            c.kind = CommandKind::Finalize;
        } else {
            return fail("unknown command '" + word + "'");
        }
        // Catches surplus arguments: "start 1 2 3" leaves "3" and is refused. The three kinds
        // named here have already taken the rest of the line themselves.
        if (!r.Rest().empty() && c.kind != CommandKind::ClickText && c.kind != CommandKind::Set &&
            c.kind != CommandKind::Screenshot)
            return fail(word + ": unexpected text after the command");
        commands.push_back(std::move(c));
    }
    // A script with no commands yields an empty list, which is distinct from the nullopt of a
    // failed parse.
    return commands;
}

bool ReadTextFile(const std::string& path, std::string& text) {
    // A folder opens like a file here and reads as nothing.
    std::error_code ec;
    // The error_code overload does not throw; a missing path gives false here and is then refused
    // when the stream fails to open.
    if (std::filesystem::is_directory(path, ec)) return false;
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream all;
    // For an empty file this inserts nothing and sets failbit on `all`, but str() still gives an
    // empty text and the read counts as a success.
    all << in.rdbuf();
    text = all.str();
    return true;
}
