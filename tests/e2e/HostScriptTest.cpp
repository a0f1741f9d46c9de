// The reference host in its script mode, run as a program: whole trainings on the virtual
// clock, what it prints, the files it writes, how it refuses bad scripts, and the folder it
// lives in copied elsewhere.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "ArchiveBytes.h"
#include "HostRun.h"

using namespace e2e;

namespace {

class HostScriptTest : public HostTest {};

// Every task of the training runs out of time, until the training time itself is over.
TEST_F(HostScriptTest, TasksThatAllTimeOutEndWithTheTrainingTime) {
    std::string script =
        "set ECzasTreningu 1\n"  // below the range: refused with a message, the old text back
        "check CkCzasReakcji on\n"
        "set ECzasReakcji 1\n"
        "set ECzasTreningu 5\n"
        "start 5 6\n"
        "wait 66\n";
    for (int i = 0; i < 20; ++i) script += "snapshot\nwait 1\n";
    script += "wait 400\n";
    const HostRun run = Run(script);
    ASSERT_EQ(run.status, 0) << run.err;
    const auto callbacks = run.Callbacks();
    ASSERT_EQ(callbacks.size(), 1u) << run.err;
    const std::string& r = callbacks[0];
    EXPECT_GE(std::stoi(Field(r, "taskCount")), 1);
    EXPECT_EQ(Field(r, "timeoutCount"), Field(r, "taskCount"));
    EXPECT_EQ(Field(r, "correctCount"), "0");
    EXPECT_EQ(Field(r, "minReaction"), "1");
    EXPECT_EQ(Field(r, "maxReaction"), "0");
    EXPECT_EQ(Field(r, "userBreak"), "0");
    EXPECT_EQ(Field(r, "hostParam1"), "5");
    EXPECT_EQ(Field(r, "hostParam2"), "6");
    EXPECT_NE(Field(r, "props").find("ZarvelinCzytCkCzasReakcji=1; "), std::string::npos);
    EXPECT_NE(Field(r, "props").find("ZarvelinCzytECzasTreningu=5; "), std::string::npos);
    EXPECT_EQ(run.With("\"event\":\"message\"").size(), 1u);
    EXPECT_EQ(run.With("\"call\":\"ShowExerForm\",\"hostParam1\":5,\"hostParam2\":6,\"result\":0").size(), 1u);

    // What the patient saw of the first time-out: the caption, then the correct answer in green.
    bool timeOver = false, correctShown = false;
    for (const auto& s : run.Snapshots()) {
        timeOver |= Field(s, "caption") == "MINĄŁ CZAS";
        if (timeOver && Field(s, "caption") == "PRAWIDŁOWE WYKONANIE") correctShown |= s.find("\"visible\":true,\"color\":3126105") != std::string::npos;
    }
    EXPECT_TRUE(timeOver);
    EXPECT_TRUE(correctShown);
    EXPECT_EQ(Count(Log(), "Percent=" + Field(r, "percent") + ";UsrBreak=0;Props="), 1) << Log();
}

// Answers with Enter (no corrections, so each one finishes a task), then Escape.
TEST_F(HostScriptTest, PercentFollowsTheMinimumNumberOfTasksAndEscapeIsAUserBreak) {
    struct Case {
        int tasks;
        const char* percent;
    };
    for (const Case c : {Case{3, "99"}, Case{2, "0"}}) {
        SCOPED_TRACE(c.tasks);
        fs::remove_all(dir / "xdg");
        fs::create_directories(dir / "xdg");
        std::string script = "set ELiczbaPoprawek 0\nstart 1 2\nwait 8\n";
        for (int i = 0; i < c.tasks; ++i) script += "key enter\nwait 25\n";
        script += "key escape\nwait 15\nfinalize\nfinalize\n";
        const HostRun run = Run(script, "--results results/trainings.jsonl");
        ASSERT_EQ(run.status, 0) << run.err;
        const auto callbacks = run.Callbacks();
        ASSERT_EQ(callbacks.size(), 1u);
        EXPECT_EQ(Field(callbacks[0], "taskCount"), std::to_string(c.tasks));
        EXPECT_EQ(Field(callbacks[0], "percent"), c.percent);
        EXPECT_EQ(Field(callbacks[0], "userBreak"), "1");
        EXPECT_EQ(run.With("FinalizeScriptForms").size(), 2u);
        const std::string log = Log();
        EXPECT_EQ(Count(log, "Zamknięcie: Ekranow=" + std::to_string(c.tasks) + ";"), 1) << log;
        EXPECT_EQ(Count(log, std::string("Percent=") + c.percent + ";UsrBreak=1;Props="), 1) << log;

        // Saved as the callback printed it, plus a CSV row under its header and the picture.
        const std::string jsonl = ReadAll(dir / "results/trainings.jsonl");
        EXPECT_EQ(jsonl, callbacks[0].substr(0, 1) + callbacks[0].substr(std::string("{\"event\":\"callback\",").size()) + "\n");
        std::istringstream csv(ReadAll(dir / "results/trainings.csv"));
        std::string header, row, extra;
        std::getline(csv, header);
        std::getline(csv, row);
        EXPECT_EQ(header.rfind("beginTime,duration,pauseTime,hostParam1,hostParam2,", 0), 0u) << header;
        EXPECT_NE(row.find(",1,2,"), std::string::npos) << row;
        EXPECT_FALSE(std::getline(csv, extra));
        EXPECT_GT(fs::file_size(dir / "results/trainings.png"), 0u);
        fs::remove_all(dir / "results");
    }
}

// Editors that save UTF-8 with a byte order mark (and CRLF line ends) give the same script.
TEST_F(HostScriptTest, AScriptSavedWithAByteOrderMarkRuns) {
    const HostRun run = Run("\xEF\xBB\xBFstart 1 2\r\nwait 8\r\nkey escape\r\nwait 15\r\n");
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.Callbacks().size(), 1u);
}

