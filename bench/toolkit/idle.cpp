// Idle cost of the SDL loop: one shown form whose label a 1-second timer updates, run for
// ten seconds; prints the CPU time taken as a share of one core. Needs a display, e.g.
//   xvfb-run -a -s "-screen 0 1280x1024x24" bench_idle [seconds] [--full-screen]
// --full-screen shows the form as the training window is shown: borderless and maximised.
// Without one it says so and ends (exit status 0), so it can sit in a build of any machine.
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "SdlBackend.h"
#include "Toolkit.h"

namespace {
double CpuSeconds() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}
}  // namespace

int main(int argc, char** argv) {
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 10;
    const bool fullScreen = argc > 2 && std::string(argv[2]) == "--full-screen";
    if (seconds <= 0 || (argc > 2 && !fullScreen) || argc > 3) {
        std::fprintf(stderr, "usage: bench_idle [seconds] [--full-screen]\n");
        return 2;
    }
    if (!InstallSdlBackend()) {
        std::printf("bench_idle: no display, nothing measured\n");
        return 0;
    }
    TForm* form = nullptr;
    Application->CreateForm(form);
    form->SetCaption("bench_idle");
    form->SetClientWidth(640);
    form->SetClientHeight(480);
    if (fullScreen) {
        form->SetBorderStyle(bsNone);
        form->SetWindowState(wsMaximized);
    }
    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetBounds(20, 20, 300, 30);
    label->Font().SetName("Arial");
    label->Font().SetSize(16);
    int ticks = 0;
    auto* tick = new TTimer(form);
    tick->SetInterval(1000);
    tick->OnTimer = [&](TObject*) { label->SetCaption("Sekunda " + AnsiString::IntToStr(++ticks)); };
    auto* stop = new TTimer(form);
    stop->SetInterval(static_cast<unsigned>(seconds) * 1000);
    stop->OnTimer = [](TObject*) { Application->Terminate(); };
    form->Show();
    // Start-up (fonts, the first drawing) is not idle time.
    Application->ProcessMessages();

    const double cpu0 = CpuSeconds();
    const auto wall0 = std::chrono::steady_clock::now();
    Application->Run();
    const double cpu = CpuSeconds() - cpu0;
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - wall0).count();
    auto* sdl = dynamic_cast<SdlBackend*>(&CurrentBackend());
    std::printf("bench_idle: %d x %d form, %.2f s wall, %.3f s CPU = %.2f %% of one core; %d timer ticks, %lld presents\n",
                form->ClientWidth(), form->ClientHeight(), wall, cpu,
                100.0 * cpu / wall, ticks, sdl ? sdl->Presents() : -1LL);
    return 0;
}
