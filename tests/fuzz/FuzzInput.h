// Shared by the fuzz targets: the input as a file the archive reader can open, and quiet
// system services (no log folder, no sound device unless a target asks for one).
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "AnsiString.h"
#include "SystemServices.h"

namespace fuzz {

// A finding: something that must hold for every input did not.
[[noreturn]] inline void Fail(const char* what) {
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
    std::abort();
}
inline void Check(bool holds, const char* what) {
    if (!holds) Fail(what);
}

// One in-memory file, rewritten for every input. The archive reader opens it by path like
// any archive, through /proc/self/fd, so nothing touches the disk.
class InputFile {
public:
    InputFile() {
        fd_ = memfd_create("fuzz-input", 0);
        if (fd_ < 0) Fail("memfd_create");
        path_ = "/proc/self/fd/" + std::to_string(fd_);
    }
    void Write(const std::uint8_t* data, std::size_t size) {
        if (ftruncate(fd_, 0) != 0) Fail("ftruncate");
        std::size_t done = 0;
        while (done < size) {
            const ssize_t n = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
            if (n <= 0) Fail("pwrite");
            done += static_cast<std::size_t>(n);
        }
    }
    AnsiString Path() const { return AnsiString::FromUtf8(path_); }

private:
    int fd_ = -1;
    std::string path_;
};

// Executable folder that does not exist and no environment: the log folder is never found,
// so no line is written anywhere.
inline void InstallQuietSystem() {
    static ScriptedSystem quiet;
    quiet.exeFolder = "/nonexistent-fuzz-folder"_a;
    SetSystem(&quiet);
}

inline void PutInt32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}

// An archive of one entry: `name` (Windows-1250) holding `data`.
inline std::vector<std::uint8_t> OneEntryArchive(std::string_view name, const std::uint8_t* data, std::size_t size,
                                                 std::uint8_t type) {
    std::vector<std::uint8_t> b;
    b.reserve(4 + name.size() + 17 + size);
    PutInt32(b, 1);
    PutInt32(b, 0);
    b.insert(b.end(), name.begin(), name.end());
    b.push_back(0);
    PutInt32(b, static_cast<std::uint32_t>(4 + name.size() + 17));
    PutInt32(b, static_cast<std::uint32_t>(size));
    PutInt32(b, type);
    b.insert(b.end(), data, data + size);
    return b;
}

}  // namespace fuzz
