// Faults as a host meets them: tremorak-host on a whole training with the log folder missing or
// unwritable, the disk full while the log grows, the archive missing or cut short, and every
// picture and sound of the archive corrupt. The training runs to its end, the host gets its
// callback and exits normally, and the log holds whole lines only.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "HostRun.h"

using namespace e2e;

namespace {

// Two answers with Enter (no corrections: each finishes a task), then Escape.
const char* const kTraining =
    "set ELiczbaPoprawek 0\nstart 7 42\nwait 8\nkey enter\nwait 25\nkey enter\nwait 25\nkey escape\nwait 15\n";

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line + "\n");
    if (!text.empty() && text.back() != '\n') lines.back().pop_back();  // a last line without its end
    return lines;
}

// "hh:nn:ss > text" and its line end, as the log writes a line.
bool WholeLine(const std::string& line) {
    const auto digit = [&](std::size_t i) { return line[i] >= '0' && line[i] <= '9'; };
    return line.size() > 12 && digit(0) && digit(1) && line[2] == ':' && digit(3) && digit(4) && line[5] == ':' && digit(6) &&
           digit(7) && line.compare(8, 3, " > ") == 0 && line.back() == '\n';
}

// One record of an archive's directory.
struct Entry {
    std::string name;  // Windows-1250 bytes
    std::int32_t offset = 0, size = 0, type = 0;
};

std::int32_t Int32At(const Bytes& b, std::size_t at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = v << 8 | b[at + static_cast<std::size_t>(i)];
    return static_cast<std::int32_t>(v);
}

// The directory of a well-formed archive (the one the build packs) and where it ends.
std::vector<Entry> Directory(const Bytes& archive, std::size_t& end) {
    std::vector<Entry> entries;
    std::size_t at = 4;
    for (std::int32_t i = 0, n = Int32At(archive, 0); i < n; ++i) {
        Entry e;
        at += 4;
        while (archive[at] != 0) e.name += static_cast<char>(archive[at++]);
        ++at;
        e.offset = Int32At(archive, at);
        e.size = Int32At(archive, at + 4);
        e.type = Int32At(archive, at + 8);
        at += 12;
        entries.push_back(e);
    }
    end = at;
    return entries;
}

class HostFaultsTest : public HostTest {
protected:
    void SetUp() override {
        HostTest::SetUp();
        app = dir / "app";
        fs::create_directories(app);
        for (const char* file : {"tremorak-host", "libqel_ZarvelinCzyt.so", "libtoolkit.so"})
            fs::copy_file(fs::path(QEL_BIN_DIR) / file, app / file);
        archive = ReadBytes(fs::path(QEL_BIN_DIR) / "qel_ZarvelinCzyt.dat");
    }

    HostRun Train(const std::string& shell = "", const std::string& env = "") {
        return Run(kTraining, "", (app / "tremorak-host").string(), shell, env);
    }
    fs::path LogFile() const { return dir / "xdg/Quillet/Tremorak/Log/qel_ZarvelinCzyt/2013-05-14.log"; }

    // What every fault must leave intact: a normal exit, one callback with the host's values,
    // ShowExerForm answering 0, and a log (when there is one) of whole lines.
    void ExpectTrainingHandedOver(const HostRun& run, int tasks) {
        ASSERT_EQ(run.status, 0) << run.err;
        const auto callbacks = run.Callbacks();
        ASSERT_EQ(callbacks.size(), 1u) << run.err;
        EXPECT_EQ(Field(callbacks[0], "hostParam1"), "7");
        EXPECT_EQ(Field(callbacks[0], "hostParam2"), "42");
        EXPECT_EQ(Field(callbacks[0], "taskCount"), std::to_string(tasks));
        EXPECT_EQ(run.With("\"call\":\"ShowExerForm\",\"hostParam1\":7,\"hostParam2\":42,\"result\":0").size(), 1u);
        std::error_code ec;
        if (!fs::is_regular_file(LogFile(), ec)) return;
        for (const std::string& line : Lines(ReadAll(LogFile()))) EXPECT_TRUE(WholeLine(line)) << line;
    }

    fs::path app;
    Bytes archive;
};

