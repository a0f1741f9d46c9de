// The host's script: one command a line, "#" starts a comment (at the start of a line or
// after a blank). Read all at once, so a script with a bad line is refused before anything
// of it runs; errors name the line.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

enum class CommandKind { Start, Wait, Key, Click, ClickText, Set, Check, Select, Snapshot, Screenshot, Finalize };

struct ScriptCommand {
    int line = 0;
    CommandKind kind = CommandKind::Snapshot;
    std::string name;         // control name (click, set, check, select), text (click-text), file
    std::string value;        // set: the edit's new text
    std::int32_t p1 = 0, p2 = 0;  // start: the host values
    std::int64_t ms = 0;      // wait
    int key = 0;              // key: virtual-key code
    bool ctrl = false, shift = false, alt = false;
    bool on = false;          // check
    int index = 0;            // select
};

struct ScriptError {
    int line = 0;
    std::string message;
};

// Parses the whole text; on the first bad line returns nothing and fills `error`.
std::optional<std::vector<ScriptCommand>> ParseScript(const std::string& text, ScriptError& error);

// Reads a file; false when it cannot be read.
bool ReadTextFile(const std::string& path, std::string& text);
