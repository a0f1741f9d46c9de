/*
 * Gives the program its file, folder and environment access through POSIX calls, behind one
 * replaceable object. Paths are converted to native form on the way in, and names and values from
 * the system are converted from UTF-8 on the way out. Sys() returns the installed object, which is
 * the real one until SetSystem replaces it. Failures are reported as false or an empty result.
 */
#include "SystemServices.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

TDateTime FromUnixTime(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    // tm counts years from 1900 and months from 0. The time of day is added as a fraction: 18:00
    // is 64800 / 86400 = 0.75.
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           (local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec) / 86400.0;
}

SystemServices g_realSystem;
SystemServices* g_system = &g_realSystem;

}  // namespace

AnsiString SystemServices::ExeFolder() const {
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return {};
    // readlink writes no terminating zero, so the length comes from its result.
    std::string path(buf, static_cast<std::size_t>(n));
    auto slash = path.rfind('/');
    return AnsiString::FromUtf8(slash == std::string::npos ? std::string(".") : path.substr(0, slash));
}

bool SystemServices::GetEnv(const AnsiString& name, AnsiString& value) const {
    const char* v = std::getenv(name.c_str());
    if (!v) return false;
    value = AnsiString::FromUtf8(v);
    return true;
}

bool SystemServices::FileExists(const AnsiString& path) const {
    struct stat st {};
    // stat follows symbolic links, so a link to a regular file counts as a file.
    return !path.IsEmpty() && stat(NativePath(path).c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool SystemServices::DirectoryExists(const AnsiString& path) const {
    struct stat st {};
    return !path.IsEmpty() && stat(NativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::vector<TSearchEntry> SystemServices::ListFolder(const AnsiString& folder, std::string_view pattern) const {
    std::vector<TSearchEntry> out;
    std::string native = NativePath(folder);
    DIR* dir = opendir(native.c_str());
    if (!dir) return out;
    while (dirent* de = readdir(dir)) {
        std::string name = de->d_name;
        if (name == "." || name == "..") continue;
        // The pattern is matched against the converted name, while lstat below needs the original
        // bytes.
        AnsiString moduleName = AnsiString::FromUtf8(name);
        if (!WildcardMatch(pattern, moduleName.view())) continue;
        struct stat st {};
        // lstat describes a link itself, not its target, so a link is listed with `system` set and
        // `directory` clear. An entry that has vanished since readdir is skipped.
        if (lstat((native + "/" + name).c_str(), &st) != 0) continue;
        TSearchEntry e;
        e.name = moduleName;
        e.directory = S_ISDIR(st.st_mode);
        e.hidden = name[0] == '.';
        e.readOnly = (st.st_mode & S_IWUSR) == 0;
        e.system = !S_ISDIR(st.st_mode) && !S_ISREG(st.st_mode);
        e.modified = FromUnixTime(st.st_mtime);
        out.push_back(e);
    }
    closedir(dir);
    return out;
}

bool SystemServices::DeleteFile(const AnsiString& path) const {
    return !path.IsEmpty() && std::remove(NativePath(path).c_str()) == 0;
}

bool SystemServices::CreateDir(const AnsiString& path) const {
    // Creates one level only: a missing parent or an existing folder gives false.
    return !path.IsEmpty() && mkdir(NativePath(path).c_str(), 0777) == 0;
}

bool SystemServices::AppendToFile(const AnsiString& path, std::string_view bytes) const {
    // O_APPEND puts each write at the current end of the file, and O_CREAT makes a missing file.
    const int fd = open(NativePath(path).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    struct stat st {};
    // The size must be taken before the first write, since it is the point to cut back to.
    const bool sized = fstat(fd, &st) == 0;
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        // An interrupted write took nothing, so it is tried again; any other error, or a write of
        // zero bytes, ends the loop.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    // Stays false after a partial write even when the cut succeeds, so the caller learns that
    // nothing was appended.
    bool ok = done == bytes.size();
    // A file that took only part of the bytes (a full disk, a size limit) gets that part cut
    // off again: a log never ends in half a line. Only the appending program writes its file,
    // so the size before is still where the part began.
    if (!ok && done > 0 && sized && ftruncate(fd, st.st_size) != 0) ok = false;
    // Some write errors are reported only at close, so its result counts too.
    if (close(fd) != 0) ok = false;
    return ok;
}

bool ScriptedSystem::GetEnv(const AnsiString& name, AnsiString& value) const {
    // Looks only in the scripted table; an unknown name leaves `value` untouched.
    auto it = env.find(name.str());
    if (it == env.end()) return false;
    value = it->second;
    return true;
}

SystemServices& Sys() { return *g_system; }
// Null brings back the real system. The object is not owned and must outlive its use.
void SetSystem(SystemServices* services) { g_system = services ? services : &g_realSystem; }

// Matches the whole text: '?' takes exactly one byte, '*' any run including none, and letters are
// compared with case.
bool WildcardMatch(std::string_view p, std::string_view s) {
    std::size_t pi = 0, si = 0, star = std::string_view::npos, mark = 0;
    while (si < s.size()) {
        if (pi < p.size() && (p[pi] == '?' || p[pi] == s[si])) {
            ++pi;
            ++si;
        } else if (pi < p.size() && p[pi] == '*') {
            // Remembers the star and lets it take nothing at first.
            star = pi++;
            mark = si;
        } else if (star != std::string_view::npos) {
            // On a mismatch the last star takes one more byte and matching restarts behind it.
            // With "*ab" and "aab" the first try fails at the second 'a'; the star then takes one
            // 'a' and "ab" fits.
            pi = star + 1;
            si = ++mark;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    // Stars left at the end match the empty rest, so "a*" accepts "a"; any other leftover means no
    // match.
    return pi == p.size();
}