TEST_F(HostFaultsTest, AMissingOrUnwritableLogFolderCostsOnlyTheLog) {
    fs::copy_file(fs::path(QEL_BIN_DIR) / "qel_ZarvelinCzyt.dat", app / "qel_ZarvelinCzyt.dat");

    // APPDATA names a folder that is not there: nothing is created in its place.
    const HostRun missing = Train("", "APPDATA='" + (dir / "roaming").string() + "'");
    ExpectTrainingHandedOver(missing, 2);
    EXPECT_FALSE(fs::exists(dir / "roaming"));

    // The module's folder is a file, then the day's file is a folder: no line can be appended
    // (permissions would not stop root, these stop everyone).
    const fs::path folder = LogFile().parent_path();
    fs::create_directories(folder.parent_path());
    std::ofstream(folder) << "not a folder";
    ExpectTrainingHandedOver(Train(), 2);
    EXPECT_EQ(ReadAll(folder), "not a folder");
    fs::remove(folder);
    fs::create_directories(LogFile());
    ExpectTrainingHandedOver(Train(), 2);
    EXPECT_TRUE(fs::is_empty(LogFile()));
}

// The disk fills up while the log grows: the file may grow by a few hundred bytes only (a real
// file-size limit, so the kernel takes part of a line and refuses the rest). Each line is then
// in the file whole or not at all, and exactly the lines that still fitted are there.
TEST_F(HostFaultsTest, AFullDiskKeepsWholeLinesAndLosesOnlyThoseThatDidNotFit) {
    fs::copy_file(fs::path(QEL_BIN_DIR) / "qel_ZarvelinCzyt.dat", app / "qel_ZarvelinCzyt.dat");
    const HostRun reference = Train();
    ExpectTrainingHandedOver(reference, 2);
    const std::vector<std::string> all = Lines(ReadAll(LogFile()));
    ASSERT_GE(all.size(), 5u);

    // A day's file of earlier lines that leaves `room` bytes below a limit of 1 MiB (the
    // host's own output stays far below it).
    constexpr std::size_t kLimit = 1 << 20;
    for (std::size_t room : {std::size_t{0}, all[0].size() + 1, all[0].size() + all[1].size() + all[2].size() / 2, std::size_t{600}}) {
        SCOPED_TRACE(room);
        std::string earlier;
        while (earlier.size() + 2000 <= kLimit - room) earlier += "11:00:00 > " + std::string(988, 'x') + "\n";
        earlier += "11:00:00 > " + std::string(kLimit - room - earlier.size() - 12, 'y') + "\n";
        std::ofstream(LogFile(), std::ios::binary | std::ios::trunc) << earlier;

        const HostRun run = Train("trap '' XFSZ && prlimit --fsize=" + std::to_string(kLimit));
        ExpectTrainingHandedOver(run, 2);
        std::string expected = earlier;
        std::size_t left = room;
        for (const std::string& line : all) {
            if (line.size() > left) continue;
            expected += line;
            left -= line.size();
        }
        const std::string log = ReadAll(LogFile());
        EXPECT_EQ(log.size(), expected.size());
        EXPECT_TRUE(log == expected) << log.substr(earlier.size());
    }
}

// The archive missing, or cut short anywhere: in its count, in its directory, before or inside
// the material, among the pictures, by its last byte. Without the material there is no task;
// with it the training is as always.
TEST_F(HostFaultsTest, AMissingOrCutArchiveStillEndsTheTrainingWithItsCallback) {
    const HostRun missing = Train();
    ExpectTrainingHandedOver(missing, 0);
    EXPECT_EQ(missing.With("\"call\":\"InitializeScriptForms\",\"result\":-1").size(), 1u);

    std::size_t directoryEnd = 0;
    const std::vector<Entry> entries = Directory(archive, directoryEnd);
    const Entry* material = nullptr;
    for (const Entry& e : entries) {
        if (e.name == "qel_zarvelin_czytanie.txt" || e.name == "qel_Zarvelin_Czytanie.txt") material = &e;
    }
    ASSERT_NE(material, nullptr);
    const std::size_t materialEnd = static_cast<std::size_t>(material->offset + material->size);
    ASSERT_LT(materialEnd, archive.size());
    struct Cut {
        std::size_t size;
        int tasks;  // -1: as the cut material allows
        int loads;  // 1, 0, or -1: either
    };
    const Cut cuts[] = {
        {2, 0, 0},
        {directoryEnd / 2, 0, -1},  // the material's record may be among those left
        {directoryEnd, 0, 1},       // its record without its text: an empty material, no task
        {static_cast<std::size_t>(material->offset) + static_cast<std::size_t>(material->size) / 2, -1, 1},
        {(materialEnd + archive.size()) / 2, 2, 1},
        {archive.size() - 1, 2, 1},
    };
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.size);
        fs::remove_all(dir / "xdg");
        fs::create_directories(dir / "xdg");
        WriteBytes(app / "qel_ZarvelinCzyt.dat", Bytes(archive.begin(), archive.begin() + static_cast<std::ptrdiff_t>(cut.size)));
        const HostRun run = Train();
        const bool loaded = run.With("\"call\":\"InitializeScriptForms\",\"result\":0").size() == 1;
        ExpectTrainingHandedOver(run, cut.tasks >= 0 ? cut.tasks : (loaded ? 2 : 0));
        if (cut.loads >= 0) {
            EXPECT_EQ(loaded, cut.loads == 1);
        }
        const std::string log = AnsiString(ReadAll(LogFile()).c_str()).ToUtf8();
        EXPECT_EQ(Count(log, loaded ? "Ładowanie zasobów zakończone pomyślnie." : "Wystąpił błąd przy ładowaniu zasobów."), 1) << log;
    }
}

