/*
 * Builds every log path from one base folder search and does all disk work through Sys().
 * InitLogFolder makes the folders, DeleteOldLogs prunes them, and FindLogFolder records the result
 * in a TLogFolder so that later lines skip the search. Writing creates no folder, so InitLogFolder
 * has to come before FindLogFolder where the module's folder may be missing.
 */
#include "Log.h"

#include <string>

#include "SystemServices.h"

namespace {

constexpr double kKeepDays = 92.0;

// A variable set to an empty text counts as unset, so the search moves on to the next source.
bool NonEmptyEnv(const char* name, AnsiString& value) {
    return Sys().GetEnv(name, value) && !value.IsEmpty();
}

// The per-user data folder, or empty when this user has none to offer.
AnsiString UserDataFolder() {
    AnsiString value;
    if (NonEmptyEnv("XDG_DATA_HOME", value)) return value;
    if (NonEmptyEnv("HOME", value)) return value + kPathDelim + ".local" + kPathDelim + "share";
    return {};
}

AnsiString SuiteFolder(const AnsiString& parent) { return parent + kPathDelim + "Quillet" + kPathDelim + "Tremorak"; }

// An empty `userData` covers both other bases, APPDATA and the executable's folder; InitLogFolder
// then leaves the levels of `path` alone.
struct BaseFolder {
    AnsiString path;
    AnsiString userData;  // set when `path` lies under the per-user data folder
};

BaseFolder FindBaseFolder() {
    BaseFolder base;
    AnsiString appData;
    if (NonEmptyEnv("APPDATA", appData)) {
        base.path = SuiteFolder(appData);
        return base;
    }
    base.userData = UserDataFolder();
    base.path = base.userData.IsEmpty() ? Sys().ExeFolder() : SuiteFolder(base.userData);
    return base;
}

AnsiString ModuleFolder(const AnsiString& base, const AnsiString& module) {
    return base + kPathDelim + "Log" + kPathDelim + module;
}

// The short date follows the user's locale, and a "/" in it would split the name into folders:
// 15/03/2023 gives 15-03-2023.log.
AnsiString DayFileName(TDateTime moment) { return DateToStr(moment).ReplaceAll("/", "-") + ".log"; }

void CreateMissing(const AnsiString& folder) {
    if (!Sys().DirectoryExists(folder)) Sys().CreateDir(folder);
}

}  // namespace

AnsiString LogBaseFolder() { return FindBaseFolder().path; }

AnsiString LogFilePath(const AnsiString& module, TDateTime moment) {
    return ModuleFolder(LogBaseFolder(), module) + kPathDelim + DayFileName(moment);
}

void InitLogFolder(const AnsiString& module) {
    try {
        BaseFolder base = FindBaseFolder();
        if (!base.userData.IsEmpty() && Sys().DirectoryExists(base.userData)) {
            // On Windows the suite's installer makes this folder; here nobody else would.
            CreateMissing(base.userData + kPathDelim + "Quillet");
            // Needs the "Quillet" level from the step before, since each call makes one level.
            CreateMissing(base.path);
        }
        AnsiString log = base.path + kPathDelim + "Log";
        CreateMissing(log);
        CreateMissing(log + kPathDelim + module);
    } catch (...) {
    }
}

void DeleteOldLogs(const AnsiString& module) {
    try {
        AnsiString folder = ModuleFolder(LogBaseFolder(), module);
        TDateTime today = Date();
        for (const TSearchEntry& e : Sys().ListFolder(folder, "*.log")) {
            if (e.directory || e.hidden || e.system) continue;
            // Fractions of a day count: a file last changed at 18:00, 92 days before today, is
            // 91.25 days old at midnight and stays; one from 10:00 the day before that is 92.58
            // and goes.
            if (today - e.modified > kKeepDays) Sys().DeleteFile(folder + kPathDelim + e.name);
        }
    } catch (...) {
    }
}

TLogFolder FindLogFolder(const AnsiString& module) {
    TLogFolder log;
    try {
        log.module = module;
        log.folder = ModuleFolder(LogBaseFolder(), module);
        log.present = Sys().DirectoryExists(log.folder);
    } catch (...) {
        // A failed search ends like a missing folder, and WriteLog drops the lines.
        log.present = false;
    }
    return log;
}

void WriteLog(const AnsiString& module, const AnsiString& text) { WriteLog(FindLogFolder(module), text); }

void WriteLog(const TLogFolder& log, const AnsiString& text) {
    try {
        if (!log.present) return;
        TDateTime now = Now();  // one reading, so the line's time belongs to the file's day
        AnsiString file = log.folder + kPathDelim + DayFileName(now);
        // Indexes are 0-based, so SubString(4, ...) skips four characters; a module name of four
        // or fewer leaves nothing to remove.
        AnsiString rewritten =
            text.ReplaceAll("; ", ";").RemoveAllNoCase(log.module.SubString(4, log.module.Length()).view());

        // "%s > %s\n": a text is taken up to its first zero byte, as a C string would be.
        std::string line(TimeToStr(now).c_str());
        line += " > ";
        line += rewritten.c_str();
        line += '\n';
        Sys().AppendToFile(file, line);
    } catch (...) {
    }
}
