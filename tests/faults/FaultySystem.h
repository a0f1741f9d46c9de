// System services that fail on purpose: the real services, with chosen appends refused or cut
// short by a real file-size limit, and the log folder's lookups counted.
#pragma once

#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <set>
#include <string>

#include "SystemServices.h"

class FaultySystem : public ScriptedSystem {
public:
    enum class Append {
        Works,
        Refused,   // the file cannot be opened: an unwritable file or folder
        FullDisk,  // the file may grow by `room` bytes only: a real short write, then EFBIG
    };
    Append append = Append::Works;
    std::size_t room = 0;
    // 1-based numbers of the appends the fault hits; empty: every append.
    std::set<int> faultyAppends;

    mutable int appends = 0;
    mutable int logFolderLookups = 0;  // DirectoryExists on a folder named like the module's

    bool DirectoryExists(const AnsiString& path) const override {
        if (path.view().ends_with("/Log/qel_ZarvelinCzyt")) ++logFolderLookups;
        return ScriptedSystem::DirectoryExists(path);
    }

    bool AppendToFile(const AnsiString& path, std::string_view bytes) const override {
        ++appends;
        const bool hit = append != Append::Works && (faultyAppends.empty() || faultyAppends.count(appends) > 0);
        if (!hit) return ScriptedSystem::AppendToFile(path, bytes);
        if (append == Append::Refused) return false;
        return AppendWithinLimit(path, bytes);
    }

private:
    // The real append under a file-size limit of the file's size plus `room`: the kernel takes
    // what fits and refuses the rest, as on a disk that has just filled up.
    bool AppendWithinLimit(const AnsiString& path, std::string_view bytes) const {
        struct stat st {};
        const rlim_t size = stat(NativePath(path).c_str(), &st) == 0 ? static_cast<rlim_t>(st.st_size) : 0;
        rlimit saved{};
        getrlimit(RLIMIT_FSIZE, &saved);
        rlimit limited = saved;
        limited.rlim_cur = size + room;
        void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
        setrlimit(RLIMIT_FSIZE, &limited);
        const bool ok = ScriptedSystem::AppendToFile(path, bytes);
        setrlimit(RLIMIT_FSIZE, &saved);
        signal(SIGXFSZ, oldHandler);
        return ok;
    }
};
