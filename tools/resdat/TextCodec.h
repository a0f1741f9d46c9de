// UTF-8 to Windows-1250 for the tool's inputs: names in manifests and folders, text entries,
// material files. Unlike the module's lenient conversion, a character the code page lacks
// is an error that can name its line.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

struct CodecProblem {
    std::size_t line = 0;      // 1-based
    char32_t codePoint = 0;    // the character, when the UTF-8 was well formed
    bool malformed = false;    // bytes that are not UTF-8 at all
};

// Converts `utf8`; false at the first problem, which is described in `problem`.
bool Utf8ToCp1250(std::string_view utf8, std::string& out, CodecProblem* problem = nullptr);

// "character U+044F 'я' has no Windows-1250 form" or "malformed UTF-8".
std::string Describe(const CodecProblem& problem);

// Module text (Windows-1250) as UTF-8 for a terminal: control bytes (below 32, and 127) are
// written as \xNN, so a hostile archive cannot move the cursor, recolour or retitle the
// terminal, and a name cannot break the tab-separated listing. Everything else reads as is.
std::string Printable(std::string_view cp1250Text);

// 'text', for messages.
std::string Quoted(std::string_view text);

// Drops a leading UTF-8 byte order mark.
std::string_view SkipBom(std::string_view utf8);
