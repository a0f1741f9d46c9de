// bench_host: the module as a host meets it.
//   BM_InitializeScriptForms   dlopen once, then InitializeScriptForms per iteration (the
//                              settings form, the exercise window, the material from the
//                              archive); FinalizeScriptForms outside the timing. Aim: < 30 ms.
//   BM_OpenAndInitialise       the first contact: dlopen, InitializeScriptForms, and back.
//   BM_HostTrainingPeakRss     tremorak-host in its script mode through one training of ten
//                              answers; the child's peak resident set (counter peak_rss_MB).
//                              Aim: < 60 MB.
// The module, the host and the archive are looked up beside this executable (bin/).
#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "SystemServices.h"
#include "Toolkit.h"
#include "qel_ZarvelinCzyt.h"

namespace {

std::string BinFolder() { return Sys().ExeFolder().ToUtf8(); }

// Logs go to a scratch folder, not to the user's.
struct Scratch {
    Scratch() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bench-host-XXXXXX").string();
        dir = mkdtemp(pattern.data());
        std::filesystem::create_directories(dir + "/xdg");
        sys.exeFolder = AnsiString::FromUtf8(BinFolder());
        sys.env["XDG_DATA_HOME"] = AnsiString::FromUtf8(dir + "/xdg");
        SetSystem(&sys);
    }
    ~Scratch() {
        SetSystem(nullptr);
        std::filesystem::remove_all(dir);
    }
    std::string dir;
    ScriptedSystem sys;
};

struct Module {
    explicit Module(const std::string& path) : handle(dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL)) {
        if (!handle) return;
        init = reinterpret_cast<int32_t (*)(void*, void*)>(dlsym(handle, "InitializeScriptForms"));
        finalize = reinterpret_cast<void (*)()>(dlsym(handle, "FinalizeScriptForms"));
    }
    ~Module() {
        if (handle) dlclose(handle);
    }
    void* handle;
    int32_t (*init)(void*, void*) = nullptr;
    void (*finalize)() = nullptr;
};

void BM_InitializeScriptForms(benchmark::State& state) {
    Scratch scratch;
    Module module(BinFolder() + "/libqel_ZarvelinCzyt.so");
    if (!module.handle || !module.init) {
        state.SkipWithError("cannot load the module");
        return;
    }
    for (auto _ : state) {
        if (module.init(Application, Screen) != 0) {
            state.SkipWithError("InitializeScriptForms answered -1 (archive missing?)");
            break;
        }
        state.PauseTiming();
        module.finalize();
        ProcessDeferredDeletes();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InitializeScriptForms)->Unit(benchmark::kMillisecond);

void BM_OpenAndInitialise(benchmark::State& state) {
    Scratch scratch;
    for (auto _ : state) {
        Module module(BinFolder() + "/libqel_ZarvelinCzyt.so");
        if (!module.handle || module.init(Application, Screen) != 0) {
            state.SkipWithError("cannot load or initialise the module");
            break;
        }
        module.finalize();
        ProcessDeferredDeletes();
    }
}
BENCHMARK(BM_OpenAndInitialise)->Unit(benchmark::kMillisecond);

void BM_HostTrainingPeakRss(benchmark::State& state) {
    Scratch scratch;
    const std::string script = scratch.dir + "/training.txt";
    {
        std::ofstream out(script);
        out << "set ELiczbaPoprawek 0\nstart 1 2\nwait 8\n";
        for (int i = 0; i < 10; ++i) out << "key space\nwait 0.5\nkey enter\nwait 25\nsnapshot\n";
        out << "key escape\nwait 15\n";
    }
    double peakMb = 0;
    for (auto _ : state) {
        const pid_t child = fork();
        if (child == 0) {
            setenv("XDG_DATA_HOME", (scratch.dir + "/xdg").c_str(), 1);
            unsetenv("APPDATA");
            unsetenv("DISPLAY");
            if (!freopen("/dev/null", "w", stdout)) _exit(127);
            const std::string host = BinFolder() + "/tremorak-host";
            execl(host.c_str(), host.c_str(), "--script", script.c_str(), "--start", "2013-05-14 12:00:00",
                  static_cast<char*>(nullptr));
            _exit(127);
        }
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("tremorak-host failed");
            break;
        }
        peakMb = std::max(peakMb, usage.ru_maxrss / 1024.0);  // kilobytes on Linux
    }
    state.counters["peak_rss_MB"] = peakMb;
}
BENCHMARK(BM_HostTrainingPeakRss)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
