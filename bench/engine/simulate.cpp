// Whole trainings through the engine: 10,000 trainings of simulated patients on the real
// material, on virtual time. Every tenth training starts a new patient on level 1, so the
// mix holds full 30-minute trainings as well as short ones at the top level.
// The log folder is there, as for an installed module: every line is written to a real file.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "CZarvelinCzyt.h"
#include "Clock.h"
#include "Random.h"
#include "Simulation.h"
#include "SystemServices.h"

namespace {

void BM_TenThousandTrainings(benchmark::State& state) {
    SystemServices real;
    ScriptedSystem sys;
    sys.exeFolder = real.ExeFolder();
    if (!std::filesystem::is_regular_file((sys.exeFolder + "/" + kArchiveFileName).ToUtf8())) {
        state.SkipWithError("qel_ZarvelinCzyt.dat is not beside the benchmark; build the archive_data target");
        return;
    }
    // The suite's folder under a private APPDATA; the engine makes Log/qel_ZarvelinCzyt in it.
    char pattern[] = "/tmp/bench-trainings-XXXXXX";
    if (!mkdtemp(pattern)) {
        state.SkipWithError("no temporary folder");
        return;
    }
    const std::filesystem::path appData = pattern;
    std::filesystem::create_directories(appData / "Quillet" / "Tremorak");
    sys.env["APPDATA"] = AnsiString::FromUtf8(appData.string());
    SetSystem(&sys);
    VirtualClock clock;
    SetClock(&clock);
    {
        CZarvelinCzyt engine;
        if (!engine.LoadMaterial()) {
            state.SkipWithError("the material did not load");
        } else {
            long long tasks = 0;
            for (auto _ : state) {
                GlobalRandom().Seed(1);
                Trainer trainer(engine, clock, 1);
                for (int t = 0; t < 10'000; ++t) {
                    if (t % 10 == 0) {
                        engine.settings = CProperties{};
                        engine.settings.level = 0;
                        engine.settings.tempo = 2;
                    }
                    PatientModel patient;
                    patient.p = 0.5 + 0.05 * (t / 10 % 10);
                    tasks += trainer.RunTraining(patient).tasks;
                }
            }
            // What reached the disk, so a run whose lines went nowhere shows at once.
            std::uintmax_t logBytes = 0;
            for (const auto& f : std::filesystem::recursive_directory_iterator(appData / "Quillet" / "Tremorak" / "Log"))
                if (f.is_regular_file()) logBytes += f.file_size();
            state.counters["tasks"] = benchmark::Counter(static_cast<double>(tasks), benchmark::Counter::kAvgIterations);
            state.counters["log bytes"] = benchmark::Counter(static_cast<double>(logBytes), benchmark::Counter::kAvgIterations);
            state.counters["trainings/s"] =
                benchmark::Counter(10'000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        }
    }
    SetClock(nullptr);
    SetSystem(nullptr);
    std::filesystem::remove_all(appData);
}
BENCHMARK(BM_TenThousandTrainings)->Unit(benchmark::kMillisecond);

}  // namespace
