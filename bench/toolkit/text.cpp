// Font fitting: one text measured at every size from 1 to 48, for the twelve item labels of
// a task. The first pass opens the fonts; the figures are for the warm cache that a running
// training sees from its second task on.
#include <benchmark/benchmark.h>

#include "FontCache.h"
#include "Graphics.h"

namespace {

const char* const kItems[12] = {"kot", "pies", "krowa", "samochód", "jabłko", "gruszka",
                                "śliwka", "żółw", "niedźwiedź", "łódź podwodna", "źrebię", "ćma"};

void FitLabels(benchmark::State& state, TFontStyles style) {
    AnsiString items[12];
    for (int i = 0; i < 12; ++i) items[i] = AnsiString::FromUtf8(kItems[i]);
    TFont font;
    font.SetName("Arial");
    font.SetStyle(style);
    for (auto _ : state) {
        for (const AnsiString& text : items) {
            for (int points = 1; points <= 48; ++points) {
                font.SetSize(points);
                benchmark::DoNotOptimize(fonts::Measure(font, text));
            }
        }
    }
    state.counters["fonts_open"] = static_cast<double>(fonts::Stats().fontsCached);
}

void BM_FitTwelveLabels(benchmark::State& state) { FitLabels(state, 0); }
void BM_FitTwelveLabelsBold(benchmark::State& state) { FitLabels(state, fsBold); }
BENCHMARK(BM_FitTwelveLabels)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FitTwelveLabelsBold)->Unit(benchmark::kMillisecond);

// The same loop with nothing cached: every size opens its font again.
void BM_FitTwelveLabelsCold(benchmark::State& state) {
    AnsiString items[12];
    for (int i = 0; i < 12; ++i) items[i] = AnsiString::FromUtf8(kItems[i]);
    TFont font;
    font.SetName("Arial");
    for (auto _ : state) {
        state.PauseTiming();
        fonts::ClearCache();
        state.ResumeTiming();
        for (const AnsiString& text : items) {
            for (int points = 1; points <= 48; ++points) {
                font.SetSize(points);
                benchmark::DoNotOptimize(fonts::Measure(font, text));
            }
        }
    }
}
BENCHMARK(BM_FitTwelveLabelsCold)->Unit(benchmark::kMillisecond);

}  // namespace
