// Opening the archive (one 256 KiB read, parse, sort), looking names up, and loading the
// material: the work done when the exercise window and the control bar are created.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

#include "AnsiString.h"
#include "RESDATFILE.h"
#ifdef BENCH_LOAD_MATERIAL
#include "MaterialLoader.h"
#include "SystemServices.h"
#endif

namespace fs = std::filesystem;

namespace {

void PutInt32(std::string& b, std::int32_t v) {
    const auto u = static_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<char>(u >> (8 * i)));
}

// An archive of the given entries (Windows-1250 names), records in the given order.
std::string BuildArchive(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::size_t offset = 4;
    for (const auto& e : entries) offset += e.first.size() + 17;
    std::string b;
    PutInt32(b, static_cast<std::int32_t>(entries.size()));
    for (const auto& e : entries) {
        PutInt32(b, 0);
        b += e.first;
        b.push_back('\0');
        PutInt32(b, static_cast<std::int32_t>(offset));
        PutInt32(b, static_cast<std::int32_t>(e.second.size()));
        PutInt32(b, 255);
        offset += e.second.size();
    }
    for (const auto& e : entries) b += e.second;
    return b;
}

fs::path TempFile(const std::string& name, const std::string& bytes) {
    fs::path p = fs::temp_directory_path() / ("bench_archive_" + std::to_string(getpid()) + "_" + name);
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
}

// 2,000 entries shaped like the module's: sounds, clock tiles and pictures in folders,
// Polish names, stored in no particular order.
struct BigArchive {
    std::vector<AnsiString> names;
    fs::path file, sortedFile;
    BigArchive() {
        std::vector<std::pair<std::string, std::string>> entries;
        for (int i = 0; i < 2000; ++i) {
            std::string name;
            switch (i % 4) {
                case 0: name = "std\\clock_" + std::to_string(i) + "_00.bmp"; break;
                case 1: name = "Proszę poprawić " + std::to_string(i) + ".wav"; break;
                case 2: name = "obrazki\\zwierzęta\\żółw_" + std::to_string(i) + ".jpg"; break;
                default: name = "_ping_" + std::to_string(i) + ".wav"; break;
            }
            const std::string cp = AnsiString::FromUtf8(name).str();
            names.push_back(AnsiString(cp).LowerCase());
            entries.emplace_back(cp, std::string(64 + i % 200, 'x'));
        }
        std::vector<std::pair<std::string, std::string>> shuffled;
        for (std::size_t step = 0; step < 7; ++step)
            for (std::size_t i = step; i < entries.size(); i += 7) shuffled.push_back(entries[i]);
        file = TempFile("big.dat", BuildArchive(shuffled));
        // The order resdat writes: by the lower-cased name.
        std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            return AnsiString(a.first).LowerCase() < AnsiString(b.first).LowerCase();
        });
        sortedFile = TempFile("sorted.dat", BuildArchive(entries));
    }
    ~BigArchive() {
        fs::remove(file);
        fs::remove(sortedFile);
    }
};

BigArchive& Big() {
    static BigArchive big;
    return big;
}

void OpenArchive(benchmark::State& state, const fs::path& file) {
    const AnsiString path = AnsiString::FromUtf8(file.string());
    for (auto _ : state) {
        RESDATFILE a(path);
        benchmark::DoNotOptimize(a.entries.data());
    }
}
void BM_OpenArchive2000Unsorted(benchmark::State& state) { OpenArchive(state, Big().file); }
void BM_OpenArchive2000Sorted(benchmark::State& state) { OpenArchive(state, Big().sortedFile); }
BENCHMARK(BM_OpenArchive2000Unsorted)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_OpenArchive2000Sorted)->Unit(benchmark::kMicrosecond);

// The limit for an open: the same file read plainly, open to close, as far as the directory
// block reaches.
void BM_ReadArchive2000Plainly(benchmark::State& state) {
    const std::string path = Big().file.string();
    std::vector<char> block(RESDATFILE::kDirectoryBlock);
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) {
            state.SkipWithError("cannot open the archive");
            break;
        }
        benchmark::DoNotOptimize(std::fread(block.data(), 1, block.size(), f));
        std::fclose(f);
    }
}
BENCHMARK(BM_ReadArchive2000Plainly)->Unit(benchmark::kMicrosecond);

void BM_FindEntry2000(benchmark::State& state) {
    RESDATFILE a(AnsiString::FromUtf8(Big().file.string()));
    // Lookups as the module writes them: capitals included, so lower-casing is part of it.
    std::vector<AnsiString> lookups;
    for (std::size_t i = 0; i < Big().names.size(); i += 3) lookups.push_back(AnsiString(Big().names[i].str()));
    lookups.push_back("Proszę wykluczyć to, co nie pasuje do pozostałych elementów.wav"_a);  // absent
    std::size_t i = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(a.FindEntry(lookups[i]));
        if (++i == lookups.size()) i = 0;
    }
}
BENCHMARK(BM_FindEntry2000);

#ifdef BENCH_LOAD_MATERIAL
// Material of state.range(0) levels of state.range(1) sets each, four items per set.
void BM_LoadMaterial(benchmark::State& state) {
    ScriptedSystem quiet;  // log base without a Log folder: lines are dropped, nothing written
    quiet.exeFolder = AnsiString::FromUtf8(fs::temp_directory_path().string() + "/bench_archive_nolog");
    SetSystem(&quiet);
    std::string text;
    for (int level = 0; level < state.range(0); ++level) {
        text += "POZIOM " + std::to_string(level + 1) + "\r\n";
        for (int set = 1; set <= state.range(1); ++set)
            text += std::to_string(set) + ". pić herbatę, pić kawę, <b>pić chleb</b>, pić sok\r\n";
    }
    const fs::path file = TempFile("material.dat", BuildArchive({{kMaterialEntryName, AnsiString::FromUtf8(text).str()}}));
    RESDATFILE archive(AnsiString::FromUtf8(file.string()));
    for (auto _ : state) {
        CVektorPoziomow material;
        CLevelCounts counts;
        if (!LoadMaterial(archive, material, counts, nullptr)) state.SkipWithError("material did not load");
        benchmark::DoNotOptimize(counts.all);
    }
    state.SetItemsProcessed(state.iterations() * state.range(0) * state.range(1));
    fs::remove(file);
    SetSystem(nullptr);
}
BENCHMARK(BM_LoadMaterial)->Args({10, 10})->Args({100, 100})->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
