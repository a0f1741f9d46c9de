/*
 * Packs folders and manifests into archives, reads them back with RESDATFILE, and checks both the
 * material checker and the command line built on the same functions. Each test works in its own
 * temporary folder, made and removed by the fixture: it puts source files there, calls Pack or
 * Run, and compares entries, messages or exit statuses. Names and texts are written as UTF-8 in
 * the tests but looked up and measured in Windows-1250, so many expected sizes are smaller than
 * the source literals suggest.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

#include "ArchiveBytes.h"
#include "Cli.h"
#include "MaterialCheck.h"
#include "Pack.h"
#include "RESDATFILE.h"

namespace fs = std::filesystem;

namespace {

class ResdatTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process number and test name keep tests running at the same time out of each other's
        // folders. SetUp still deletes the folder first, in case an earlier process with the same
        // number left one behind.
        dir_ = fs::temp_directory_path() / ("test_resdat_" + std::to_string(getpid()) + "_" + info->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // Creates missing parent folders. The stream is a temporary, so the file is closed, and its
    // bytes written out, before the path is returned.
    fs::path Put(const std::string& relative, std::string_view bytes) {
        fs::path p = dir_ / fs::path(relative);
        fs::create_directories(p.parent_path());
        std::ofstream(p, std::ios::binary) << bytes;
        return p;
    }
    static std::string Slurp(const fs::path& p) {
        std::ifstream f(p, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
    }
    // Failures come back as marker strings, so a missing or cut entry shows up as a readable
    // difference in EXPECT_EQ instead of needing its own check.
    static std::string Entry(const RESDATFILE& a, const AnsiString& name) {
        int i = a.FindEntry(name);
        if (i < 0) return "<missing>";
        std::vector<std::uint8_t> bytes;
        if (!a.ReadEntry(i, bytes)) return "<short>";
        return std::string(bytes.begin(), bytes.end());
    }
    // -1 stands for a missing entry; it differs from the types the tests expect, which run from 1
    // to 4, plus 255.
    static int Type(const RESDATFILE& a, const AnsiString& name) {
        int i = a.FindEntry(name);
        return i < 0 ? -1 : a.entries[i].type;
    }
    // Clears both streams first, so the expectations after a call see the output of that call
    // alone.
    int Run(std::vector<std::string> args) {
        out_.str({});
        err_.str({});
        return RunResdat(args, out_, err_);
    }
    // Files left in the folder (a failed pack must leave no temporary behind).
    std::vector<std::string> FilesIn(const fs::path& folder) const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
        // Directory iteration has no specified order; sorting makes the list comparable.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_;
    std::ostringstream out_, err_;
};

// ---- pack ------------------------------------------------------------------------------

TEST_F(ResdatTest, FolderPacksEveryFileUnderItsRelativeName) {
    Put("src/qel_Zarvelin_Czytanie.txt", "POZIOM\n");
    Put("src/std/clock_0_00.bmp", "BMdata");
    Put("src/std/_głośnik.bmp", "BMspeaker");
    Put("src/Proszę poprawić.wav", "RIFFwave");
    Put("src/pics/a.JPEG", "jpeg");
    Put("src/misc.bin", std::string("\0\1\2", 3));
    Put("src/empty.txt", "");
    const fs::path out = dir_ / "src" / "out.dat";  // inside the folder: must not pack itself
    Pack(out, dir_ / "src", {});
    // Packed twice because out.dat already exists in the source folder the second time; if it
    // packed itself, the count below would be 8 instead of 7.
    Pack(out, dir_ / "src", {});

    RESDATFILE a(AnsiString::FromUtf8(out.string()));
    ASSERT_EQ(a.status, 0);
    EXPECT_EQ(a.entries.size(), 7u);
    struct Case { AnsiString name; std::string bytes; int type; };
    // Several names are asked for in a different letter case from the file's, Polish letters
    // included. The type follows the extension whatever its case (.JPEG gives 2), and an extension
    // without a type of its own, such as .bin, gives 255.
    const Case cases[] = {
        {"qel_Zarvelin_Czytanie.txt", "POZIOM\n", 1},
        {"std\\clock_0_00.bmp", "BMdata", 4},
        {"STD\\_GŁOŚNIK.BMP"_a, "BMspeaker", 4},
        {"proszę poprawić.wav"_a, "RIFFwave", 3},
        {"pics\\a.jpeg", "jpeg", 2},
        {"misc.bin", std::string("\0\1\2", 3), 255},
        {"empty.txt", "", 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Entry(a, c.name), c.bytes) << c.name;
        EXPECT_EQ(Type(a, c.name), c.type) << c.name;
    }
    // The data follows the directory directly; the file ends with the last entry.
    std::size_t directory = 4;
    // A record is the name, its terminating zero and four 4-byte numbers: name + 1 + 16. The
    // initial 4 is the entry count at the start of the file.
    for (const auto& e : a.entries) directory += e.name.Length() + 17;
    std::int64_t lowest = INT32_MAX, end = 0;
    for (const auto& e : a.entries) lowest = std::min<std::int64_t>(lowest, e.offset), end = std::max<std::int64_t>(end, e.offset + e.size);
    // Together with the next line this rules out a gap between the directory and the first data,
    // and stray bytes after the last entry.
    EXPECT_EQ(lowest, static_cast<std::int64_t>(directory));
    EXPECT_EQ(end, static_cast<std::int64_t>(fs::file_size(out)));
}

TEST_F(ResdatTest, ManifestNamesAreUtf8AndFilesRelativeToIt) {
    Put("data/material/m.txt", "POZIOM\n1. źdźbło, <b>żółw</b>\n");
    Put("data/sounds/p.wav", "RIFF zażółć");  // not a text: never converted
    Put("data/pictures/c.bmp", "BM");
    // Covers a byte order mark, a comment, empty and blank lines, and both kinds of line end, none
    // of which may become an entry: four remain. The slash in std/clock_0_00.bmp must be stored as
    // a backslash, and one source file may serve two entries.
    Put("data/archive.manifest",
        "\xEF\xBB\xBF# entries\r\n"
        "\r\n"
        "qel_Zarvelin_Czytanie.txt\tmaterial/m.txt\r\n"
        "   \n"
        "Proszę wykluczyć to, co nie pasuje do pozostałych elementów.wav\tsounds/p.wav\n"
        "std/clock_0_00.bmp\tpictures/c.bmp\n"
        "std\\clock_1_00.bmp\tpictures/c.bmp");  // no line end on the last line
    const fs::path out = dir_ / "out.dat";
    // Relative to the manifest, not to the working folder.
    fs::current_path(fs::temp_directory_path());

    Pack(out, dir_ / "data/archive.manifest", {});
    {
        // The inner scope destroys this reader before the second Pack replaces the file it reads.
        RESDATFILE a(AnsiString::FromUtf8(out.string()));
        ASSERT_EQ(a.entries.size(), 4u);
        EXPECT_EQ(Entry(a, "qel_Zarvelin_Czytanie.txt"), "POZIOM\n1. źdźbło, <b>żółw</b>\n");  // unchanged bytes
        EXPECT_EQ(Entry(a, "proszę wykluczyć to, co nie pasuje do pozostałych elementów.wav"_a), "RIFF zażółć");
        EXPECT_EQ(Entry(a, "std\\clock_0_00.bmp"), "BM");
        EXPECT_EQ(Entry(a, "std\\clock_1_00.bmp"), "BM");
    }
    PackOptions utf8;
    utf8.textUtf8 = true;
    // Same manifest, now with conversion: the text entry must hold Windows-1250 bytes, while the
    // wave keeps its UTF-8 bytes because it is not a text.
    Pack(out, dir_ / "data/archive.manifest", utf8);
    RESDATFILE a(AnsiString::FromUtf8(out.string()));
    EXPECT_EQ(Entry(a, "qel_Zarvelin_Czytanie.txt"), "POZIOM\n1. źdźbło, <b>żółw</b>\n"_a.str());
    EXPECT_EQ(Entry(a, "proszę wykluczyć to, co nie pasuje do pozostałych elementów.wav"_a), "RIFF zażółć");
}

TEST_F(ResdatTest, FailedPacksNameTheCauseAndKeepTheOldArchive) {
    Put("m/a.txt", "kot\nżółw\nмама\n");
    Put("m/bad.txt", "ok\n\xC5 broken\n");
    Put("m/s.wav", "RIFF");
    // `message` is a fragment searched for in the error, so a case may leave out the parts that do
    // not matter to it.
    struct Case { const char* what; std::string manifest; bool textUtf8; std::string message; };
    const Case cases[] = {
        {"name outside the code page", "a.txt\ta.txt\nмама.wav\ts.wav\n", false, "archive.manifest:2: entry name: character U+043C 'м' has no Windows-1250 form"},
        {"no tab", "# x\n\na.txt a.txt\n", false, "archive.manifest:3: expected <entry name><TAB><file>"},
        {"no file", "a.txt\t\n", false, "archive.manifest:1: no file after the tab"},
        {"empty name", "\ta.txt\n", false, "archive.manifest:1: empty entry name"},
        {"missing source", "x.wav\tnope.wav\n", false, "archive.manifest:1: cannot open '" + (dir_ / "m/nope.wav").string() + "': No such file or directory"},
        {"duplicate", "Kot.txt\ta.txt\nx\ts.wav\nKOT.TXT\ts.wav\n", false, "archive.manifest:3: duplicate entry name 'KOT.TXT' (letter case aside, same as "},
        {"Polish duplicate", "Łza.wav\ts.wav\nłZA.WAV\ts.wav\n", false, "archive.manifest:2: duplicate entry name 'łZA.WAV'"},
        {"text outside the code page", "a.txt\ta.txt\n", true, "archive.manifest:1: '" + (dir_ / "m/a.txt").string() + "' line 3: character U+043C 'м' has no Windows-1250 form"},
        {"text not UTF-8", "b.txt\tbad.txt\n", true, "line 2: malformed UTF-8"},
    };
    const fs::path out = dir_ / "out" / "qel_ZarvelinCzyt.dat";
    fs::create_directories(out.parent_path());
    // Need not be a valid archive: the test only compares its bytes after each failed pack.
    Put("out/qel_ZarvelinCzyt.dat", "old archive");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path manifest = Put("m/archive.manifest", c.manifest);
        PackOptions options;
        options.textUtf8 = c.textUtf8;
        try {
            Pack(out, manifest, options);
            // Reached only when Pack returns normally, which no case here may do.
            ADD_FAILURE() << "packed";
        } catch (const ResdatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
        EXPECT_EQ(Slurp(out), "old archive");
        // The folder must hold just the old archive, so a temporary file left by a failed pack is
        // caught as well.
        EXPECT_EQ(FilesIn(out.parent_path()), std::vector<std::string>{"qel_ZarvelinCzyt.dat"});
    }
}

TEST_F(ResdatTest, DirectoryMustFitTheReadersBlock) {
    Put("m/x.wav", "RIFF");
    // 1020 records of 240-byte names: 4 + 1020 * 257 = 262,144 bytes exactly.
    auto manifest = [&](std::size_t lastNameLength) {
        std::string text;
        for (int i = 0; i < 1020; ++i) {
            std::string name = std::to_string(i) + "_";
            // The number in front keeps the names unique, and the padding brings each to its exact
            // length. Only the last name varies, so manifest(241) enlarges the directory by a
            // single byte.
            name.resize(i == 1019 ? lastNameLength : 240, 'n');
            text += name + "\tx.wav\n";
        }
        return Put("m/archive.manifest", text);
    };
    const fs::path out = dir_ / "full.dat";
    Pack(out, manifest(240), {});
    // Reading the full-sized directory back shows that the limit holds for the reader too, not
    // just for the packer.
    RESDATFILE a(AnsiString::FromUtf8(out.string()));
    ASSERT_EQ(a.entries.size(), 1020u);
    // The last entry is the one at the very edge: "1019_" is 5 characters, and 235 more make 240.
    EXPECT_EQ(Entry(a, std::string("1019_") + std::string(235, 'n')), "RIFF");

    try {
        Pack(dir_ / "over.dat", manifest(241), {});
        ADD_FAILURE() << "packed";
    } catch (const ResdatError& e) {
        EXPECT_STREQ(e.what(), "the directory of 1020 entries takes 262145 bytes; it must fit in the first 262,144 bytes of the archive");
    }
    EXPECT_FALSE(fs::exists(dir_ / "over.dat"));
}

// ---- check -----------------------------------------------------------------------------

TEST_F(ResdatTest, CheckFindsEveryLineOutsideTheFormat) {
    const std::string text = (
        "1. kot, pies, <b>stół</b>, krowa\n"                              // 1 before any level
        "POZIOM\n"
        "1. kot, pies, <b>stół</b>, krowa\n"
        "\n"
        "2. kot, pies, stół, krowa\n"                                     // 5
        "3. <b>kot</b>, <b>pies</b>, stół\n"                              // 6
        "4. kot, pies, stół, krowa, <b>koń</b>\n"                         // 7
        "5. a b c d e, f g h i j, k l m n o, <b>p q r s t</b>\n"          // 8 21 words
        "a b c d e, f g h i j, k l m n o, <b>p q r s t</b>\n"             // 9 20, no number
        "POZIOM 2\n"
        "6. kot, pies, <b>stół</b>, konstantynopolitańczykowianeczka\n"   // 11
        "7. kot, pies, <b>stół</b>,\n"                                    // 12
        "x. kot, pies, <b>stół</b>\n"                                     // 13
        "8. kot, pies, <b>stół</b>" + std::string(9980, ' ') + "\n"       // 14
        "9. kot,pies, <b>stół</b>\n"                                      // 15
        "10. kot, pies, <b>stół\n"                                        // 16
        "11. <b>kot, pies</b>, stół\n"                                    // 17
        "12. kot, , <b>stół</b>\r\n"                                      // 18
        "13, kot , pies , <b>mysz</b>\r\n"
        "<b>czarny kot</b>, pies, mysz\n"
        "Poziom\n"                                                        // 21 not a header
        "00000000000000000000000014. kot, <b>pies</b>\n"                  // 22 the number is a word too
        "a b c d e f g h i j k l m n o p q r s t, <b>u</b>\n"             // 23 21 words, no number
        "POZIOM 3 konstantynopolitańczykowianeczka\n"                     // 24 so is a header's
        "a b c d e f g h i j k l m n o p q r s, <b>t</b>"                 // 25: 20 words, no number, no line end
    );
    const MaterialReport r = CheckMaterial(AnsiString::FromUtf8(text).view());
    std::vector<std::pair<int, MaterialProblem>> found;
    // Reduced to line and problem, which compare directly; the wording is checked separately
    // through Describe.
    for (const auto& f : r.findings) found.emplace_back(f.line, f.problem);
    using P = MaterialProblem;
    const std::vector<std::pair<int, MaterialProblem>> expected = {
        {1, P::SetBeforeLevel}, {5, P::NoMark}, {6, P::SeveralMarks}, {7, P::TooManyItems}, {8, P::TooManyWords},
        {9, P::LongLineWithoutNumber}, {11, P::LongWord}, {12, P::TrailingComma}, {13, P::BadNumber},
        {14, P::LineTooLong}, {15, P::CommaInsideWord}, {16, P::UnbalancedMark}, {17, P::MarkNotAnItem},
        {18, P::EmptyItem}, {21, P::NoMark}, {22, P::LongWord}, {23, P::TooManyWords}, {23, P::LongLineWithoutNumber},
        {24, P::LongWord}, {25, P::LongLineWithoutNumber},
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(r.setsPerLevel, (std::vector<int>{6, 13, 1}));
    EXPECT_EQ(Describe(r.findings[6]), "word longer than 25 bytes: 'konstantynopolitańczykowianeczka', 32 bytes");
}

TEST_F(ResdatTest, CheckOfUtf8MaterialCountsWindows1250Bytes) {
    // 25 characters with its comma, 37 bytes of UTF-8.
    const std::string text = "POZIOM\n1. źdźbłoźdźbłoźdźbłoźdźbło, <b>kot</b>\n2. pies, <b>мама</b>\n";
    // The byte order mark must not become part of the first word, or "POZIOM" would not be taken
    // as a header.
    const MaterialReport r = CheckMaterialUtf8("\xEF\xBB\xBF" + text);
    ASSERT_EQ(r.findings.size(), 1u);
    EXPECT_EQ(r.findings[0].line, 3);
    EXPECT_EQ(r.findings[0].problem, MaterialProblem::NotCp1250);
    EXPECT_EQ(Describe(r.findings[0]), "not Windows-1250: character U+043C 'м' has no Windows-1250 form");
    // The set with the character that cannot be converted is still counted.
    EXPECT_EQ(r.setsPerLevel, std::vector<int>{2});
    // Read as Windows-1250 bytes, the same word is too long.
    EXPECT_EQ(CheckMaterial(text).findings.at(0).problem, MaterialProblem::LongWord);
}

// ---- the command line ------------------------------------------------------------------

TEST_F(ResdatTest, CommandLine) {
    // The exit statuses used throughout: 0 for success, 1 when the work fails or the check finds
    // problems, 2 for a wrong command line.
    EXPECT_EQ(Run({"--help"}), 0);
    EXPECT_NE(out_.str().find("resdat pack [--text-utf8] OUT.dat SOURCE"), std::string::npos);
    EXPECT_EQ(Run({}), 2);
    EXPECT_EQ(Run({"frob"}), 2);
    EXPECT_EQ(err_.str(), "resdat: unknown command 'frob' (see resdat --help)\n");
    EXPECT_EQ(Run({"pack", "only.dat"}), 2);
    EXPECT_EQ(Run({"list", "nope.dat"}), 1);
    EXPECT_EQ(err_.str(), "resdat: cannot open 'nope.dat': No such file or directory\n");

    Put("src/qel_Zarvelin_Czytanie.txt", "POZIOM\n1. kot, pies, <b>stół</b>\n2. kot, pies\n");
    Put("src/Minął czas.wav", "RIFF");
    const std::string archive = (dir_ / "a.dat").string();
    ASSERT_EQ(Run({"pack", "--text-utf8", archive, (dir_ / "src").string()}), 0) << err_.str();

    EXPECT_EQ(Run({"list", archive}), 0);
    // Where the data starts: the 4-byte count, then a record of 14 + 17 for "Minął czas.wav" and
    // one of 25 + 17 for the material, 77 in all.
    const std::size_t data = 4 + 14 + 17 + 25 + 17;
    // Columns are name, type, offset and size, with names in lower case and in sorted order. The
    // wave's 4 bytes put the material at 81. Its size is 46 although the source file has 48 bytes,
    // because ó and ł shrink to one byte each.
    EXPECT_EQ(out_.str(), "minął czas.wav\t3\t" + std::to_string(data) + "\t4\n"
                          "qel_zarvelin_czytanie.txt\t1\t" + std::to_string(data + 4) + "\t46\n");

    // Without a target file the entry's bytes go to standard output and nothing else is added, so
    // the comparison is exact.
    EXPECT_EQ(Run({"extract", archive, "MINĄŁ CZAS.WAV"}), 0);
    EXPECT_EQ(out_.str(), "RIFF");
    const std::string copy = (dir_ / "copy.wav").string();
    EXPECT_EQ(Run({"extract", archive, "minął czas.wav", copy}), 0);
    EXPECT_EQ(Slurp(copy), "RIFF");
    EXPECT_EQ(Run({"extract", archive, "brak.wav"}), 1);
    EXPECT_EQ(err_.str(), "resdat: no entry 'brak.wav' in '" + archive + "'\n");

    // The archive's material is checked as Windows-1250, the file with --utf8.
    EXPECT_EQ(Run({"check", archive}), 1);
    EXPECT_EQ(out_.str(), archive + ":qel_Zarvelin_Czytanie.txt:3: no marked item\nlevels: 1\nlevel 1: 2 sets\n1 problem\n");
    const std::string material = (dir_ / "src/qel_Zarvelin_Czytanie.txt").string();
    EXPECT_EQ(Run({"check", "--utf8", material}), 1);
    EXPECT_EQ(out_.str(), material + ":3: no marked item\nlevels: 1\nlevel 1: 2 sets\n1 problem\n");
    // A level without sets is no problem: the second header is reported with 0 sets and the status
    // stays 0.
    Put("good.txt", "POZIOM\n1. kot, pies, <b>stół</b>\nPOZIOM\n");
    EXPECT_EQ(Run({"check", "--utf8", (dir_ / "good.txt").string()}), 0);
    EXPECT_EQ(out_.str(), "levels: 2\nlevel 1: 1 set\nlevel 2: 0 sets\n");
    // The same file without --utf8 is read as Windows-1250. The text still has the right form, so
    // the status is 0, and the wrong encoding shows up only as a message on the error stream.
    EXPECT_EQ(Run({"check", (dir_ / "good.txt").string()}), 0);
    EXPECT_NE(err_.str().find("looks like UTF-8"), std::string::npos);
}

// Names and material from a hostile archive: no control byte reaches the terminal, and a
// name cannot add a column or a line to the listing.
TEST_F(ResdatTest, ListAndCheckEscapeControlBytes) {
    const std::string archive = (dir_ / "hostile.dat").string();
    // The control bytes are placed in the names directly, without going through Pack. The
    // material's second word carries an escape sequence and 30 more letters, which makes it too
    // long, so the check has to quote it in its report.
    WriteArchive(archive, {{AnsiString("\x1b]0;owned\x07title.wav"), Text("RIFF"), 3},
                           {AnsiString("tab\there\nnext\x7f\x01.bmp"), Text("BM"), 4},
                           {AnsiString("qel_Zarvelin_Czytanie.txt"), Text("POZIOM\n1. kot, \x1b[2J" + std::string(30, 'y') + ", <b>pies</b>\n"), 1},
                           {"Minął czas\\std.wav"_a, Text("RIFF"), 3}});

    EXPECT_EQ(Run({"list", archive}), 0) << err_.str();
    const std::string listing = out_.str();
    // Tab and line end are allowed as the listing's own separators. The cast matters where char is
    // signed: the bytes of Polish letters would be negative and fail the comparison.
    for (char c : listing) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\t' || c == '\n') << int(c);
    EXPECT_NE(listing.find("\\x1b]0;owned\\x07title.wav\t3\t"), std::string::npos) << listing;
    EXPECT_NE(listing.find("tab\\x09here\\x0anext\\x7f\\x01.bmp\t4\t"), std::string::npos) << listing;
    EXPECT_NE(listing.find("minął czas\\std.wav\t3\t"), std::string::npos) << "Polish letters and folders as they are";
    // One line end per entry, although one of the names contains a line end itself.
    EXPECT_EQ(std::count(listing.begin(), listing.end(), '\n'), 4);

    EXPECT_EQ(Run({"check", archive}), 1);
    // Stricter than for the listing: the report has no columns, so a tab is not allowed here.
    for (char c : out_.str()) EXPECT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);
    EXPECT_NE(out_.str().find("\\x1b[2J"), std::string::npos) << out_.str();
}

}  // namespace
