// From a key press to the frame that shows it, through the SDL backend: the exercise window
// full screen during a task, Tab released (the frame moves to the next answer), until the
// backend has drawn and presented the window again. Needs a display; SDL's offscreen driver
// will do:
//   SDL_VIDEODRIVER=offscreen bench_window_keys [presses]
//   xvfb-run -a -s "-screen 0 1920x1080x24" bench_window_keys [presses]
// Without one it says so and ends (exit status 0).
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "SdlBackend.h"
#include "Toolkit.h"
#include "ZarvelinCzytMainForm.h"
#include "ZarvelinCzytPanelForm.h"

namespace {
void PushKey(Uint32 type, SDL_Keycode key, SDL_Window* window) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = SDL_GetWindowID(window);
    e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.key.keysym.sym = key;
    e.key.keysym.scancode = SDL_GetScancodeFromKey(key);
    SDL_PushEvent(&e);
}
}  // namespace

int main(int argc, char** argv) {
    const int presses = argc > 1 ? std::atoi(argv[1]) : 200;
    if (presses <= 0) {
        std::fprintf(stderr, "usage: bench_window_keys [presses]\n");
        return 2;
    }
    if (!InstallSdlBackend()) {
        std::printf("bench_window_keys: no display, nothing measured\n");
        return 0;
    }
    auto* sdl = dynamic_cast<SdlBackend*>(&CurrentBackend());
    TZarvelinCzytPanelForm* settings = nullptr;
    Application->CreateForm(settings);
    TZarvelinCzytMainForm* window = nullptr;
    Application->CreateForm(window);
    if (window->LoadFailed()) {
        std::fprintf(stderr, "bench_window_keys: the archive beside the benchmark did not load\n");
        return 1;
    }
    window->Show();
    // Through the instruction to the first task, on the real clock.
    const auto start = std::chrono::steady_clock::now();
    while (window->Engine().task.phase != 0 && std::chrono::steady_clock::now() - start < std::chrono::seconds(15))
        Application->HandleMessage();
    Application->ProcessMessages();
    SDL_Window* w = sdl->WindowOf(*window);
    if (window->Engine().task.phase != 0 || !w) {
        std::fprintf(stderr, "bench_window_keys: the first task never came\n");
        return 1;
    }

    std::vector<double> ms;
    for (int i = 0; i < presses; ++i) {
        const int before = window->Engine().task.cursorIndex;
        const long long presented = sdl->Presents();
        const auto t0 = std::chrono::steady_clock::now();
        PushKey(SDL_KEYDOWN, SDLK_TAB, w);
        PushKey(SDL_KEYUP, SDLK_TAB, w);
        while (sdl->Presents() == presented || window->Engine().task.cursorIndex == before) Application->ProcessMessages();
        ms.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    std::printf("bench_window_keys: %d x %d, %d presses: median %.2f ms, 90th %.2f ms, max %.2f ms\n",
                window->ClientWidth(), window->ClientHeight(), presses, ms[ms.size() / 2], ms[ms.size() * 9 / 10],
                ms.back());
    window->Close();
    return 0;
}
