// The reference host run as a program on a script, and what it printed: the fixture of the
// end-to-end tests that start tremorak-host.
#pragma once

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "AnsiString.h"

namespace e2e {

namespace fs = std::filesystem;

inline std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The value text of "name": in a JSON line (strings without their quotes); "" when absent.
inline std::string Field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return "";
    std::size_t i = at + key.size();
    if (line[i] == '"') {
        const std::size_t end = line.find('"', i + 1);
        return line.substr(i + 1, end - i - 1);
    }
    std::size_t end = i;
    while (end < line.size() && line[end] != ',' && line[end] != '}') ++end;
    return line.substr(i, end - i);
}

// A command the host runs under, as QEL_HOST_WRAPPER gives it (valgrind, say); empty by default.
inline std::string HostWrapper() {
    const char* wrapper = std::getenv("QEL_HOST_WRAPPER");
    return wrapper ? wrapper : "";
}

inline int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

struct HostRun {
    int status = -1;
    std::vector<std::string> lines;
    std::string err;

    std::vector<std::string> With(const std::string& part) const {
        std::vector<std::string> out;
        for (const auto& l : lines) {
            if (l.find(part) != std::string::npos) out.push_back(l);
        }
        return out;
    }
    std::vector<std::string> Callbacks() const { return With("\"event\":\"callback\""); }
    std::vector<std::string> Snapshots() const { return With("\"event\":\"snapshot\""); }
};

class HostTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "hosttest-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directories(dir / "xdg");
    }
    void TearDown() override { fs::remove_all(dir); }

    // The host on `script` (in dir/script.txt), started from dir with HOME = dir and
    // XDG_DATA_HOME = dir/xdg. `shell` runs first in the same shell (limits, say); `env`
    // adds variables ("NAME='value' ...").
    HostRun Run(const std::string& script, const std::string& args = "", const std::string& host = QEL_HOST_PATH,
                const std::string& shell = "", const std::string& env = "") {
        std::ofstream(dir / "script.txt", std::ios::binary) << script;
        const std::string command = "cd '" + dir.string() + "' && " + shell + " env -u APPDATA -u DISPLAY -u WAYLAND_DISPLAY HOME='" +
                                    dir.string() + "' XDG_DATA_HOME='" + (dir / "xdg").string() + "' " + env + " " + HostWrapper() + " '" + host +
                                    "' --script script.txt --start '2013-05-14 12:00:00' --seed 3 "
                                    "--short-date-format yyyy-mm-dd --long-time-format hh:nn:ss " + args +
                                    " > out.txt 2> err.txt";
        HostRun run;
        const int raw = std::system(command.c_str());
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::istringstream out(ReadAll(dir / "out.txt"));
        for (std::string line; std::getline(out, line);) run.lines.push_back(line);
        run.err = ReadAll(dir / "err.txt");
        return run;
    }
    std::string Log() const {
        return AnsiString(ReadAll(dir / "xdg/Quillet/Tremorak/Log/qel_ZarvelinCzyt/2013-05-14.log").c_str()).ToUtf8();
    }

    fs::path dir;
};

}  // namespace e2e
