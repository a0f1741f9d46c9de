// Sound request to first sample: how long after an asynchronous PlayMemory the first sample
// of the sound reaches the device's output. SDL's disk audio driver writes what a sound card
// would play into a file, at the card's pace, so the time until the file holds the sound is
// the latency a patient hears (less the card's own buffer). Run by bench/run.sh; prints
//   bench_sound_latency: N requests: median X ms, 90th Y ms, max Z ms
#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "SdlAudio.h"
#include "Sound.h"

namespace {

using Clock = std::chrono::steady_clock;

void Put32(std::vector<std::uint8_t>& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
}
void PutText(std::vector<std::uint8_t>& b, const char* s) {
    while (*s) b.push_back(static_cast<std::uint8_t>(*s++));
}

// 0.3 s of a 441 Hz square wave, 16-bit mono at 44,100 samples a second: never silent.
std::vector<std::uint8_t> SquareWave() {
    const std::uint32_t samples = 13230;
    std::vector<std::uint8_t> b;
    PutText(b, "RIFF");
    Put32(b, 36 + samples * 2);
    PutText(b, "WAVEfmt ");
    Put32(b, 16);
    Put16(b, 1);
    Put16(b, 1);
    Put32(b, 44100);
    Put32(b, 88200);
    Put16(b, 2);
    Put16(b, 16);
    PutText(b, "data");
    Put32(b, samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i) Put16(b, (i / 50) % 2 ? 0x2000 : 0xE000);
    return b;
}

// Offset of the first byte that is not 0 at or after `from`, or -1 while there is none.
long long FirstSound(const std::filesystem::path& file, long long from) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(from);
    std::vector<char> chunk(1 << 16);
    long long at = from;
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        const auto n = in.gcount();
        for (std::streamsize i = 0; i < n; ++i)
            if (chunk[static_cast<std::size_t>(i)] != 0) return at + i;
        at += n;
    }
    return -1;
}

}  // namespace

int main(int argc, char** argv) {
    const int requests = argc > 1 ? std::max(1, std::atoi(argv[1])) : 20;
    const auto file = std::filesystem::temp_directory_path() /
                      ("bench_sound_latency_" + std::to_string(static_cast<long long>(::getpid())) + ".raw");
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    std::vector<double> ms;
    {
        SdlAudio audio;
        if (!audio.HasDevice()) {
            std::fprintf(stderr, "bench_sound_latency: SDL's disk audio driver did not open: %s\n", SDL_GetError());
            return 1;
        }
        const std::vector<std::uint8_t> wave = SquareWave();
        for (int r = 0; r < requests; ++r) {
            audio.Stop();
            // Let the device settle into silence, as between two feedback sounds.
            std::this_thread::sleep_for(std::chrono::milliseconds(150));
            std::error_code ec;
            const long long from = static_cast<long long>(std::filesystem::file_size(file, ec));
            const auto start = Clock::now();
            if (!audio.PlayMemory(wave.data(), wave.size(), SND_ASYNC | SND_MEMORY)) {
                std::fprintf(stderr, "bench_sound_latency: the device refused the sound\n");
                return 1;
            }
            while (FirstSound(file, ec ? 0 : from) < 0) {
                if (Clock::now() - start > std::chrono::seconds(2)) {
                    std::fprintf(stderr, "bench_sound_latency: no sound reached the output within 2 s\n");
                    return 1;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(500));
            }
            ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
        }
        audio.Stop();
    }
    std::filesystem::remove(file);
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms[std::min(ms.size() - 1, static_cast<std::size_t>(q * ms.size()))]; };
    std::printf("bench_sound_latency: %d requests: median %.2f ms, 90th %.2f ms, max %.2f ms\n", requests, at(0.5),
                at(0.9), ms.back());
    return 0;
}
