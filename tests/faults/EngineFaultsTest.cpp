// Whole trainings through the engine with faults injected: the log folder missing, gone or
// unwritable, a full disk, the archive missing or cut short, corrupt pictures and sounds.
// Every training must run to its end and hand its results over.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CZarvelinCzyt.h"
#include "FaultySystem.h"
#include "MaterialLoader.h"
#include "ModuleSandbox.h"
#include "Picture.h"
#include "Random.h"
#include "SdlAudio.h"
#include "Sound.h"

namespace fs = std::filesystem;

namespace {

// Three levels of two sets; the training stays on level 1, a pass (and a log line) every
// two tasks.
std::string Material() {
    std::string text;
    for (int level = 1; level <= 3; ++level) {
        text += "POZIOM " + std::to_string(level) + "\n";
        for (int set = 1; set <= 2; ++set)
            text += std::to_string(set) + ". kot" + std::to_string(set) + ", pies, <b>stół</b>\n";
    }
    return text;
}

struct Handed {
    int calls = 0;
    int taskCount = -1, correctCount = -1, levelStart = -1, levelStop = -1;
};

class EngineFaultsTest : public ModuleSandboxTest {
protected:
    void SetUp() override {
        ModuleSandboxTest::SetUp();
        faulty.exeFolder = sys.exeFolder;
        SetSystem(&faulty);
        GlobalRandom().Seed(1);
    }

