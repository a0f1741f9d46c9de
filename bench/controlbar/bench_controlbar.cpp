// The bar's two costs at run time: BuildBar(10, ...) on a full-HD bar, caption fitting and
// the info area included, with the fonts already opened (the window builds the bar at every
// showing); and SetClock over the 51 steps of a run-down (fraction 1 down to 0 by 0.02).
#include <benchmark/benchmark.h>

#include "CClockMSz.h"
#include "Toolkit.h"
#include "UntControlPanel.h"

namespace {

struct Scene {
    Scene() {
        SetBackend(&backend);
        form.SetBorderStyle(bsNone);
        form.SetBounds(0, 0, 1920, 1080);
        form.Show();
        bar.SetParent(&form);
        bar.SetBounds(0, 1080 - 135, 1920, 135);
    }
    ~Scene() { SetBackend(nullptr); }
    HeadlessBackend backend;
    TForm form{nullptr};
    ControlPanel bar{&form, ARCHIVE_PATH};
};

void BM_BuildBarLayout10(benchmark::State& state) {
    Scene scene;
    scene.bar.BuildBar(10, false, true, 40, true, true);  // opens the fonts: the cache is warm
    for (auto _ : state) {
        scene.bar.BuildBar(10, false, true, 40, true, true);
        benchmark::DoNotOptimize(scene.bar.PGotowe);
    }
}
BENCHMARK(BM_BuildBarLayout10)->Unit(benchmark::kMillisecond);

void BM_ClockRunDown(benchmark::State& state) {
    Scene scene;
    scene.bar.BuildBar(10, false, true, 40, true, true);
    for (auto _ : state) {
        for (int i = 50; i >= 0; --i) scene.bar.SetClock(static_cast<float>(i) * 0.02f);
        state.PauseTiming();
        scene.bar.SetClock(1.0f);  // back to the full dial for the next run-down
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClockRunDown)->Unit(benchmark::kMicrosecond);

}  // namespace
