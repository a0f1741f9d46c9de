/*
 * Runs LoadMaterial on small archives written to a temporary folder and checks what it leaves
 * behind: the levels and sets, the counts, the calls made to the target and the day's log. Load
 * writes the archive, opens it and passes the fixture's own material, counts and target to the
 * loader, so a test reads its results from those fields afterwards. The texts are UTF-8 here and
 * Windows-1250 in the archive and the log, so both directions are converted.
 */
#include "MaterialLoader.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "ModuleSandbox.h"
#include "Clock.h"
#include "RESDATFILE.h"
#include "SystemServices.h"

namespace fs = std::filesystem;

namespace {

// An archive file with the given entries (name, bytes), all of type text.
void WriteTextArchive(const std::string& path, const std::vector<std::pair<std::string, std::string>>& entries) {
    std::vector<TestEntry> list;
    for (const auto& [name, bytes] : entries) list.push_back({AnsiString(name), Text(bytes), kEntryText});
    WriteArchive(path, list);
}

// Keeps every call as text in one list, so a single comparison checks the values and also the
// order across both methods.
struct RecordingTarget final : ILevelCountTarget {
    std::vector<std::string> calls;
    void SetLevelCount(int which, int value) override {
        calls.push_back("count " + std::to_string(which) + " " + std::to_string(value));
    }
    void SetLevelMaximum(int value) override { calls.push_back("max " + std::to_string(value)); }
};

using Calls = std::vector<std::string>;

// The executable's folder is a fresh temporary folder holding the archive and the module's
// log folder; the clock stands at 14 May 2013, 12:00:00.
class MaterialLoaderTest : public ModuleSandboxTest {
protected:
    void SetUp() override {
        // The base set-up has to run first, because the path below is built from root.
        ModuleSandboxTest::SetUp();
        fs::create_directories(root + "/Log/qel_ZarvelinCzyt");
    }

    // Loads `utf8Material` (converted to Windows-1250) as the material entry.
    bool Load(const std::string& utf8Material) {
        // The picture entry stands before the material, so the loader has to find its entry by
        // name and not by position.
        WriteTextArchive(ArchivePath(), {{"std\\x.bmp", "BM"}, {kMaterialEntryName, AnsiString::FromUtf8(utf8Material).str()}});
        RESDATFILE archive(AnsiString::FromUtf8(ArchivePath()));
        return LoadMaterial(archive, material, counts, &target);
    }

    // The day's log, each line's text as UTF-8.
    std::vector<std::string> LogLines() const {
        // A log that does not exist gives an empty list. The prefix is 11 characters long, and
        // substr(11) throws on a shorter line, so such a line fails the test too.
        std::ifstream in(root + "/Log/qel_ZarvelinCzyt/2013-05-14.log", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            EXPECT_EQ(line.substr(0, 11), "12:00:00 > ");
            lines.push_back(AnsiString(line.substr(11)).ToUtf8());
        }
        return lines;
    }

    // googletest builds a new fixture for each test, so these three start out fresh, but they are
    // shared by all loads within one test.
    CVektorPoziomow material;
    CLevelCounts counts;
    RecordingTarget target;
};

const std::string kStarted = "Rozpoczęcie ładowania zasobów.";
const std::string kFinished = "Ładowanie zasobów zakończone pomyślnie.";
const std::string kFailed = "Wystąpił błąd przy ładowaniu zasobów.";

// The first two lines come before any header, so their sets have no level to go to and are lost.
// The blank line adds no set, which leaves two sets in the first level. The set with "mysz" has no
// number of its own and takes 2 from the "dom" line, so the running number is carried across a
// header.
TEST_F(MaterialLoaderTest, LevelsSetsCountsAndLog) {
    ASSERT_TRUE(Load("1. przed, <b>poziomem</b>\n"
                     "drugi , <b>też</b>\n"
                     "POZIOM 1\n"
                     "1. kot, pies, <b>czarny stół</b>, koń\n"
                     "\n"
                     "2. <b>dom</b>, las\r\n"
                     "POZIOM\n"
                     "kot , pies , <b>mysz</b>\n"
                     "Poziom 3\n"
                     "POZIOM 3"));

    ASSERT_EQ(material.LevelCount(), 3);
    EXPECT_EQ(material.SetCount(0), 2);
    EXPECT_EQ(material.SetCount(1), 2);
    EXPECT_EQ(material.SetCount(2), 0);
    CZestaw first = material.GetSet(0, 0);
    EXPECT_EQ(first.items[2], "czarny stół"_a);
    EXPECT_EQ(first.answerIndex, 2);
    EXPECT_EQ(material.GetSet(0, 1).items[1], "las");
    CZestaw inherited = material.GetSet(1, 0);
    EXPECT_EQ(inherited.number, 2);
    EXPECT_EQ(inherited.answerText, "mysz");
    EXPECT_EQ(material.GetSet(1, 1).items[0], "Poziom 3");  // not a header: only "POZIOM" is

    EXPECT_EQ(counts.all, 3);
    EXPECT_EQ(counts.main, 3);
    EXPECT_EQ(counts.additional, 0);
    // Each header reports the running number of levels under 0. After the last line come the
    // maximum and then the final counts: 0 for all, 1 for main, 2 for additional.
    EXPECT_EQ(target.calls, (Calls{"count 0 1", "count 0 2", "count 0 3", "max 3", "count 0 3", "count 1 3", "count 2 0"}));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{kStarted, kFinished}));
}

