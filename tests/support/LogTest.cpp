/*
 * Checks where log files go, what a line looks like on disk and which old files are removed, using
 * real files below a temporary root. The base folder comes from the environment or the
 * executable's folder; InitLogFolder creates the module's folder in it, WriteLog appends to the
 * current day's file and DeleteOldLogs clears out old ones. InitLogFolder has to run before
 * WriteLog unless the folder is already there. Environment and time come from the scripted system
 * and virtual clock that SetUp installs.
 */
#include "Log.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>

#include "Clock.h"
#include "SystemServices.h"

namespace fs = std::filesystem;

namespace {

const AnsiString kModule = "qel_ZarvelinCzyt";

// A private temporary tree, a scripted environment, a virtual clock at 14 May 2013 12:00:00
// and ISO date and time formats; everything is put back afterwards.
class LogTest : public ::testing::Test {
protected:
    // mkdtemp overwrites the X's in place, so the pattern must be a writable array. The
    // executable's folder is only named here; a test that needs it on disk creates it.
    void SetUp() override {
        char pattern[] = "/tmp/logtest-XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        savedFormats = FormatSettings();
        FormatSettings() = TFormatSettings{};
        clock.SetNow(EncodeDate(2013, 5, 14) + 0.5);
        SetClock(&clock);
        SetSystem(&sys);
        sys.exeFolder = Path("exe");
    }
    void TearDown() override {
        SetSystem(nullptr);
        SetClock(nullptr);
        FormatSettings() = savedFormats;
        fs::remove_all(root);
    }

