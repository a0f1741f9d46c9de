#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "Clock.h"
#include "Sound.h"
#include "SystemServices.h"

namespace fs = std::filesystem;

namespace {

// Owns a fresh folder and deletes it with its contents on destruction, also when a failed ASSERT
// leaves the test early.
class TempFolder {
public:
    TempFolder() {
        char tmpl[] = "/tmp/toolkit-test-XXXXXX";
        path_ = mkdtemp(tmpl);
    }
    ~TempFolder() { fs::remove_all(path_); }
    AnsiString Path() const { return AnsiString::FromUtf8(path_.string()); }
    const fs::path& Native() const { return path_; }

private:
    fs::path path_;
};

TEST(SystemServices, FoldersAreCreatedOneLevelAtATime) {
    TempFolder tmp;
    AnsiString base = tmp.Path();
    // The parent a is missing, and CreateDir makes only the last level.
    EXPECT_FALSE(Sys().CreateDir(base + "/a/b"));
    EXPECT_TRUE(Sys().CreateDir(base + "/a"));
    EXPECT_FALSE(Sys().CreateDir(base + "/a"));  // already there
    EXPECT_TRUE(Sys().DirectoryExists(base + "/a"));
    EXPECT_FALSE(Sys().FileExists(base + "/a"));
}

TEST(SystemServices, PolishFileNamesReachTheDiskAsUtf8) {
    TempFolder tmp;
    AnsiString file = tmp.Path() + "/"_a + "dziennik_łąka.log"_a;
    EXPECT_TRUE(Sys().AppendToFile(file, "a"));
    EXPECT_TRUE(Sys().AppendToFile(file, "b"));
    EXPECT_TRUE(fs::exists(tmp.Native() / "dziennik_łąka.log"));
    // Extraction stops at white space, so reading ab also shows that AppendToFile puts no line
    // break between the two pieces.
    std::ifstream in(tmp.Native() / "dziennik_łąka.log");
    std::string body;
    in >> body;
    EXPECT_EQ(body, "ab");
    EXPECT_TRUE(Sys().FileExists(file));
    EXPECT_TRUE(Sys().DeleteFile(file));
    EXPECT_FALSE(Sys().FileExists(file));
    EXPECT_FALSE(Sys().DeleteFile(file));
}

TEST(SystemServices, ListingMatchesThePatternAndTellsAttributes) {
    TempFolder tmp;
    std::ofstream(tmp.Native() / "2013-05-14.log") << "x";
    std::ofstream(tmp.Native() / ".ukryty.log") << "x";
    std::ofstream(tmp.Native() / "notatka.txt") << "x";
    fs::create_directory(tmp.Native() / "folder.log");
    std::ofstream(tmp.Native() / "tylko.log") << "x";
    // Done after the file is written; clearing the owner's write permission is what the listing
    // reports as readOnly.
    fs::permissions(tmp.Native() / "tylko.log", fs::perms::owner_write, fs::perm_options::remove);

    auto entries = Sys().ListFolder(tmp.Path(), "*.log");
    std::map<std::string, TSearchEntry> byName;
    for (auto& e : entries) byName[e.name.str()] = e;
    // The folder and the hidden file match the pattern too, only notatka.txt drops out. The size
    // is asserted first because the lookups by [] below would add an empty entry for a missing
    // name.
    ASSERT_EQ(byName.size(), 4u);
    EXPECT_FALSE(byName.count("notatka.txt"));
    EXPECT_TRUE(byName[".ukryty.log"].hidden);
    EXPECT_TRUE(byName["folder.log"].directory);
    EXPECT_TRUE(byName["tylko.log"].readOnly);
    EXPECT_FALSE(byName["2013-05-14.log"].hidden || byName["2013-05-14.log"].directory ||
                 byName["2013-05-14.log"].readOnly);
    // TDateTime counts days, and day 40000 falls in July 2009, so a time left at zero fails.
    EXPECT_GT(byName["2013-05-14.log"].modified, 40000.0);
    EXPECT_TRUE(Sys().ListFolder(tmp.Path() + "/missing", "*").empty());
}

TEST(SystemServices, WildcardsMatchLikeAFileDialog) {
    EXPECT_TRUE(WildcardMatch("*.log", "a.log"));
    EXPECT_TRUE(WildcardMatch("*.log", ".log"));
    EXPECT_FALSE(WildcardMatch("*.log", "a.log.txt"));
    // The question mark takes exactly one character, here b, and the star takes the rest, which
    // may be empty.
    EXPECT_TRUE(WildcardMatch("a?c*", "abcdef"));
    EXPECT_FALSE(WildcardMatch("a?c", "ac"));
    EXPECT_TRUE(WildcardMatch("*", ""));
}

TEST(SystemServices, ScriptedSystemReplacesFolderAndEnvironment) {
    ScriptedSystem scripted;
    scripted.exeFolder = "/opt/host";
    scripted.env["APPDATA"] = "";
    SetSystem(&scripted);
    // Starts non-empty to show that GetEnv overwrites it: a variable set to nothing is found and
    // gives an empty text, while an unset one returns false.
    AnsiString v = "x";
    EXPECT_EQ(Sys().ExeFolder(), "/opt/host");
    EXPECT_TRUE(Sys().GetEnv("APPDATA", v));
    EXPECT_TRUE(v.IsEmpty());
    EXPECT_FALSE(Sys().GetEnv("HOME", v));
    SetSystem(nullptr);
    EXPECT_FALSE(Sys().ExeFolder().IsEmpty());  // the real test binary's folder
}

// Builds a mono 16-bit PCM wave of silence: a 44-byte header and two bytes a sample. Numbers go in
// low byte first whatever the machine's own order.
std::vector<std::uint8_t> Wave(std::uint32_t sampleRate, std::uint32_t samples) {
    std::vector<std::uint8_t> w;
    w.reserve(44 + samples * 2);
    auto put32 = [&](std::uint32_t v) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(v >> (8 * i))); };
    auto put16 = [&](std::uint16_t v) { w.push_back(static_cast<std::uint8_t>(v)); w.push_back(static_cast<std::uint8_t>(v >> 8)); };
    auto tag = [&](const char* t) { for (int i = 0; i < 4; ++i) w.push_back(static_cast<std::uint8_t>(t[i])); };
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    tag("RIFF"); put32(36 + samples * 2); tag("WAVE");
    tag("fmt "); put32(16); put16(1); put16(1); put32(sampleRate); put32(sampleRate * 2); put16(2); put16(16);
    tag("data"); put32(samples * 2);
    w.resize(w.size() + samples * 2, 0);
    return w;
}