TEST_F(MaterialLoaderTest, LogTextsAreWindows1250) {
    ASSERT_TRUE(Load("POZIOM\n"));
    std::ifstream in(root + "/Log/qel_ZarvelinCzyt/2013-05-14.log", std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    // The literals are split after some escapes because a hex escape swallows every hex digit that
    // follows: unsplit, \xEA and the "c" of "cie" would be read as one number.
    EXPECT_EQ(bytes.str(), "12:00:00 > Rozpocz\xEA"
                           "cie \xB3"
                           "adowania zasob\xF3w.\n"
                           "12:00:00 > \xA3"
                           "adowanie zasob\xF3w zako\xF1"
                           "czone pomy\x9Clnie.\n");
}

// "x." ends in a full stop, so it is read as a number and fails. The second level already exists
// by then and stays without sets, while "2. e" and the third header are never reached. The maximum
// and the final counts are not sent to the target either.
TEST_F(MaterialLoaderTest, ABadSetNumberStopsTheLoadAndKeepsWhatWasRead) {
    EXPECT_FALSE(Load("POZIOM\n1. a, <b>b</b>\nPOZIOM\nx. c, <b>d</b>\n2. e, <b>f</b>\nPOZIOM\n"));
    ASSERT_EQ(material.LevelCount(), 2);
    EXPECT_EQ(material.SetCount(0), 1);
    EXPECT_EQ(material.SetCount(1), 0);
    EXPECT_EQ(counts.all, 2);
    EXPECT_EQ(target.calls, (Calls{"count 0 1", "count 0 2"}));
    EXPECT_EQ(LogLines(), (std::vector<std::string>{kStarted, kFailed}));
}

TEST_F(MaterialLoaderTest, NoMaterialEntryOrNoArchive) {
    WriteTextArchive(ArchivePath(), {{"qel_Zarvelin_Czytanie.wav", "RIFF"}});
    const std::string paths[] = {ArchivePath(), root + "/missing.dat"};
    for (const std::string& path : paths) {
        RESDATFILE archive(AnsiString::FromUtf8(path));
        EXPECT_FALSE(LoadMaterial(archive, material, counts, &target)) << path;
    }
    EXPECT_EQ(material.LevelCount(), 0);
    EXPECT_TRUE(target.calls.empty());
    // Neither attempt logs the starting line: it appears only when there is a material entry to
    // read. Both attempts write to the same day's log, hence two lines.
    EXPECT_EQ(LogLines(), (std::vector<std::string>{kFailed, kFailed}));
}

TEST_F(MaterialLoaderTest, HeadersOnlyAndEmptyText) {
    // A header is recognised by its first word alone, so leading spaces, a tab and further text do
    // not matter.
    ASSERT_TRUE(Load("POZIOM\nPOZIOM 2\n\n  POZIOM\tx\n"));
    EXPECT_EQ(material.LevelCount(), 3);
    EXPECT_EQ(material.RemainingCount(2), 0);
    EXPECT_EQ(counts.all, 3);
    EXPECT_EQ(counts.main, 3);
    EXPECT_EQ(counts.additional, 0);

    CVektorPoziomow empty;
    CLevelCounts emptyCounts;
    WriteTextArchive(ArchivePath(), {{kMaterialEntryName, ""}});
    RESDATFILE archive(AnsiString::FromUtf8(ArchivePath()));
    // Empty text counts as a successful load with no levels, and the target may be null.
    EXPECT_TRUE(LoadMaterial(archive, empty, emptyCounts, nullptr));
    EXPECT_EQ(empty.LevelCount(), 0);
    EXPECT_EQ(emptyCounts.all, 0);
}

TEST_F(MaterialLoaderTest, AnOverlongLineIsCutAndItsRestDropped) {
    const std::string tail(12'000, 'x');
    ASSERT_TRUE(Load("POZIOM\n1. a, <b>b</b> " + tail + ", c, d, e\n2. f, <b>g</b>\n"));
    ASSERT_EQ(material.SetCount(0), 2);
    CZestaw cut = material.GetSet(0, 0);
    EXPECT_EQ(cut.itemCount, 2);
    // The prefix "1. a, <b>b</b> " has 15 characters and 9,998 of the line are kept, so 9,983 x's
    // remain; with "b " the item has 9,985. The items c, d and e lie past the cut. Were the rest
    // read as a line of its own, the level would hold more than two sets.
    EXPECT_EQ(cut.items[1].Length(), 2 + 9'998 - 15);  // "b " and the x's after "1. a, <b>b</b> " up to the cut
    EXPECT_EQ(cut.answerText, "b");
    EXPECT_EQ(material.GetSet(0, 1).number, 2);
    EXPECT_EQ(LogLines().back(), kFinished);
}

}  // namespace
