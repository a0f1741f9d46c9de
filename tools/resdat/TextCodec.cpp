/*
 * Converts UTF-8 strictly to Windows-1250, words the problems this finds, and prepares
 * Windows-1250 text for display. Utf8ToCp1250 walks its input one code point at a time through
 * Decode and stops at the first it cannot convert, filling a CodecProblem that Describe turns into
 * a message. Printable goes the opposite way for output. The functions share no state, so they can
 * be called in any order.
 */
#include "TextCodec.h"

#include <cstdio>

#include "Cp1250.h"

namespace {

// One code point from `s` at `i`; 0 length for malformed input (overlong forms and
// surrogates included).
std::size_t Decode(std::string_view s, std::size_t i, char32_t& cp) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t len = 0;
    char32_t min = 0;
    if (c < 0x80) { cp = c; return 1; }
    if ((c & 0xE0) == 0xC0) { cp = c & 0x1F; len = 2; min = 0x80; }
    else if ((c & 0xF0) == 0xE0) { cp = c & 0x0F; len = 3; min = 0x800; }
    else if ((c & 0xF8) == 0xF0) { cp = c & 0x07; len = 4; min = 0x10000; }
    else return 0;
    // Checked before the continuation bytes are read, so a sequence cut off at the end (E2 82
    // alone) does not run past the view.
    if (i + len > s.size()) return 0;
    for (std::size_t k = 1; k < len; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = cp << 6 | (cc & 0x3F);
    }
    // The minimum depends on the length: C0 80 gives 0, below 0x80, so it is refused.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return len;
}

}  // namespace

// On failure `out` keeps what was converted before the problem.
bool Utf8ToCp1250(std::string_view utf8, std::string& out, CodecProblem* problem) {
    out.clear();
    out.reserve(utf8.size());
    std::size_t line = 1;
    for (std::size_t i = 0; i < utf8.size();) {
        char32_t cp = 0;
        const std::size_t len = Decode(utf8, i, cp);
        const int byte = len ? cp1250::FromUnicode(cp) : -1;
        if (byte < 0) {
            // Decode may leave a half-built value in cp, so malformed input reports 0.
            if (problem) *problem = CodecProblem{line, len ? cp : 0, len == 0};
            return false;
        }
        // Counted after the newline itself has converted, so a problem gets the line it stands on.
        if (cp == '\n') ++line;
        out.push_back(static_cast<char>(byte));
        i += len;
    }
    return true;
}

std::string Describe(const CodecProblem& problem) {
    if (problem.malformed) return "malformed UTF-8";
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(problem.codePoint));
    std::string text = "character ";
    text += code;
    // The character itself, as long as it is printable.
    if (problem.codePoint >= 0x20 && problem.codePoint != 0x7F && !(problem.codePoint >= 0x80 && problem.codePoint < 0xA0)) {
        // Re-encodes the character for the message: U+044F becomes D1 8F.
        char32_t cp = problem.codePoint;
        std::string utf8;
        if (cp < 0x800) {
            utf8 += static_cast<char>(0xC0 | (cp >> 6));
        } else if (cp < 0x10000) {
            utf8 += static_cast<char>(0xE0 | (cp >> 12));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        } else {
            utf8 += static_cast<char>(0xF0 | (cp >> 18));
            utf8 += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            utf8 += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        }
        utf8 += static_cast<char>(0x80 | (cp & 0x3F));
        text += " '" + utf8 + "'";
    }
    return text + " has no Windows-1250 form";
}

std::string Printable(std::string_view cp1250Text) {
    std::string shown;
    std::size_t plain = 0;  // start of the run not yet converted
    // Ordinary bytes are converted a run at a time: for "a", tab, "b" the loop flushes "a", writes
    // \x09, and the last flush adds "b".
    auto flush = [&](std::size_t end) { shown += cp1250::ToUtf8(cp1250Text.substr(plain, end - plain)); };
    for (std::size_t i = 0; i < cp1250Text.size(); ++i) {
        const auto b = static_cast<unsigned char>(cp1250Text[i]);
        if (b >= 0x20 && b != 0x7F) continue;
        flush(i);
        static const char hex[] = "0123456789abcdef";
        shown += "\\x";
        shown += hex[b >> 4];
        shown += hex[b & 15];
        plain = i + 1;
    }
    flush(cp1250Text.size());
    return shown;
}

std::string Quoted(std::string_view text) {
    std::string q;
    q.reserve(text.size() + 2);
    q += '\'';
    q += text;
    q += '\'';
    return q;
}

std::string_view SkipBom(std::string_view utf8) {
    return utf8.starts_with("\xEF\xBB\xBF") ? utf8.substr(3) : utf8;
}
