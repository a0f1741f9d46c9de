// Daily log files: one folder per module under the suite's log folder, one file per day, one
// time-stamped line per event. Logging is best effort: nothing here ever throws or reports a
// failure, a line that cannot be written is simply dropped.
#pragma once

#include "AnsiString.h"
#include "DateTime.h"

// The suite's folder for this user:
//   APPDATA (set, not empty) + "/Quillet/Tremorak";
//   else the per-user data folder (XDG_DATA_HOME, set and not empty, else $HOME/.local/share)
//   + "/Quillet/Tremorak";
//   else the host executable's folder.
AnsiString LogBaseFolder();

// <base>/Log/<module>/<short date, "/" replaced by "-">.log for the day of `moment`.
AnsiString LogFilePath(const AnsiString& module, TDateTime moment);

// Creates <base>/Log and <base>/Log/<module> when missing, one level each: if <base> is missing
// nothing is created. Under the per-user data folder the suite's "Quillet/Tremorak" levels are
// created first (nothing else on this platform makes them); the data folder itself, APPDATA and
// the executable's folder are never created.
void InitLogFolder(const AnsiString& module);

// Deletes the module's *.log files last modified more than 92 days before today's midnight.
// Folders, hidden and system entries are never touched; a file that cannot go stays.
void DeleteOldLogs(const AnsiString& module);

// The module's log folder as found at one moment: a training finds it once, at its first
// line, and writes every further line through it (the environment is not read, nor the folder
// looked for, once per line). A folder missing then drops every line written through it; one
// removed later drops the lines its file can no longer take.
struct TLogFolder {
    AnsiString module;
    AnsiString folder;     // <base>/Log/<module>
    bool present = false;  // the folder existed when it was found
};
TLogFolder FindLogFolder(const AnsiString& module);

// Appends "<long time> > <text>\n" to today's file. The text is rewritten first: "; " becomes
// ";", and the module name without its first four characters is removed in any letter case
// (settings keys carry it as a prefix). Never creates folders: without the module's folder
// the line is dropped.
void WriteLog(const AnsiString& module, const AnsiString& text);
// The same through a folder found before. A line is written whole or not at all.
void WriteLog(const TLogFolder& log, const AnsiString& text);
