// soak: many scripted trainings, one after the other, in one tremorak-host process on the
// virtual clock. Checks every callback and the daily log; with --memory it also reports the
// host's resident memory after training 10 and after the last one.
//
//   soak [--trainings N] [--tasks K] [--memory] [--host PATH] [--keep DIR]
//
// Each training: start i 1000+i, K answers with Enter (no corrections, so each finishes a
// task), then Escape; every tenth (5, 15, ...) is ended by Escape before its first task. Every
// callback must carry its own host values, its tasks, a user break and its percent (99 from
// three tasks), one without a task the initial levels and reaction times; the log must hold
// the start and the closing line of every training,
// each a whole line. Exit status 0 when all of that holds, 1 otherwise, 2 for a bad command
// line. The memory figures are reported, not judged here: bench/run.sh holds them to their aim.
//
// Memory is read from /proc while the host is held at a known point: after training 10 and
// after the last, the script asks for a screenshot into a FIFO whose pipe is 4 KiB; the host
// blocks while writing the picture, and the resident set is read then, in the same state
// each time. The host's own results file is not written (no --results): what is measured is
// the module and the toolkit across trainings.
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "AnsiString.h"

namespace fs = std::filesystem;

namespace {

struct Options {
    int trainings = 1000;
    int tasks = 3;
    bool memory = false;
    std::string host;
    std::string keep;
};

// The value text of "name" in a JSON line of the host (numbers, booleans); "" when absent.
std::string Field(const std::string& line, const std::string& name) {
    const std::string key = "\"" + name + "\":";
    const std::size_t at = line.find(key);
    if (at == std::string::npos) return "";
    std::size_t end = at + key.size();
    while (end < line.size() && line[end] != ',' && line[end] != '}') ++end;
    return line.substr(at + key.size(), end - at - key.size());
}

int Count(const std::string& text, const std::string& part) {
    int n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

long RssKb(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("VmRSS:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    }
    return -1;
}

// Training i (1-based) ends before its first task.
bool EndsBeforeATask(int i) { return i % 10 == 5; }

std::string Script(const Options& o) {
    std::ostringstream s;
    s << "set ELiczbaPoprawek 0\n";
    for (int i = 1; i <= o.trainings; ++i) {
        s << "start " << i << " " << 1000 + i << "\nwait " << (EndsBeforeATask(i) ? 3 : 8) << "\n";
        for (int t = 0; t < (EndsBeforeATask(i) ? 0 : o.tasks); ++t) s << "key enter\nwait 25\n";
        s << "key escape\nwait 15\n";
        if (!o.memory) continue;
        // The first picture warms the caches the later ones use; the probes hold the host.
        if (i == 1) s << "screenshot warm.png\n";
        if (i == 10 || i == o.trainings) s << "screenshot probe.png\n";
    }
    return s.str();
}

// What the parent saw of the host's run.
struct Run {
    int status = -1;
    std::vector<std::string> lines;
    std::vector<long> probesKb;  // resident set at each probe, in the script's order
    double seconds = 0;
};

// Reads the host's output and serves the probe FIFO until the host ends.
Run RunHost(const Options& o, const fs::path& dir) {
    Run run;
    const fs::path fifo = dir / "probe.png";
    if (o.memory && mkfifo(fifo.c_str(), 0600) != 0) {
        std::perror("soak: mkfifo");
        return run;
    }
    int out[2];
    if (pipe(out) != 0) return run;
    const auto started = std::chrono::steady_clock::now();
    const pid_t child = fork();
    if (child == 0) {
        dup2(out[1], 1);
        close(out[0]);
        close(out[1]);
        const int err = open((dir / "err.txt").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (err >= 0) dup2(err, 2);
        if (chdir(dir.c_str()) != 0) _exit(127);
        setenv("HOME", dir.c_str(), 1);
        setenv("XDG_DATA_HOME", (dir / "xdg").c_str(), 1);
        unsetenv("APPDATA");
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        execl(o.host.c_str(), o.host.c_str(), "--script", "script.txt", "--start", "2013-05-14 12:00:00", "--seed", "3",
              "--short-date-format", "yyyy-mm-dd", "--long-time-format", "hh:nn:ss", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(out[1]);

    int probe = -1;  // the FIFO's reading end, opened before the host can reach it
    const auto openProbe = [&] {
        if (!o.memory) return;
        probe = open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
        if (probe >= 0) fcntl(probe, F_SETPIPE_SZ, 4096);
    };
    openProbe();
    bool probeMeasured = false;
    std::string pending;
    char buffer[65536];
    for (bool outOpen = true; outOpen;) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {probe, POLLIN, 0}};
        if (poll(fds, probe >= 0 ? 2 : 1, 1000) < 0) break;
        if (fds[0].revents) {
            const ssize_t n = read(out[0], buffer, sizeof buffer);
            if (n <= 0) {
                outOpen = false;
            } else {
                pending.append(buffer, static_cast<std::size_t>(n));
                for (std::size_t nl; (nl = pending.find('\n')) != std::string::npos; pending.erase(0, nl + 1))
                    run.lines.push_back(pending.substr(0, nl));
            }
        }
        if (probe >= 0 && fds[1].revents) {
            if (!probeMeasured) {
                // Wait until the pipe is full: the host is then blocked inside the picture's
                // write (or, should the picture be smaller than the pipe, until it is gone).
                for (int queued = 0; ioctl(probe, FIONREAD, &queued) == 0 && queued < 4096;) {
                    pollfd hangup{probe, 0, 0};
                    if (poll(&hangup, 1, 0) > 0 && (hangup.revents & POLLHUP)) break;
                    usleep(500);
                }
                run.probesKb.push_back(RssKb(child));
                probeMeasured = true;
            }
            const ssize_t n = read(probe, buffer, sizeof buffer);
            if (n == 0) {  // the picture is written: ready for the next probe
                close(probe);
                probeMeasured = false;
                openProbe();
            }
        }
    }
    if (probe >= 0) close(probe);
    close(out[0]);
    int status = 0;
    waitpid(child, &status, 0);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    return run;
}

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

bool ParseArgs(int argc, char** argv, Options& o) {
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        const bool hasValue = i + 1 < argc;
        if (a == "--trainings" && hasValue) o.trainings = std::atoi(argv[++i]);
        else if (a == "--tasks" && hasValue) o.tasks = std::atoi(argv[++i]);
        else if (a == "--host" && hasValue) o.host = argv[++i];
        else if (a == "--keep" && hasValue) o.keep = argv[++i];
        else if (a == "--memory") o.memory = true;
        else return false;
    }
    return o.trainings >= 1 && o.tasks >= 0 && (!o.memory || o.trainings > 10);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    if (!ParseArgs(argc, argv, o)) {
        std::fprintf(stderr, "usage: soak [--trainings N] [--tasks K] [--memory (N > 10)] [--host PATH] [--keep DIR]\n");
        return 2;
    }
    if (o.host.empty()) o.host = (fs::canonical("/proc/self/exe").parent_path() / "tremorak-host").string();

    fs::path dir;
    if (o.keep.empty()) {
        std::string pattern = (fs::temp_directory_path() / "soak-XXXXXX").string();
        if (!mkdtemp(pattern.data())) return 2;
        dir = pattern;
    } else {
        dir = o.keep;
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    fs::create_directories(dir / "xdg");
    std::ofstream(dir / "script.txt", std::ios::binary) << Script(o);

    const Run run = RunHost(o, dir);
    std::vector<std::string> faults;
    if (run.status != 0) faults.push_back("the host ended with status " + std::to_string(run.status) + ": " + ReadAll(dir / "err.txt"));

    // Every callback: its own host values, the tasks answered, a user break.
    int callbacks = 0, asExpected = 0;
    for (const std::string& line : run.lines) {
        if (line.find("\"event\":\"callback\"") == std::string::npos) continue;
        ++callbacks;
        const int i = callbacks;
        const int tasks = std::atoi(Field(line, "taskCount").c_str());
        const int expected = EndsBeforeATask(i) ? 0 : o.tasks;
        bool ok = Field(line, "hostParam1") == std::to_string(i) && Field(line, "hostParam2") == std::to_string(1000 + i) &&
                  tasks == expected &&
                  std::atoi(Field(line, "correctCount").c_str()) + std::atoi(Field(line, "incorrectCount").c_str()) == tasks &&
                  Field(line, "userBreak") == "1" && Field(line, "percent") == (expected >= 3 ? "99" : "0");
        if (expected == 0) {
            ok = ok && Field(line, "levelStart") == "100" && Field(line, "levelStop") == "0" && Field(line, "minReaction") == "60" &&
                 Field(line, "maxReaction") == "0";
        }
        if (ok) ++asExpected;
        else if (faults.size() < 10) faults.push_back("training " + std::to_string(i) + ": " + line);
    }
    const int shown = Count(ReadAll(dir / "script.txt"), "start ");
    int returned = 0;
    for (const std::string& line : run.lines) returned += line.find("\"call\":\"ShowExerForm\"") != std::string::npos && Field(line, "result") == "0";
    if (callbacks != o.trainings || returned != shown) {
        faults.push_back(std::to_string(callbacks) + " callbacks and " + std::to_string(returned) + " ShowExerForm results 0 for " +
                         std::to_string(o.trainings) + " trainings");
    }

    // The log: every file of the folder (the virtual days pass midnight), whole lines only.
    std::string log;
    const fs::path logFolder = dir / "xdg/Quillet/Tremorak/Log/qel_ZarvelinCzyt";
    std::map<std::string, std::string> files;
    std::error_code ec;
    for (const auto& f : fs::directory_iterator(logFolder, ec)) files[f.path().filename().string()] = ReadAll(f.path());
    const std::regex whole("[0-9]{2}:[0-9]{2}:[0-9]{2} > [^\n]+\n");
    int logLines = 0, badLines = 0;
    for (const auto& [name, text] : files) {
        for (std::size_t at = 0; at < text.size();) {
            std::size_t nl = text.find('\n', at);
            const std::string line = text.substr(at, nl == std::string::npos ? std::string::npos : nl - at + 1);
            ++logLines;
            if (!std::regex_match(line, whole)) {
                if (++badLines <= 3) faults.push_back("log " + name + ": not a whole line: " + AnsiString(line.c_str()).ToUtf8());
            }
            at = nl == std::string::npos ? text.size() : nl + 1;
        }
        log += text;
    }
    const auto lines = [&](const char* utf8) { return Count(log, std::string(AnsiString::FromUtf8(utf8).view())); };
    const int starts = lines("> Właściwości: ");
    int endedEarly = 0;
    for (int i = 1; i <= o.trainings; ++i) endedEarly += EndsBeforeATask(i);
    const int closings = lines(("> Zamknięcie: Ekranow=" + std::to_string(o.tasks) + ";").c_str()) +
                         (o.tasks == 0 ? 0 : lines("> Zamknięcie: Ekranow=0;"));
    if (o.tasks != 0 && lines("> Zamknięcie: Ekranow=0;") != endedEarly) faults.push_back("log: not one closing line per training without a task");
    const int loads = lines("> Ładowanie zasobów zakończone pomyślnie.");
    if (starts != o.trainings || closings != o.trainings || loads != 1) {
        faults.push_back("log: " + std::to_string(starts) + " start lines, " + std::to_string(closings) + " closing lines, " +
                         std::to_string(loads) + " load lines for " + std::to_string(o.trainings) + " trainings");
    }

    std::printf("trainings: %d (%d tasks each, %d of them ended before a task)\n", o.trainings, o.tasks, endedEarly);
    std::printf("results as expected: %d of %d\n", asExpected, o.trainings);
    std::printf("log lines: %d in %zu files (%d start, %d closing, %d not whole)\n", logLines, files.size(), starts, closings, badLines);
    std::printf("wall time: %.2f s\n", run.seconds);
    if (o.memory) {
        if (run.probesKb.size() != 2 || run.probesKb[0] < 0 || run.probesKb[1] < 0) {
            faults.push_back("the resident set was not read at both probes");
        } else {
            const double growthMb = (run.probesKb[1] - run.probesKb[0]) / 1024.0;
            std::printf("rss at training 10: %.2f MB\n", run.probesKb[0] / 1024.0);
            std::printf("rss at training %d: %.2f MB\n", o.trainings, run.probesKb[1] / 1024.0);
            std::printf("rss growth from training 10: %.3f MB\n", growthMb);
            std::printf("rss growth below 1 MB: %s\n", growthMb < 1.0 ? "yes" : "no");
        }
    }
    for (const std::string& f : faults) std::fprintf(stderr, "soak: %s\n", f.c_str());
    if (o.keep.empty()) fs::remove_all(dir);
    return faults.empty() ? 0 : 1;
}
