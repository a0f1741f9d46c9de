// The exercise window at 1920 x 1080 on the headless backend, with the archive built beside
// the benchmark: a full drawing of the window while a task waits for its answer, and ShowTask
// (the items into the panels with their common font fitted, then shuffled).
#include <benchmark/benchmark.h>

#include <memory>

#include "Toolkit.h"
#include "ZarvelinCzytMainForm.h"
#include "ZarvelinCzytPanelForm.h"

namespace {

// One window, shown and on its first task, for the whole run.
struct Session {
    Session() {
        SetClock(&clock);
        SetBackend(&backend);
        backend.SetScreenSize(1920, 1080);
        settings = std::make_unique<TZarvelinCzytPanelForm>(Application);
        window = std::make_unique<TZarvelinCzytMainForm>(Application, settings.get());
        window->Show();
        for (int i = 0; i < 20 && window->Engine().task.phase != 0; ++i) Application->AdvanceTime(1000);
    }
    bool Ready() const { return !window->LoadFailed() && window->Engine().task.phase == 0 && window->Engine().task.itemCount > 0; }

    VirtualClock clock;
    HeadlessBackend backend;
    std::unique_ptr<TZarvelinCzytPanelForm> settings;
    std::unique_ptr<TZarvelinCzytMainForm> window;
};

Session& TheSession() {
    static Session* s = new Session();  // left to the process's end, as the module's forms are
    return *s;
}

void BM_RenderDuringATask(benchmark::State& state) {
    Session& s = TheSession();
    if (!s.Ready()) {
        state.SkipWithError("the archive beside the benchmark did not load");
        return;
    }
    TBitmap frame;
    for (auto _ : state) {
        RenderForm(*s.window, frame);
        benchmark::DoNotOptimize(frame.Pixel(0, 0));
    }
    state.counters["width"] = frame.Width();
    state.counters["height"] = frame.Height();
}
BENCHMARK(BM_RenderDuringATask)->Unit(benchmark::kMillisecond);

// Items of one letter grow to the largest size, 48; long ones stop the fitting early.
void BM_ShowTask(benchmark::State& state) {
    Session& s = TheSession();
    if (!s.Ready()) {
        state.SkipWithError("the archive beside the benchmark did not load");
        return;
    }
    const bool longItems = state.range(0) != 0;
    const char* shortItems[] = {"as", "ul", "oko", "ja"};
    const char* longOnes[] = {"samochód osobowy", "pociąg towarowy", "rower górski", "hulajnoga elektryczna z siodełkiem"};
    CCwiczenie task;
    task.itemCount = 4;
    for (int i = 0; i < 4; ++i) task.items[i] = AnsiString::FromUtf8(longItems ? longOnes[i] : shortItems[i]);
    for (auto _ : state) {
        s.window->ShowTask(task);
        benchmark::DoNotOptimize(s.window->ItemFontSize());
    }
    state.counters["font"] = s.window->ItemFontSize();
}
BENCHMARK(BM_ShowTask)->Arg(0)->Arg(1)->ArgName("long")->Unit(benchmark::kMicrosecond);

}  // namespace