TEST(Sound, WaveLengthComesFromTheHeader) {
    // 11025 samples at 22050 a second last half a second.
    auto w = Wave(22050, 11025);
    EXPECT_EQ(WaveDurationMs(w.data(), w.size()), 500);
    EXPECT_EQ(WaveDurationMs("RIFF", 4), -1);
    // 20 bytes end right after the format chunk's tag and size, before any of its fields.
    EXPECT_EQ(WaveDurationMs(w.data(), 20), -1);  // cut inside the format chunk
}

TEST(Sound, TheDefaultServiceIsSilentButTakesTheSoundsTimeOnAVirtualClock) {
    SetSoundService(nullptr);
    ASSERT_NE(dynamic_cast<SilentSound*>(&Sound()), nullptr);
    VirtualClock clock;
    SetClock(&clock);
    auto w = Wave(22050, 11025);
    const std::int64_t start = clock.Milliseconds();
    // A synchronous sound moves the virtual clock on by its 500 ms. The asynchronous one below
    // returns at once, so the total stays 500.
    EXPECT_TRUE(Sound().PlayMemory(w.data(), w.size(), SND_SYNC | SND_MEMORY));
    EXPECT_EQ(clock.Milliseconds() - start, 500);
    EXPECT_TRUE(Sound().PlayMemory(w.data(), w.size(), SND_ASYNC | SND_MEMORY));
    EXPECT_EQ(clock.Milliseconds() - start, 500);
    SetClock(nullptr);
}

}  // namespace
