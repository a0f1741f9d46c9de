// The log under a full disk, a file it cannot open and a folder that goes away: a line is
// written whole or not at all, and only the line that met the fault is lost.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "FaultySystem.h"
#include "Log.h"
#include "ModuleSandbox.h"

namespace {

const AnsiString kModule = "qel_ZarvelinCzyt";

class LogFaultsTest : public ModuleSandboxTest {
protected:
    void SetUp() override {
        ModuleSandboxTest::SetUp();
        faulty.exeFolder = sys.exeFolder;
        SetSystem(&faulty);
        std::filesystem::create_directories(Folder());
    }
    std::string Folder() const { return root + "/Log/qel_ZarvelinCzyt"; }
    std::string Contents() const {
        std::ifstream in(Folder() + "/2013-05-14.log", std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    FaultySystem faulty;
};

TEST_F(LogFaultsTest, AFullDiskLosesTheLineItCutsAndNoMore) {
    const std::string second = "12:00:00 > drugi wiersz, ten sam dla każdego przypadku\n";
    const auto full = static_cast<std::size_t>(AnsiString::FromUtf8(second).Length());
    const std::size_t rooms[] = {0, 1, 11, full - 1};
    for (std::size_t room : rooms) {
        std::filesystem::remove(Folder() + "/2013-05-14.log");
        faulty.appends = 0;
        faulty.append = FaultySystem::Append::FullDisk;
        faulty.room = room;
        faulty.faultyAppends = {2};
        WriteLog(kModule, "pierwszy"_a);
        WriteLog(kModule, AnsiString::FromUtf8("drugi wiersz, ten sam dla każdego przypadku"));
        EXPECT_EQ(Contents(), "12:00:00 > pierwszy\n") << "room for " << room << " bytes";
        WriteLog(kModule, "trzeci"_a);  // the disk has room again
        EXPECT_EQ(Contents(), "12:00:00 > pierwszy\n12:00:00 > trzeci\n") << "room for " << room << " bytes";
    }

    // Room for the whole line: nothing is lost.
    std::filesystem::remove(Folder() + "/2013-05-14.log");
    faulty.appends = 0;
    faulty.room = full;
    WriteLog(kModule, "pierwszy"_a);
    WriteLog(kModule, AnsiString::FromUtf8("drugi wiersz, ten sam dla każdego przypadku"));
    EXPECT_EQ(AnsiString(Contents()).ToUtf8(), "12:00:00 > pierwszy\n" + second);
}

TEST_F(LogFaultsTest, AFileThatCannotBeOpenedDropsOnlyItsLine) {
    faulty.append = FaultySystem::Append::Refused;
    faulty.faultyAppends = {1, 3};
    for (const char* text : {"jeden", "dwa", "trzy", "cztery"}) WriteLog(kModule, AnsiString(text));
    EXPECT_EQ(Contents(), "12:00:00 > dwa\n12:00:00 > cztery\n");
}

TEST_F(LogFaultsTest, AFolderFoundOnceServesEveryLineUntilItGoes) {
    const TLogFolder log = FindLogFolder(kModule);
    ASSERT_TRUE(log.present);
    const int lookups = faulty.logFolderLookups;
    WriteLog(log, "jeden"_a);
    WriteLog(log, "dwa"_a);
    EXPECT_EQ(faulty.logFolderLookups, lookups) << "no lookup per line";
    EXPECT_EQ(Contents(), "12:00:00 > jeden\n12:00:00 > dwa\n");

    // Gone: the lines are dropped and nothing is created again.
    std::filesystem::remove_all(root + "/Log");
    WriteLog(log, "trzy"_a);
    EXPECT_FALSE(std::filesystem::exists(root + "/Log"));

    // Missing when found: the training's lines are dropped, even once it is back.
    const TLogFolder missing = FindLogFolder(kModule);
    EXPECT_FALSE(missing.present);
    std::filesystem::create_directories(Folder());
    WriteLog(missing, "cztery"_a);
    EXPECT_EQ(Contents(), "");
    WriteLog(FindLogFolder(kModule), "pięć"_a);
    EXPECT_EQ(AnsiString(Contents()).ToUtf8(), "12:00:00 > pięć\n");
}

}  // namespace