    std::string LogFile() const { return root + "/Log/qel_ZarvelinCzyt/2013-05-14.log"; }
    std::vector<std::string> LogLines() const {
        std::ifstream in(LogFile(), std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }

    void WriteModuleArchive(std::vector<TestEntry> extra = {}) {
        extra.push_back({kMaterialEntryName, Text(Material()), kEntryText});
        WriteArchive(ArchivePath(), extra);
    }

    // One training as the exercise window runs it, with `tasks` answered tasks (2 of 3
    // right); `afterTask` runs after each.
    Handed Train(CZarvelinCzyt& e, int tasks, const std::function<void(int)>& afterTask = {}) {
        e.SetPropertiesFromForm();
        e.settings.level = 0;
        e.settings.upperPercent = 101;  // never up
        e.settings.lowerPercent = 0;    // never down
        e.ResetTraining();
        for (int t = 0; t < tasks; ++t) {
            e.NextTask(e.AbsoluteLevel());
            if (e.task.phase == 8 || e.task.itemCount == 0) break;
            clock.Advance(3000);
            e.task.correct = t % 3 != 2;
            e.records.push_back(e.FinishedTaskRecord());
            if (afterTask) afterTask(t);
        }
        Handed h;
        e.CloseTraining(false, [&](TRN_RESULTS& r) {
            ++h.calls;
            h.taskCount = r.taskCount;
            h.correctCount = r.correctCount;
            h.levelStart = r.levelStart;
            h.levelStop = r.levelStop;
        });
        return h;
    }

    FaultySystem faulty;
};

// Each line the log holds is whole: a time, " > " and a text, ended by a line feed.
void ExpectWholeLines(const std::string& file, const std::string& what) {
    std::ifstream in(file, std::ios::binary);
    const std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_TRUE(all.empty() || all.back() == '\n') << what << ": the log ends in half a line";
    static const std::regex whole(R"(\d\d:\d\d:\d\d > [^\n]*\n)");
    std::size_t at = 0;
    for (std::sregex_iterator it(all.begin(), all.end(), whole), end; it != end; ++it) {
        EXPECT_EQ(static_cast<std::size_t>(it->position()), at) << what << ": broken line at byte " << at;
        at = static_cast<std::size_t>(it->position() + it->length());
    }
    EXPECT_EQ(at, all.size()) << what;
}

TEST_F(EngineFaultsTest, LogFaultsNeverStopTheTraining) {
    // Lines of a healthy run: 2 of the material load, then per training the properties, a
    // block every two tasks and the closing line.
    struct Case {
        const char* name;
        std::function<void()> fault;     // before the engine is made
        std::function<void(int)> during;  // after each task
        std::size_t lines;                                   // lines the log holds at the end
    };
    const Case cases[] = {
        {"healthy", {}, {}, 2 + 1 + 3 + 1},
        {"log folder's base missing",
         [this] { faulty.env["APPDATA"] = AnsiString::FromUtf8(root + "/brak"); }, {}, 0},
        {"log file unwritable", [this] { faulty.append = FaultySystem::Append::Refused; }, {}, 0},
        {"disk full for one block line, then room again",
         [this] {
             faulty.append = FaultySystem::Append::FullDisk;
             faulty.room = 9;
             faulty.faultyAppends = {4};
         },
         {}, 2 + 1 + 3 + 1 - 1},
        {"disk full from the training's first line on",
         [this] {
             faulty.append = FaultySystem::Append::FullDisk;
             faulty.room = 5;
             faulty.faultyAppends = {3, 4, 5, 6, 7};
         },
         {}, 2},
        {"log folder removed in the middle of the training", {},
         [this](int task) {
             if (task == 2) fs::remove_all(root + "/Log");
         },
         0},
    };
    for (const Case& c : cases) {
        fs::remove_all(root + "/Log");
        faulty = FaultySystem{};
        faulty.exeFolder = sys.exeFolder;
        WriteModuleArchive();
        if (c.fault) c.fault();
        CZarvelinCzyt engine;
        ASSERT_TRUE(engine.LoadMaterial()) << c.name;
        const Handed h = Train(engine, 6, [&](int task) {
            if (c.during) c.during(task);
        });
        EXPECT_EQ(h.calls, 1) << c.name;
        EXPECT_EQ(h.taskCount, 6) << c.name;
        EXPECT_EQ(h.correctCount, 4) << c.name;
        EXPECT_EQ(h.levelStart, 1) << c.name;
        EXPECT_EQ(h.levelStop, 1) << c.name;
        EXPECT_EQ(LogLines().size(), c.lines) << c.name;
        ExpectWholeLines(LogFile(), c.name);
    }
}

TEST_F(EngineFaultsTest, TheLogFolderIsFoundOncePerTraining) {
    WriteModuleArchive();
    CZarvelinCzyt engine;
    ASSERT_TRUE(engine.LoadMaterial());
    for (int training = 0; training < 2; ++training) {
        const int before = faulty.logFolderLookups;
        const std::size_t lines = LogLines().size();
        const Handed h = Train(engine, 8);
        EXPECT_EQ(h.calls, 1);
        EXPECT_EQ(faulty.logFolderLookups - before, 1) << "training " << training;
        EXPECT_EQ(LogLines().size() - lines, 1u + 4u + 1u) << "properties, four blocks, closing";
    }
}

TEST_F(EngineFaultsTest, AMissingOrCutArchiveStillRunsATraining) {
    WriteModuleArchive();
    const Bytes whole = ReadBytes(ArchivePath());
    const std::size_t directory = 4 + std::string(kMaterialEntryName).size() + 17;
    struct Case {
        const char* name;
        std::function<void()> make;
        bool loads;
        int tasks;  // tasks the training can draw
    };
    const Case cases[] = {
        {"missing", [&] { fs::remove(ArchivePath()); }, false, 0},
        {"empty file", [&] { WriteBytes(ArchivePath(), {}); }, false, 0},
        {"cut inside the directory", [&] { WriteBytes(ArchivePath(), Bytes(whole.begin(), whole.begin() + 20)); }, false, 0},
        // The first level and one set of the second are left: a pass of two tasks on level 1.
        {"cut inside the material",
         [&] { WriteBytes(ArchivePath(), Bytes(whole.begin(), whole.begin() + static_cast<long>(directory) + 80)); }, true, 6},
        {"a folder in its place",
         [&] {
             fs::remove(ArchivePath());
             fs::create_directory(ArchivePath());
         },
         false, 0},
    };
    for (const Case& c : cases) {
        fs::remove_all(ArchivePath());
        c.make();
        CZarvelinCzyt engine;
        EXPECT_EQ(engine.LoadMaterial(), c.loads) << c.name;
        const Handed h = Train(engine, 6);
        EXPECT_EQ(h.calls, 1) << c.name;
        EXPECT_EQ(h.taskCount, c.tasks) << c.name;
        const std::vector<std::string> log = LogLines();
        ASSERT_FALSE(log.empty()) << c.name;
        if (!c.loads) {
            EXPECT_NE(AnsiString(log.front()).ToUtf8().find("Wystąpił błąd przy ładowaniu zasobów."), std::string::npos)
                << c.name;
        }
        fs::remove_all(root + "/Log");
    }
}

TEST_F(EngineFaultsTest, CorruptPicturesAndSoundsAreRefusedAndTheTrainingRuns) {
    const Bytes bmp = MakeBmp(16, 8, [](int x, int y) { return static_cast<std::uint32_t>(x * 16 + y); });
    Bytes hugeBmp = bmp;
    for (int i = 0; i < 4; ++i) hugeBmp[18 + i] = hugeBmp[22 + i] = 0x7F;  // 2 billion square, no pixels
    Bytes wave = Text("RIFF");
    PutInt32(wave, 36 + 800);
    PutText(wave, "WAVEfmt ");
    PutInt32(wave, 16);
    for (std::uint8_t b : {1, 0, 1, 0}) wave.push_back(b);  // PCM, mono
    PutInt32(wave, 8000);
    PutInt32(wave, 8000);
    for (std::uint8_t b : {1, 0, 8, 0}) wave.push_back(b);
    PutText(wave, "data");
    PutInt32(wave, 800);
    wave.resize(wave.size() + 800, 0x80);
    Bytes hugeWave(wave.begin(), wave.begin() + 44 + 40);
    for (int i = 0; i < 4; ++i) hugeWave[40 + i] = 0x7F;  // two gigabytes of samples, 40 there

    WriteModuleArchive({{"std\\garbage.bmp"_a, Text("BM this is no picture"), kEntryBitmap},
                        {"std\\cut.bmp"_a, Bytes(bmp.begin(), bmp.begin() + 100), kEntryBitmap},
                        {"std\\huge.bmp"_a, hugeBmp, kEntryBitmap},
                        {"std\\good.bmp"_a, bmp, kEntryBitmap},
                        {"garbage.wav"_a, Text("RIFF....WAVEnothing"), kEntryWave},
                        {"cut.wav"_a, Bytes(wave.begin(), wave.begin() + 44 + 200), kEntryWave},
                        {"huge.wav"_a, hugeWave, kEntryWave}});
    CZarvelinCzyt engine;
    ASSERT_TRUE(engine.LoadMaterial());

    for (const char* name : {"std\\garbage.bmp", "std\\cut.bmp", "std\\huge.bmp"}) {
        TPicture picture;
        EXPECT_EQ(engine.archive.LoadImage(AnsiString(name), picture, false), 0) << name;
        EXPECT_EQ(picture.Width(), 0) << name;
    }
    TPicture good;
    EXPECT_EQ(engine.archive.LoadImage("STD\\GOOD.BMP"_a, good, false), 1);
    EXPECT_EQ(good.Width(), 16);

    // Synchronous sounds take their length on virtual time: what a cut-off sound holds.
    const struct {
        const char* name;
        std::int64_t ms;
    } lengths[] = {{"garbage.wav", 0}, {"cut.wav", 25}, {"huge.wav", 5}};
    for (const auto& l : lengths) {
        const std::int64_t before = clock.Milliseconds();
        engine.archive.PlayWave(AnsiString(l.name), SND_SYNC, false);
        EXPECT_EQ(clock.Milliseconds() - before, l.ms) << l.name;
    }
    // A real device (SDL's dummy driver) decodes them: the garbage is refused, the cut-off
    // ones play what they hold.
    SdlAudio audio;
    if (audio.HasDevice()) {
        SetSoundService(&audio);
        EXPECT_FALSE(engine.archive.PlayWave("garbage.wav"_a, SND_ASYNC, false));
        EXPECT_TRUE(engine.archive.PlayWave("cut.wav"_a, SND_ASYNC, false));
        EXPECT_TRUE(engine.archive.PlayWave("huge.wav"_a, SND_ASYNC, false));
        audio.Stop();
        SetSoundService(nullptr);
    }

    const Handed h = Train(engine, 6);
    EXPECT_EQ(h.calls, 1);
    EXPECT_EQ(h.taskCount, 6);
}

}  // namespace
