// Files, folders, the environment and the executable's folder, behind one replaceable object.
//
// Paths are module texts (Windows-1250) built with kPathDelim; they are converted to the
// file system's UTF-8 here and nowhere else. Tests install a ScriptedSystem to choose the
// executable's folder and the environment without touching the real ones.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "AnsiString.h"
#include "DateTime.h"

constexpr char kPathDelim = '/';

struct TSearchEntry {
    AnsiString name;        // file name without folder
    bool directory = false;
    bool hidden = false;    // a name starting with "." counts as hidden
    bool readOnly = false;  // no write permission for the owner
    bool system = false;    // anything that is neither a regular file nor a folder
    TDateTime modified = 0; // last modification, local time
};

class SystemServices {
public:
    virtual ~SystemServices() = default;

    // Folder of the running executable (the host program), without a trailing separator.
    virtual AnsiString ExeFolder() const;
    // True and the value when the variable is set (an empty value counts as set).
    virtual bool GetEnv(const AnsiString& name, AnsiString& value) const;

    virtual bool FileExists(const AnsiString& path) const;       // a regular file
    virtual bool DirectoryExists(const AnsiString& path) const;
    // Entries of `folder` whose names match `pattern` ("*" and "?" wildcards, case-sensitive).
    virtual std::vector<TSearchEntry> ListFolder(const AnsiString& folder, std::string_view pattern) const;
    virtual bool DeleteFile(const AnsiString& path) const;
    // Creates one folder level; fails when the parent is missing or the folder exists.
    virtual bool CreateDir(const AnsiString& path) const;
    // Appends bytes to a file, creating it when missing: all of them or, on failure, none.
    virtual bool AppendToFile(const AnsiString& path, std::string_view bytes) const;

    // File-system form of a module path.
    static std::string NativePath(const AnsiString& path) { return path.ToUtf8(); }
};

// Real services with the executable's folder and the environment replaced by hand.
class ScriptedSystem : public SystemServices {
public:
    AnsiString exeFolder;
    std::map<std::string, AnsiString> env;  // unset when absent

    AnsiString ExeFolder() const override { return exeFolder; }
    bool GetEnv(const AnsiString& name, AnsiString& value) const override;
};

SystemServices& Sys();
// Installs other services (null puts the real ones back); the caller keeps ownership.
void SetSystem(SystemServices* services);

// "*" and "?" matching as the folder listing uses it.
bool WildcardMatch(std::string_view pattern, std::string_view name);
