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

// Appends "<long time> > <text>\n" to today's file. The text is rewritten first: "; " becomes
// ";", and the module name without its first four characters is removed in any letter case
// (settings keys carry it as a prefix). Never creates folders: without the module's folder
// the line is dropped.
void WriteLog(const AnsiString& module, const AnsiString& text);