// Every picture and every sound of the archive replaced by bytes that only look like one: the
// bar and the clock draw without them, the sounds are skipped, the tasks are as always.
TEST_F(HostFaultsTest, CorruptPicturesAndSoundsLeaveTheTrainingIntact) {
    std::size_t directoryEnd = 0;
    const std::vector<Entry> entries = Directory(archive, directoryEnd);
    const auto ends = [](const std::string& name, const char* suffix) {
        return name.size() >= std::strlen(suffix) && name.compare(name.size() - std::strlen(suffix), std::string::npos, suffix) == 0;
    };
    // A header that asks for far more than follows, a cut copy of the real entry, noise.
    Bytes hugeBmp = {'B', 'M'};
    for (std::int32_t v : {0x7fffffff, 0, 54, 40, 60000, 60000}) PutInt32(hugeBmp, v);
    hugeBmp.insert(hugeBmp.end(), {1, 0, 32, 0});
    Bytes hugeWav;
    PutText(hugeWav, "RIFF");
    PutInt32(hugeWav, 0x7ffffff0);
    PutText(hugeWav, "WAVEfmt ");
    PutInt32(hugeWav, 16);
    for (std::uint8_t b : {1, 0, 2, 0, 0x44, 0xac, 0, 0, 0x10, 0xb1, 2, 0, 4, 0, 16, 0}) hugeWav.push_back(b);
    PutText(hugeWav, "data");
    PutInt32(hugeWav, 0x7fffff00);
    Bytes noise;
    for (int i = 0; i < 300; ++i) noise.push_back(static_cast<std::uint8_t>(i * 37 + 11));

    enum class Kind { HugeHeader, CutShort, Noise };
    for (Kind kind : {Kind::HugeHeader, Kind::CutShort, Kind::Noise}) {
        SCOPED_TRACE(static_cast<int>(kind));
        std::vector<TestEntry> corrupt;
        int pictures = 0, sounds = 0;
        for (const Entry& e : entries) {
            TestEntry t{AnsiString(e.name.c_str()),
                        Bytes(archive.begin() + e.offset, archive.begin() + e.offset + e.size),
                        static_cast<std::uint32_t>(e.type)};
            const bool bmp = ends(e.name, ".bmp"), wav = ends(e.name, ".wav");
            pictures += bmp;
            sounds += wav;
            if (bmp || wav) {
                if (kind == Kind::HugeHeader) t.data = bmp ? hugeBmp : hugeWav;
                else if (kind == Kind::CutShort) t.data.resize(std::min<std::size_t>(t.data.size(), bmp ? 30 : 44));
                else t.data = noise;
            }
            corrupt.push_back(std::move(t));
        }
        ASSERT_GT(pictures, 10);
        ASSERT_GE(sounds, 5);
        WriteArchive(app / "qel_ZarvelinCzyt.dat", corrupt);
        fs::remove_all(dir / "xdg");
        fs::create_directories(dir / "xdg");
        const HostRun run = Run(std::string(kTraining) + "finalize\n", "", (app / "tremorak-host").string());
        ExpectTrainingHandedOver(run, 2);
        EXPECT_EQ(run.With("\"call\":\"InitializeScriptForms\",\"result\":0").size(), 1u);
        EXPECT_EQ(run.With("\"event\":\"message\"").size(), 0u) << run.err;
        const std::string log = AnsiString(ReadAll(LogFile()).c_str()).ToUtf8();
        EXPECT_EQ(Count(log, "Zamknięcie: Ekranow=2;"), 1) << log;
    }
}

}  // namespace
