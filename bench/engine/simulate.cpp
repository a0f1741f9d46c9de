// Whole trainings through the engine: 10,000 trainings of simulated patients on the real
// material, on virtual time. Every tenth training starts a new patient on level 1, so the
// mix holds full 30-minute trainings as well as short ones at the top level.
#include <benchmark/benchmark.h>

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
    // A log folder that does not exist: no log files are written, as for a module whose
    // log folder is missing, but every line is still built.
    sys.env["APPDATA"] = sys.exeFolder + "/bench-trainings-no-logs";
    if (!std::filesystem::is_regular_file((sys.exeFolder + "/" + kArchiveFileName).ToUtf8())) {
        state.SkipWithError("qel_ZarvelinCzyt.dat is not beside the benchmark; build the archive_data target");
        return;
    }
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
            state.counters["tasks"] = benchmark::Counter(static_cast<double>(tasks), benchmark::Counter::kAvgIterations);
            state.counters["trainings/s"] =
                benchmark::Counter(10'000.0 * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
        }
    }
    SetClock(nullptr);
    SetSystem(nullptr);
}
BENCHMARK(BM_TenThousandTrainings)->Unit(benchmark::kMillisecond);

}  // namespace