    AnsiString Path(const std::string& relative) const { return AnsiString::FromUtf8(root + "/" + relative); }
    void MakeDirs(const std::string& relative) const { fs::create_directories(root + "/" + relative); }
    bool Exists(const std::string& relative) const { return fs::exists(root + "/" + relative); }
    // Returns the raw bytes, so code page and line ends are compared exactly. A file that cannot
    // be opened gives an empty string, which then fails the comparison.
    static std::string ReadBytes(const AnsiString& path) {
        std::ifstream in(SystemServices::NativePath(path), std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }

    std::string root;
    ScriptedSystem sys;
    VirtualClock clock;
    TFormatSettings savedFormats;
};

TEST_F(LogTest, BaseFolderFollowsTheEnvironment) {
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::string expected;  // relative to root when it does not start with '/'
    };
    // APPDATA comes first, then XDG_DATA_HOME, then .local/share under HOME, then the executable's
    // folder; an empty variable counts as unset. The test creates none of these folders, as the
    // result is built from text alone.
    const Case cases[] = {
        {"APPDATA wins", {{"APPDATA", "/r/AppData"}, {"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/r/AppData/Quillet/Tremorak"},
        {"empty APPDATA ignored", {{"APPDATA", ""}, {"XDG_DATA_HOME", "/x"}}, "/x/Quillet/Tremorak"},
        {"XDG data home", {{"XDG_DATA_HOME", "/x"}, {"HOME", "/h"}}, "/x/Quillet/Tremorak"},
        {"empty XDG falls back to HOME", {{"XDG_DATA_HOME", ""}, {"HOME", "/h"}}, "/h/.local/share/Quillet/Tremorak"},
        {"HOME only", {{"HOME", "/h"}}, "/h/.local/share/Quillet/Tremorak"},
        {"empty HOME", {{"HOME", ""}}, "exe"},
        {"nothing set", {}, "exe"},
    };
    for (const Case& c : cases) {
        // Variables from the previous row would otherwise stay set and could win.
        sys.env.clear();
        for (const auto& [k, v] : c.env) sys.env[k] = AnsiString(v);
        AnsiString expected = c.expected[0] == '/' ? AnsiString(c.expected) : Path(c.expected);
        EXPECT_EQ(LogBaseFolder(), expected) << c.name;
    }
}

TEST_F(LogTest, FileNameIsTheShortDateWithDashes) {
    sys.env["APPDATA"] = "/home/a/AppData/Roaming";
    TDateTime day = EncodeDate(2013, 5, 14) + 0.6;
    EXPECT_EQ(LogFilePath(kModule, day), "/home/a/AppData/Roaming/Quillet/Tremorak/Log/qel_ZarvelinCzyt/2013-05-14.log");

    // A slash in the date picture stands for DateSeparator, so this date formats as 05/14/2013.
    // Its slashes would split the file name into folders, so they become dashes.
    FormatSettings().ShortDateFormat = "mm/dd/yyyy";
    FormatSettings().DateSeparator = '/';
    EXPECT_EQ(LogFilePath(kModule, day), "/home/a/AppData/Roaming/Quillet/Tremorak/Log/qel_ZarvelinCzyt/05-14-2013.log");

    // With a dot as separator no slash is left after formatting, and the dots stay.
    FormatSettings().ShortDateFormat = "dd/mm/yyyy";
    FormatSettings().DateSeparator = '.';
    EXPECT_EQ(LogFilePath(kModule, day), "/home/a/AppData/Roaming/Quillet/Tremorak/Log/qel_ZarvelinCzyt/14.05.2013.log");
}

TEST_F(LogTest, WritesRewrittenLinesInWindows1250) {
    sys.env["APPDATA"] = Path("roaming");
    // Under APPDATA the suite's folder must already exist, or InitLogFolder makes nothing.
    MakeDirs("roaming/Quillet/Tremorak");
    InitLogFolder(kModule);
    ASSERT_TRUE(Exists("roaming/Quillet/Tremorak/Log/qel_ZarvelinCzyt"));

    // ZarvelinCzyt is cut out whatever its case, and one space after a semicolon goes too: of the
    // two spaces before x in the second line, one remains.
    WriteLog(kModule, "Props=ZarvelinCzytECzasTreningu=30; ZarvelinCzytEPoziom=3; Script=;");
    clock.Advance(5'000);
    WriteLog(kModule, "Rozpoczęcie ładowania zasobów. zarvelinCZYT;  x"_a);

    std::string expected = "12:00:00 > Props=ECzasTreningu=30;EPoziom=3;Script=;\n";
    // The _a literal gives the Polish letters as code page bytes; a plain literal would compare
    // against UTF-8.
    expected += ("12:00:05 > Rozpoczęcie ładowania zasobów. ; x\n"_a).str();
    EXPECT_EQ(ReadBytes(Path("roaming/Quillet/Tremorak/Log/qel_ZarvelinCzyt/2013-05-14.log")), expected);
}

TEST_F(LogTest, TimeUsesTheLongTimeFormatAndANewDayANewFile) {
    sys.env["APPDATA"] = Path("roaming");
    // Made by hand: WriteLog needs the folder, not a call to InitLogFolder.
    MakeDirs("roaming/Quillet/Tremorak/Log/qel_ZarvelinCzyt");
    FormatSettings().LongTimeFormat = "h:nn:ss AM/PM";
    clock.SetNow(EncodeDate(2013, 5, 14) + EncodeTime(23, 59, 59, 0));
    WriteLog(kModule, "a");
    // One second after 23:59:59 is midnight, so the next line goes to the new day's file, and hour
    // 0 reads as 12 AM.
    clock.Advance(1'000);
    WriteLog(kModule, "b");
    AnsiString folder = Path("roaming/Quillet/Tremorak/Log/qel_ZarvelinCzyt/");
    EXPECT_EQ(ReadBytes(folder + "2013-05-14.log"), "11:59:59 PM > a\n");
    EXPECT_EQ(ReadBytes(folder + "2013-05-15.log"), "12:00:00 AM > b\n");
}

TEST_F(LogTest, MissingBaseFolderCreatesAndWritesNothing) {
    MakeDirs("roaming");
    MakeDirs("xdg");
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        const char* existing;  // a folder that must stay empty
    };
    // The required level depends on the source: the suite's own folder under APPDATA, the data
    // folder for the other two. The last two rows share xdg, so anything left there by one also
    // fails the next.
    const Case cases[] = {
        {"APPDATA without the suite's folder", {{"APPDATA", "roaming"}}, "roaming"},
        {"XDG data home missing", {{"XDG_DATA_HOME", "xdg/missing"}}, "xdg"},
        {"HOME without .local/share", {{"HOME", "xdg"}}, "xdg"},
    };
    for (const Case& c : cases) {
        sys.env.clear();
        for (const auto& [k, v] : c.env) sys.env[k] = Path(v);
        InitLogFolder(kModule);
        WriteLog(kModule, "x");
        EXPECT_TRUE(fs::is_empty(root + "/" + c.existing)) << c.name;
    }
    // With no variables the executable's folder is the base, and it is not created either.
    sys.env.clear();
    sys.exeFolder = Path("no-such-exe-folder");
    InitLogFolder(kModule);
    WriteLog(kModule, "x");
    EXPECT_FALSE(Exists("no-such-exe-folder"));
}

TEST_F(LogTest, WriteLogNeverCreatesFolders) {
    sys.env["APPDATA"] = Path("roaming");
    MakeDirs("roaming/Quillet/Tremorak");
    // The base exists but InitLogFolder has not run, so the line is dropped and no Log folder
    // appears.
    WriteLog(kModule, "x");
    EXPECT_TRUE(fs::is_empty(root + "/roaming/Quillet/Tremorak"));
}

// Unlike under APPDATA, InitLogFolder adds the missing Quillet/Tremorak levels itself here. The
// executable's folder gets Log directly, without those levels.
TEST_F(LogTest, PerUserDataFolderGetsTheSuiteFolders) {
    MakeDirs("home/.local/share");
    MakeDirs("xdg");
    struct Case {
        const char* name;
        std::map<std::string, std::string> env;
        std::string moduleFolder;
    };
    const Case cases[] = {
        {"XDG data home", {{"XDG_DATA_HOME", "xdg"}}, "xdg/Quillet/Tremorak/Log/qel_ZarvelinCzyt"},
        {"HOME", {{"HOME", "home"}}, "home/.local/share/Quillet/Tremorak/Log/qel_ZarvelinCzyt"},
        {"no environment: the executable's folder", {}, "exe/Log/qel_ZarvelinCzyt"},
    };
    MakeDirs("exe");
    for (const Case& c : cases) {
        sys.env.clear();
        for (const auto& [k, v] : c.env) sys.env[k] = Path(v);
        InitLogFolder(kModule);
        WriteLog(kModule, "x");
        EXPECT_EQ(ReadBytes(Path(c.moduleFolder + "/2013-05-14.log")), "12:00:00 > x\n") << c.name;
    }
}

// Sets a file's modification time to a local date-time value.
void SetModified(const std::string& path, TDateTime when) {
    int y, mo, d, h, mi, s, ms;
    DecodeDate(when, y, mo, d);
    DecodeTime(when, h, mi, s, ms);
    std::tm t{};
    // tm counts years from 1900 and months from 0.
    t.tm_year = y - 1900;
    t.tm_mon = mo - 1;
    t.tm_mday = d;
    t.tm_hour = h;
    t.tm_min = mi;
    t.tm_sec = s;
    // -1 lets mktime work out daylight saving for that date. A fixed value could shift the time by
    // an hour and push 23:59 into the next day.
    t.tm_isdst = -1;
    timespec times[2] = {{mktime(&t), 0}, {mktime(&t), 0}};
    // A failed ASSERT leaves only this function; the calling test is marked failed but goes on.
    ASSERT_EQ(utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW), 0) << path;
}

TEST_F(LogTest, DeletesOnlyOrdinaryLogsOlderThan92Days) {
    sys.env["APPDATA"] = Path("roaming");
    MakeDirs("roaming/Quillet/Tremorak");
    InitLogFolder(kModule);
    std::string folder = root + "/roaming/Quillet/Tremorak/Log/qel_ZarvelinCzyt/";
    TDateTime today = EncodeDate(2013, 5, 14);

    struct File {
        std::string name;
        TDateTime modified;
        bool kept;
    };
    // Age is counted in calendar days, not hours. At 08:00 93-days-late.log is 92 days, 8 hours
    // and 1 minute old and goes, while 92-days-midnight.log, just a minute younger, stays: 11
    // February 2013 is the first date kept. Hidden files and other extensions stay at any age.
    const File files[] = {
        {"93-days.log", today - 93, false},
        {"93-days-late.log", today - 93 + EncodeTime(23, 59, 0, 0), false},
        {"read-only.log", today - 200, false},
        {"92-days-noon.log", today - 92 + 0.5, true},
        {"92-days-midnight.log", today - 92, true},
        {"yesterday.log", today - 1, true},
        {".hidden.log", today - 400, true},
        {"old.txt", today - 400, true},
    };
    for (const File& f : files) {
        std::ofstream(folder + f.name) << "x\n";
        SetModified(folder + f.name, f.modified);
    }
    // Comes after the writing, since an ordinary user could not open a 0444 file for output. The
    // file must be deleted all the same.
    chmod((folder + "read-only.log").c_str(), 0444);
    // Its name ends in .log and it is old enough, so only being a directory spares it.
    fs::create_directory(folder + "folder.log");
    SetModified(folder + "folder.log", today - 400);

    clock.SetNow(today + EncodeTime(8, 0, 0, 0));
    DeleteOldLogs(kModule);
    for (const File& f : files) EXPECT_EQ(fs::exists(folder + f.name), f.kept) << f.name;
    EXPECT_TRUE(fs::is_directory(folder + "folder.log"));
}

}  // namespace