TEST_F(HostScriptTest, BadScriptsStopWithTheLineNumberAndStatusTwo) {
    struct Case {
        const char* script;
        int line;
        const char* message;
        bool ranBefore;  // whether the host got as far as loading the module
    };
    const Case cases[] = {
        {"snapshot\nfrobnicate\n", 2, "unknown command 'frobnicate'", false},
        {"# set up\n\nstart 1\n", 3, "start needs two numbers", false},
        {"wait -1\n", 1, "not a number of seconds", false},
        {"key 300\n", 1, "virtual-key code", false},
        {"key enter ctrl meta\n", 1, "unknown modifier 'meta'", false},
        {"check CkMysz maybe\n", 1, "on or off", false},
        {"snapshot now\n", 1, "unexpected text", false},
        {"click NieMa\n", 1, "no control named 'NieMa'", true},
        {"set EPoziom 2 # comment\nset CkMysz 1\n", 2, "not an edit", true},
        {"select CBSzybkosc 9\n", 1, "entries, no index 9", true},
        {"set ECzasReakcji 2\n", 1, "'ECzasReakcji' is disabled", true},
        {"click-text kot\n", 1, "inside a training only", true},
        {"start 1 2\nwait 8\nstart 3 4\n", 3, "a training is running already", true},
        {"start 1 2\nwait 8\nclick-text nic takiego\n", 3, "no answer panel shows 'nic takiego'", true},
        {"finalize\nset EPoziom 2\n", 2, "no settings panel", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const HostRun run = Run(c.script);
        EXPECT_EQ(run.status, 2);
        EXPECT_NE(run.err.find("script.txt:" + std::to_string(c.line) + ": "), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(!run.With("InitializeScriptForms").empty(), c.ranBefore);
    }
    // Bad options stop before anything runs. The CSV and the picture go beside the results
    // file under their own extensions, so a results file named like one of them is refused
    // (it would mix JSON and CSV lines in one file, or draw over the saved trainings).
    // A folder is no script.
    const std::pair<const char*, const char*> options[] = {
        {"--start yesterday", "--start"},
        {"--results r.csv", "--results"},
        {"--results saved/R.PNG", "--results"},
        {"--script .", "cannot read the script ."},
    };
    for (const auto& [option, message] : options) {
        SCOPED_TRACE(option);
        const HostRun badOption = Run("start 1 2\nkey escape\nwait 15\n", option);
        EXPECT_EQ(badOption.status, 2);
        EXPECT_NE(badOption.err.find(message), std::string::npos) << badOption.err;
        EXPECT_TRUE(badOption.With("InitializeScriptForms").empty());
    }
    EXPECT_FALSE(fs::exists(dir / "r.csv"));
    EXPECT_FALSE(fs::exists(dir / "saved"));
}

// --help is where a new user learns the script language: every command with its arguments.
TEST_F(HostScriptTest, HelpDescribesTheScriptLanguage) {
    // Built by appending: GCC 12 at -O3 reports a false overlap for "'" + text.
    std::string command(1, '\'');
    command += QEL_HOST_PATH;
    command += "' --help > '";
    command += (dir / "help.txt").string();
    command += "' 2>&1";
    const int raw = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 0);
    const std::string help = ReadAll(dir / "help.txt");
    for (const char* usage : {"start P1 P2", "wait SECONDS", "key CODE", "click NAME", "click-text TEXT",
                              "set NAME VALUE", "check NAME on|off", "select NAME INDEX", "snapshot", "screenshot FILE",
                              "finalize", "--results FILE", "--shots DIR"})
        EXPECT_NE(help.find(usage), std::string::npos) << usage << "\n" << help;
}

// The host, the module and the toolkit copied into a folder of their own, beside an archive
// of other material: that archive is the one used. Without one, initialisation fails.
// Clicking the answer that does not fit and GOTOWE works through the host as a patient does.
TEST_F(HostScriptTest, ACopiedFolderWorksWithTheArchiveBesideIt) {
    const fs::path app = dir / "elsewhere";
    fs::create_directories(app);
    for (const char* file : {"tremorak-host", "libqel_ZarvelinCzyt.so", "libtoolkit.so"})
        fs::copy_file(fs::path(QEL_BIN_DIR) / file, app / file);
    const std::string host = (app / "tremorak-host").string();
    const std::string script = "start 1 2\nwait 8\nsnapshot\nkey escape\nwait 15\n";

    const HostRun missing = Run(script, "", host);
    EXPECT_EQ(missing.status, 0) << missing.err;
    EXPECT_EQ(missing.With("\"call\":\"InitializeScriptForms\",\"result\":-1").size(), 1u);

    const std::string material = "POZIOM 1\n1. alfa, beta, gamma, <b>żółw</b>\n";
    WriteArchive(app / "qel_ZarvelinCzyt.dat",
                 {{"qel_Zarvelin_Czytanie.txt", Text(AnsiString::FromUtf8(material).view()), 1}});
    const HostRun run = Run(script, "", host);
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.With("\"call\":\"InitializeScriptForms\",\"result\":0").size(), 1u);
    ASSERT_EQ(run.Snapshots().size(), 1u);
    std::set<std::string> shown;
    const std::string s = run.Snapshots()[0];
    for (std::size_t at = s.find("{\"text\":\""); at != std::string::npos; at = s.find("{\"text\":\"", at + 1))
        shown.insert(s.substr(at + 9, s.find('"', at + 9) - at - 9));
    EXPECT_EQ(shown, (std::set<std::string>{"alfa", "beta", "gamma", "żółw"}));

    // One set on the only level: answered right, the level cannot rise, the engine ends the
    // training by itself, which is no user break.
    // Twice, each saved: two lines of JSON, one CSV header.
    const std::string training = "wait 8\nclick-text żółw\nclick PGotowe\nwait 60\n";
    const HostRun exhausted = Run("start 1 2\n" + training + "start 3 4\n" + training, "--results r.jsonl", host);
    ASSERT_EQ(exhausted.status, 0) << exhausted.err;
    ASSERT_EQ(exhausted.Callbacks().size(), 2u);
    for (const std::string& r : exhausted.Callbacks()) {
        EXPECT_EQ(Field(r, "correctCount"), "1");
        EXPECT_EQ(Field(r, "taskCount"), "1");
        EXPECT_EQ(Field(r, "userBreak"), "0");
    }
    EXPECT_EQ(Field(exhausted.Callbacks()[1], "hostParam1"), "3");
    EXPECT_EQ(Count(ReadAll(dir / "r.jsonl"), "\n"), 2);
    const std::string csv = ReadAll(dir / "r.csv");
    EXPECT_EQ(Count(csv, "\n"), 3);
    EXPECT_EQ(Count(csv, "beginTime"), 1);
    // The closing lines: the run without an archive, then the two trainings the engine ended.
    const std::string log = Log();
    EXPECT_EQ(Count(log, "Zamknięcie: Ekranow=0;"), 2) << log;  // no archive; Escape
    EXPECT_EQ(Count(log, "Zamknięcie: Ekranow=1;"), 2) << log;
    EXPECT_EQ(Count(log, "Percent=0;UsrBreak=0;Props="), 3) << log;
}

}  // namespace
