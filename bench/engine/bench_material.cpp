// Loading the material: the whole text of a given size, from archive to levels and sets.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "MaterialLoader.h"
#include "RESDATFILE.h"
#include "SystemServices.h"

namespace {

// Appends v lowest byte first, whatever the byte order of the machine. Shifting the unsigned value
// keeps the result well defined for negative numbers too; 1 becomes the bytes 1, 0, 0, 0.
void Put32(std::string& out, std::int32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}

// Material of about `bytes` bytes: levels of 40 sets of four items, Polish letters and one
// two-word item per set, the way therapists write it.
std::string MakeMaterial(std::size_t bytes) {
    const char* words[] = {"jabłko", "gruszka", "młotek", "śliwka", "stół", "krzesło", "żółw", "koń", "czarny", "kot"};
    std::string text;
    // The size is tested only before a set begins, so the text ends on a whole line and can run
    // past `bytes` by part of a set and its heading.
    for (int set = 0; text.size() < bytes; ++set) {
        // Set 40 opens "POZIOM 2" and is numbered 1 again.
        if (set % 40 == 0) text += "POZIOM " + std::to_string(set / 40 + 1) + "\n";
        text += std::to_string(set % 40 + 1) + ". ";
        for (int i = 0; i < 4; ++i) {
            // Set 3 starts at word 3 and has its last item marked: "4. śliwka, stół, krzesło
            // jabłko, <b>żółw</b>". The two words of the third item are five places apart in the
            // list, so they always differ.
            std::string item = words[(set + i) % 10];
            if (i == 2) item += std::string(" ") + words[(set + 7) % 10];
            // The tags go on after the second word, so they enclose a two-word item whole.
            if (i == set % 4) item = "<b>" + item + "</b>";
            text += item + (i < 3 ? ", " : "\n");
        }
    }
    // Each two-byte Polish letter shrinks to one byte here, so callers must take the size from the
    // result, not from `bytes`.
    return AnsiString::FromUtf8(text).str();
}

// Owns a temporary folder with a one-entry archive and installs its own system object globally, so
// only one may be alive at a time.
class Fixture {
public:
    explicit Fixture(std::size_t bytes) {
        char pattern[] = "/tmp/benchmaterial-XXXXXX";
        if (!mkdtemp(pattern)) std::abort();
        root_ = pattern;
        std::filesystem::create_directories(root_ + "/Log/qel_ZarvelinCzyt");
        sys_.exeFolder = AnsiString::FromUtf8(root_);
        SetSystem(&sys_);

        std::string material = MakeMaterial(bytes), name = kMaterialEntryName, header;
        Put32(header, 1);
        Put32(header, 0);
        header += name + '\0';
        // The data follows the directory at once: 4 bytes of count, then the name and 17 more (a
        // 4-byte field, the closing zero and three 4-byte fields). A 10-character name gives
        // offset 31.
        Put32(header, static_cast<std::int32_t>(4 + name.size() + 17));
        Put32(header, static_cast<std::int32_t>(material.size()));
        Put32(header, 1);
        // The unnamed stream closes at the end of this statement, so the file is complete before
        // an archive opens it.
        std::ofstream(root_ + "/qel_ZarvelinCzyt.dat", std::ios::binary) << header << material;
        size_ = material.size();
    }
    ~Fixture() {
        // The global pointer must be cleared while sys_ still exists.
        SetSystem(nullptr);
        std::filesystem::remove_all(root_);
    }
    AnsiString ArchivePath() const { return AnsiString::FromUtf8(root_ + "/qel_ZarvelinCzyt.dat"); }
    std::size_t Size() const { return size_; }

private:
    std::string root_;
    ScriptedSystem sys_;
    std::size_t size_ = 0;
};

void BM_LoadMaterial(benchmark::State& state) {
    Fixture fixture(static_cast<std::size_t>(state.range(0)));
    RESDATFILE archive(fixture.ArchivePath());
    int sets = 0;
    for (auto _ : state) {
        // A fresh object for each pass keeps one load from adding to the last.
        auto material = std::make_unique<CVektorPoziomow>();
        CLevelCounts counts;
        if (!LoadMaterial(archive, *material, counts, nullptr)) state.SkipWithError("load failed");
        sets = 0;
        for (int level = 0; level < material->LevelCount(); ++level) sets += material->SetCount(level);
        benchmark::DoNotOptimize(sets);
        // The material lives as long as the engine: freeing it is no part of the load.
        state.PauseTiming();
        material.reset();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fixture.Size()));
    state.SetComplexityN(state.range(0));
    state.counters["sets"] = sets;
}
BENCHMARK(BM_LoadMaterial)->Arg(256 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond)->Complexity(benchmark::oN);

// The limit for the load: reading the same archive file plainly, open to close.
void BM_ReadArchivePlainly(benchmark::State& state) {
    Fixture fixture(static_cast<std::size_t>(state.range(0)));
    const std::string path = fixture.ArchivePath().ToUtf8();
    std::vector<char> buffer;
    for (auto _ : state) {
        std::FILE* f = std::fopen(path.c_str(), "rb");
        if (!f) {
            state.SkipWithError("cannot open the archive");
            break;
        }
        // Only the first pass allocates; the extra 4096 bytes make room for the directory ahead of
        // the material.
        buffer.resize(fixture.Size() + 4096);
        benchmark::DoNotOptimize(std::fread(buffer.data(), 1, buffer.size(), f));
        std::fclose(f);
    }
    // Counts the material alone, as BM_LoadMaterial does, so the two rates compare directly.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(fixture.Size()));
}
BENCHMARK(BM_ReadArchivePlainly)->Arg(256 << 10)->Arg(1 << 20)->Arg(4 << 20)->Unit(benchmark::kMillisecond);

}  // namespace
