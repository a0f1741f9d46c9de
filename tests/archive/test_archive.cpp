/*
 * Builds small archive files byte by byte in a temporary folder, opens them with RESDATFILE and
 * checks what comes back: the directory, the entry bytes, the streams, the sounds and the
 * pictures. The fixture gives a test its own folder and puts a recording service in place of the
 * sound device, so a test can compare the exact order of stops and plays. That service is global
 * state, so an archive must be closed before the service it reports to goes away. The last part
 * feeds in archives with wrong counts, names, offsets and sizes, and states for each how much must
 * still be readable.
 */
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "ArchiveBytes.h"
#include "RESDATFILE.h"
#include "Sound.h"
#include "memistream.h"

namespace fs = std::filesystem;

namespace {

// The tests keep their archives as locals, so these are closed before TearDown runs and can still
// reach the sound service while closing.
class ArchiveTest : public ::testing::Test {
protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // Process id, suite and test name together keep runs that go on at the same time out of
        // each other's folders.
        dir_ = fs::temp_directory_path() /
               ("test_archive_" + std::to_string(getpid()) + "_" + info->test_suite_name() + "_" + info->name());
        // A folder left by an earlier run with the same process id would otherwise bring old files
        // into this test.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        SetSoundService(&sound_);
    }
    void TearDown() override {
        // The service pointer must be cleared here, because sound_ is destroyed with the fixture
        // right after and the global would then point at a dead object.
        SetSoundService(nullptr);
        fs::remove_all(dir_);
    }

    // Writes the bytes to a file of the test's folder and gives its module path.
    AnsiString Write(const std::string& file, const Bytes& bytes) {
        WriteBytes(dir_ / file, bytes);
        return Path(file);
    }
    // Only forms the path and creates nothing, so tests also use it to name files that do not
    // exist.
    AnsiString Path(const std::string& file) const { return AnsiString::FromUtf8((dir_ / file).string()); }

    fs::path dir_;
    RecordingSound sound_;
};

// Colours are 0xRRGGBB: (0,0) is blue and (1,0) red. Swapping the red and blue channels, or
// turning a two-row picture upside down, inverts the whole pattern, so either mistake shows in
// every pixel.
std::uint32_t Checker(int x, int y) { return (x + y) % 2 ? 0xFF0000 : 0x0000FF; }

// ---- Directory -------------------------------------------------------------------------

TEST_F(ArchiveTest, LookupIgnoresCaseIncludingPolishCapitals) {
    // The stored names are in upper, lower and mixed case, so both the stored and the requested
    // name have to be folded. Folding ASCII letters only would keep Ę, Ć and Ł apart from ę, ć and
    // ł.
    RESDATFILE a(Write("a.dat", BuildArchive({
        {"PROSZĘ POPRAWIĆ.WAV"_a, Text("one"), 3},
        {"proszę wykluczyć to, co nie pasuje do pozostałych elementów.wav"_a, Text("two"), 3},
        {"Std\\_Głośnik.BMP"_a, Text("three"), 4},
    })));
    ASSERT_EQ(a.status, 0);
    ASSERT_EQ(a.entries.size(), 3u);

    struct Case { AnsiString lookup; std::string expected; };
    const Case cases[] = {
        {"proszę poprawić.wav"_a, "one"},
        {"PROSZĘ POPRAWIĆ.WAV"_a, "one"},
        {"Proszę Poprawić.wav"_a, "one"},
        {"Proszę wykluczyć to, co nie pasuje do pozostałych elementów.wav"_a, "two"},
        {"PROSZĘ WYKLUCZYĆ TO, CO NIE PASUJE DO POZOSTAŁYCH ELEMENTÓW.WAV"_a, "two"},
        {"std\\_głośnik.bmp"_a, "three"},
        {"STD\\_GŁOŚNIK.BMP"_a, "three"},
    };
    for (const auto& c : cases) {
        int i = a.FindEntry(c.lookup);
        ASSERT_GE(i, 0) << c.lookup;
        Bytes out;
        EXPECT_TRUE(a.ReadEntry(i, out));
        EXPECT_EQ(std::string(out.begin(), out.end()), c.expected) << c.lookup;
    }
    // Stored names are kept lower-cased; near misses are not found.
    EXPECT_EQ(a.entries[a.FindEntry("proszę poprawić.wav"_a)].name, "proszę poprawić.wav"_a);
    // Folding changes case only: a name without its Polish accents is a different name.
    EXPECT_EQ(a.FindEntry("prosze poprawic.wav"_a), -1);
    // Names are not trimmed either, so one trailing space is enough to miss.
    EXPECT_EQ(a.FindEntry("proszę poprawić.wav "_a), -1);
    EXPECT_EQ(a.FindEntry(""), -1);
}

// A lowest byte of 255 means the type is not stated; then the extension decides: txt gives 1, jpg
// and jpeg 2, wav 3, bmp 4, and anything else leaves 255. For example 0x1204 has the low byte 4,
// which stays, while 0x77FF has the low byte 255, so highff.txt becomes 1.
TEST_F(ArchiveTest, TypeIsDerivedOnlyWhenNotStated) {
    struct Case { const char* name; std::uint32_t stored; int expected; };
    const Case cases[] = {
        {"std\\clock_0_00.bmp", 255, 4},
        {"photo.jpeg", 255, 2},
        {"photo.JPG", 255, 2},
        {"qel_Zarvelin_Czytanie.txt", 255, 1},
        {"minął czas.wav", 255, 3},
        {"noextension", 255, 255},
        {"folder.bmp\\noextension", 255, 255},  // the dot must be in the file-name part
        {"archive.dat", 255, 255},
        {"trailingdot.", 255, 255},
        {"seven.bmp", 7, 7},                   // a stated type stays, even against the name
        {"stated.wav", 1, 1},
        {"high.bmp", 0x1204, 4},               // only the lowest byte counts
        {"highff.txt", 0x77FF, 1},
    };
    std::vector<TestEntry> entries;
    for (const auto& c : cases) entries.push_back({AnsiString::FromUtf8(c.name), Text("x"), c.stored});
    RESDATFILE a(Write("types.dat", BuildArchive(entries)));
    ASSERT_EQ(a.entries.size(), std::size(cases));
    // The directory is sorted when it is opened, so a case's place in the table is not its entry
    // index and it has to be looked up by name.
    for (const auto& c : cases) {
        int i = a.FindEntry(AnsiString::FromUtf8(c.name));
        ASSERT_GE(i, 0) << c.name;
        EXPECT_EQ(a.entries[i].type, c.expected) << c.name;
    }
}

TEST_F(ArchiveTest, UnsortedRecordsAreSortedByUnsignedBytesPrefixFirst) {
    // Stored in reverse; 'ł' (0xB3) sorts after 'z', "ab" after its prefix "a".
    const char* names[] = {"łza.wav", "zz.wav", "b", "ab", "a", "A1", "_ping_zle.wav", "_ping_dobrze.wav"};
    std::vector<TestEntry> entries;
    // Each entry holds its own name as its data, which lets the loop at the end prove that sorting
    // moved offset and size along with the name.
    for (const char* n : names) entries.push_back({AnsiString::FromUtf8(n), Text(n), 3});
    RESDATFILE a(Write("unsorted.dat", BuildArchive(entries)));
    ASSERT_EQ(a.entries.size(), std::size(names));

    std::vector<std::string> order;
    for (const auto& e : a.entries) order.push_back(e.name.ToUtf8());
    // Compared as signed chars, 0xB3 would be negative and "łza.wav" would come first. The
    // underscore (0x5F) precedes 'a' (0x61), and "A1" is sorted by its lower-cased form, before
    // "ab" because '1' is less than 'b'.
    EXPECT_EQ(order, (std::vector<std::string>{"_ping_dobrze.wav", "_ping_zle.wav", "a", "a1", "ab", "b", "zz.wav", "łza.wav"}));
    for (const char* n : names) {
        int i = a.FindEntry(AnsiString::FromUtf8(n));
        ASSERT_GE(i, 0) << n;
        Bytes out;
        a.ReadEntry(i, out);
        EXPECT_EQ(std::string(out.begin(), out.end()), n);
    }
}

TEST_F(ArchiveTest, EmptyDirectoryOpens) {
    // The file is just the four bytes of a zero count. That is a valid archive, unlike a file that
    // cannot be opened: status is 0 and the sound buffer exists.
    RESDATFILE a(Write("empty.dat", BuildArchive({})));
    EXPECT_EQ(a.status, 0);
    EXPECT_TRUE(a.entries.empty());
    EXPECT_TRUE(a.soundBuffer.has_value());
    EXPECT_EQ(a.FindEntry("qel_Zarvelin_Czytanie.txt"), -1);
    EXPECT_FALSE(a.PlayWave("_ping_dobrze.wav", SND_SYNC, false));
    EXPECT_TRUE(sound_.events.empty());
}

TEST_F(ArchiveTest, MissingFileFailsQuietly) {
    RESDATFILE a(Path("no such.dat"));
    EXPECT_EQ(a.status, -1);
    EXPECT_EQ(a.path, Path("no such.dat"));
    EXPECT_TRUE(a.entries.empty());
    // No buffer is made for a failed archive, so the play calls below must give up before they
    // touch it.
    EXPECT_FALSE(a.soundBuffer.has_value());
    EXPECT_EQ(a.FindEntry("_ping_dobrze.wav"), -1);

    EXPECT_FALSE(a.PlayWave("_ping_dobrze.wav", SND_SYNC, false));
    EXPECT_FALSE(a.PlayWave("_ping_dobrze.wav", SND_ASYNC, false));
    // With no entries index 0 is as much out of range as -1.
    EXPECT_FALSE(a.PlayWaveEntry(0, SND_SYNC));
    EXPECT_FALSE(a.PlayWaveEntry(-1, SND_ASYNC));
    EXPECT_TRUE(sound_.events.empty()) << "a failed archive must neither start nor stop a sound";

    TPicture picture;
    // -1 stands for "no such picture"; 0 is kept for one that is there but cannot be decoded.
    EXPECT_EQ(a.LoadImage("std\\clock_0_00.bmp", picture, false), -1);
    EXPECT_FALSE(a.LoadImageEntry(0, picture));
    // Filled beforehand to show that a failed read empties the caller's buffer instead of leaving
    // old bytes in it.
    Bytes out{1, 2};
    EXPECT_FALSE(a.ReadEntry(0, out));
    EXPECT_TRUE(out.empty());

    // A folder is no archive either.
    fs::create_directories(dir_ / "folder.dat");
    // POSIX systems let a folder be opened for reading and fail only on the read, so a successful
    // open alone does not prove that there is a file.
    RESDATFILE f(Path("folder.dat"));
    EXPECT_EQ(f.status, -1);
}

// ---- Streams ---------------------------------------------------------------------------

TEST_F(ArchiveTest, StreamOverEntryMissingNameAndEmptyEntry) {
    RESDATFILE a(Write("s.dat", BuildArchive({
        {"qel_Zarvelin_Czytanie.txt", Text("POZIOM\r\n1. kot, <b>stół</b>\nlast"_a.view()), 1},
        {"empty.txt", {}, 1},
    })));

    memistream text(a, "QEL_Zarvelin_Czytanie.TXT", false);
    // Counted in Windows-1250 bytes, where ó and ł take one each: 8 for the first line, 20 for the
    // second, 4 for "last".
    EXPECT_EQ(text.size, 32);
    std::string line;
    std::vector<std::string> lines;
    while (std::getline(text, line)) lines.push_back(line);
    // Lines are split at the line feed only, so the carriage return stays at the end of the first
    // one; the last line arrives although no line feed closes it.
    EXPECT_EQ(lines, (std::vector<std::string>{"POZIOM\r", "1. kot, <b>stół</b>"_a.str(), "last"}));

    memistream missing(a, "nothing.txt", false);
    // An unknown name gives a stream of one zero byte, not an empty one. A reader therefore gets a
    // 0 first and the end of the stream only after it.
    EXPECT_EQ(missing.size, 1);
    ASSERT_EQ(missing.buffer.size(), 1u);
    EXPECT_EQ(missing.get(), 0);
    EXPECT_EQ(missing.get(), std::char_traits<char>::eof());
    EXPECT_TRUE(missing.eof());

    // An entry that exists but holds nothing has no such zero byte: the end comes at once.
    memistream empty(a, "empty.txt", false);
    EXPECT_EQ(empty.size, 0);
    EXPECT_EQ(empty.get(), std::char_traits<char>::eof());

    RESDATFILE failed(Path("absent.dat"));
    memistream none(failed, "qel_Zarvelin_Czytanie.txt", false);
    EXPECT_EQ(none.get(), 0);
    EXPECT_EQ(none.get(), std::char_traits<char>::eof());

    // The stream can go back to its start (and no further).
    memistream again(a, "qel_Zarvelin_Czytanie.txt", false);
    std::getline(again, line);
    again.seekg(0);
    std::getline(again, line);
    EXPECT_EQ(line, "POZIOM\r");
    // 100 lies beyond the 32 bytes, so the seek must set the fail state.
    again.seekg(100);
    EXPECT_TRUE(again.fail());
}

TEST_F(ArchiveTest, StreamOverPlainFile) {
    RESDATFILE a(Path("absent.dat"));  // the plain-file form does not need the archive
    Write("material.txt", Text("POZIOM\n1. a, <b>b</b>"));
    memistream s(a, Path("material.txt"), true);
    EXPECT_EQ(s.size, 21);
    // The buffer has one byte more than size: a closing zero for code that reads it as a C string.
    // The stream itself ends before that byte, as the comparison below shows.
    ASSERT_EQ(s.buffer.size(), 22u);
    EXPECT_EQ(s.buffer[21], '\0');
    std::string all((std::istreambuf_iterator<char>(s)), std::istreambuf_iterator<char>());
    EXPECT_EQ(all, "POZIOM\n1. a, <b>b</b>");

    memistream missing(a, Path("nope.txt"), true);
    EXPECT_EQ(missing.get(), 0);
    EXPECT_EQ(missing.get(), std::char_traits<char>::eof());

    // A folder is treated like a file that is not there: one zero byte, then the end.
    memistream folder(a, AnsiString::FromUtf8(dir_.string()), true);
    EXPECT_EQ(folder.get(), 0);
    EXPECT_EQ(folder.get(), std::char_traits<char>::eof());
}

// ---- Sounds ----------------------------------------------------------------------------

TEST_F(ArchiveTest, PlayStopsFirstAndAddsMemoryFlag) {
    const Bytes ping = SmallWave(0x80, 10);
    RESDATFILE a(Write("snd.dat", BuildArchive({{"_ping_dobrze.wav", ping, 3}})));
    EXPECT_TRUE(a.PlayWave("_PING_dobrze.wav", SND_SYNC, false));
    EXPECT_FALSE(a.PlayWave("no such.wav", SND_ASYNC, false));  // starts and stops nothing
    // Two events for two calls: the first gave a stop and a play, the unknown name added nothing,
    // so a sound already playing would have gone on.
    ASSERT_EQ(sound_.events.size(), 2u);
    EXPECT_EQ(sound_.events[0].kind, RecordingSound::Kind::Stop);
    EXPECT_EQ(sound_.events[1].kind, RecordingSound::Kind::Memory);
    EXPECT_EQ(sound_.events[1].flags, SND_SYNC | SND_MEMORY);
    EXPECT_EQ(sound_.events[1].bytes, ping);

    // The device's refusal is passed on.
    sound_.accept = false;
    EXPECT_FALSE(a.PlayWaveEntry(0, SND_ASYNC));
    EXPECT_EQ(sound_.events.back().flags, SND_ASYNC | SND_MEMORY);

    // The plain-file form hands the path and flags over unchanged.
    sound_.accept = true;
    sound_.events.clear();
    EXPECT_TRUE(a.PlayWave("/tmp/x.wav", SND_ASYNC, true));
    ASSERT_EQ(sound_.events.size(), 1u);
    EXPECT_EQ(sound_.events[0].kind, RecordingSound::Kind::File);
    EXPECT_EQ(sound_.events[0].path, "/tmp/x.wav");
    EXPECT_EQ(sound_.events[0].flags, SND_ASYNC);
}

// Plays nothing, but checks at every request that the bytes an asynchronous sound plays
// from are still intact, as a device reading them would need.
class WatchingSound : public SoundService {
public:
    std::vector<std::string> log;

    // The check comes first, while playing_ still points at the previous sound; after that the new
    // request replaces it.
    bool PlayMemory(const void* data, std::size_t size, unsigned flags) override {
        CheckPlaying("play");
        const auto* p = static_cast<const std::uint8_t*>(data);
        log.push_back("play " + std::to_string(size));
        playing_ = nullptr;
        // A synchronous sound is over when the call returns, so its bytes may change afterwards.
        // Only an asynchronous one is remembered, with a copy of its bytes to compare against.
        if (flags & SND_ASYNC) {
            playing_ = p;
            copy_.assign(p, p + size);
        }
        return true;
    }
    bool PlayFile(const AnsiString&, unsigned) override { CheckPlaying("file"); playing_ = nullptr; return true; }
    // Forgetting the pointer here is what allows the archive to overwrite its buffer after a stop.
    // If it wrote before stopping, the check above would find the changed bytes.
    void Stop() override {
        CheckPlaying("stop");
        log.push_back("stop");
        playing_ = nullptr;
    }

private:
    void CheckPlaying(const char* what) {
        if (playing_) {
            EXPECT_EQ(std::memcmp(playing_, copy_.data(), copy_.size()), 0) << "buffer changed before " << what;
        }
    }
    // Points into the archive's own buffer and owns nothing; null while no asynchronous sound is
    // playing.
    const std::uint8_t* playing_ = nullptr;
    Bytes copy_;
};

TEST_F(ArchiveTest, NewSoundStopsThePlayingOneBeforeTouchingItsBuffer) {
    // Must be declared before the archive: c.wav is still playing at the end, so closing the
    // archive calls the service once more.
    WatchingSound watch;
    SetSoundService(&watch);
    RESDATFILE a(Write("ab.dat", BuildArchive({
        {"a.wav", SmallWave(0x11, 100), 3},
        {"b.wav", SmallWave(0x22, 5000), 3},  // larger: the buffer has to grow
        {"c.wav", SmallWave(0x33, 50), 3},    // smaller: written in place
    })));
    EXPECT_TRUE(a.PlayWave("a.wav", SND_ASYNC, false));
    EXPECT_TRUE(a.PlayWave("b.wav", SND_ASYNC, false));
    EXPECT_TRUE(a.PlayWave("c.wav", SND_ASYNC, false));
    // Each size is the 44 header bytes plus one byte per sample: 100 samples give 144, 5000 give
    // 5044 and 50 give 94.
    EXPECT_EQ(watch.log, (std::vector<std::string>{"stop", "play 144", "stop", "play 5044", "stop", "play 94"}));
    EXPECT_GE(a.soundBuffer->capacity(), 5044u);  // reused, grown to the largest sound
}

TEST_F(ArchiveTest, ClosingTheArchiveStopsItsAsynchronousSound) {
    const AnsiString path = Write("async.dat", BuildArchive({{"a.wav", SmallWave(0x11, 10), 3}}));
    {
        RESDATFILE a(path);
        a.PlayWave("a.wav", SND_SYNC, false);
    }
    ASSERT_EQ(sound_.events.size(), 2u) << "a finished synchronous sound needs no stop";
    {
        RESDATFILE a(path);
        a.PlayWave("a.wav", SND_ASYNC, false);
        // Played nothing itself and is closed first, so it must not add a stop of its own.
        RESDATFILE other(path);  // the second reader over the same file, as the control bar has
    }
    // The two events from before, then stop, play, and the one stop from closing the reader that
    // started the sound.
    ASSERT_EQ(sound_.events.size(), 5u);
    EXPECT_EQ(sound_.events.back().kind, RecordingSound::Kind::Stop);
    {
        // A later sound from another reader replaced ours: closing ours leaves it alone.
        RESDATFILE a(path), b(path);
        a.PlayWave("a.wav", SND_ASYNC, false);
        b.PlayWave("a.wav", SND_ASYNC, false);
        sound_.events.clear();
        // b is destroyed first and stops its own sound; then a has nothing to stop.
    }
    ASSERT_EQ(sound_.events.size(), 1u);
}

// ---- Pictures --------------------------------------------------------------------------

Bytes MakeJpeg(const fs::path& file) {
    // The file is left in the folder on purpose, as the plain-file cases load red.jpg from there.
    // A failed save gives empty bytes, which the caller asserts against.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 24, SDL_PIXELFORMAT_RGB24);
    SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 200, 30, 30));
    int rc = IMG_SaveJPG(s, file.c_str(), 90);
    SDL_FreeSurface(s);
    return rc == 0 ? ReadBytes(file) : Bytes{};
}

TEST_F(ArchiveTest, PicturesDecodeAsBmpOnly) {
    const Bytes bmp = MakeBmp(3, 2, Checker);
    const Bytes jpeg = MakeJpeg(dir_ / "red.jpg");
    ASSERT_FALSE(jpeg.empty()) << SDL_GetError();
    // The headers of a BMP take 54 bytes, so a cut at 40 ends inside them and no pixel is left.
    Bytes truncated(bmp.begin(), bmp.begin() + 40);
    RESDATFILE a(Write("pic.dat", BuildArchive({
        {"std\\clock_0_00.bmp", bmp, 255},
        {"photo.jpg", jpeg, 255},
        {"broken.bmp", truncated, 255},
        {"empty.bmp", {}, 255},
    })));

    TPicture picture;
    ASSERT_TRUE(a.LoadImageEntry(a.FindEntry("STD\\CLOCK_0_00.BMP"), picture));
    ASSERT_EQ(picture.Width(), 3);
    ASSERT_EQ(picture.Height(), 2);
    // The mask drops the top byte of the pixel, since Checker gives only the three colour bytes.
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) EXPECT_EQ(picture.Bitmap().Pixel(x, y) & 0xFFFFFF, Checker(x, y)) << x << "," << y;

    // Archive pictures are BMP whatever the name says; a failure leaves an empty bitmap.
    EXPECT_FALSE(a.LoadImageEntry(a.FindEntry("photo.jpg"), picture));
    // The same picture object held the good bitmap a moment ago, so this shows that a failed load
    // clears it.
    EXPECT_TRUE(picture.Bitmap().Empty());
    EXPECT_FALSE(a.LoadImageEntry(-1, picture));
    EXPECT_FALSE(a.LoadImageEntry(99, picture));

    struct Case { const char* name; int expected; };
    // Three answers are told apart: 1 loaded, 0 present but not decodable as BMP, -1 no entry of
    // that name.
    const Case cases[] = {{"std\\clock_0_00.bmp", 1}, {"photo.jpg", 0}, {"broken.bmp", 0}, {"empty.bmp", 0}, {"absent.bmp", -1}};
    for (const auto& c : cases) {
        TPicture p;
        EXPECT_EQ(a.LoadImage(c.name, p, false), c.expected) << c.name;
        EXPECT_EQ(p.Width(), c.expected == 1 ? 3 : 0) << c.name;
    }

    // The plain-file form reads the file by its content, JPEG included.
    Write("plain.bmp", bmp);
    Write("garbage.bmp", Text("not a picture"));
    const struct { AnsiString path; int expected; int width; } plain[] = {
        {Path("red.jpg"), 1, 8}, {Path("plain.bmp"), 1, 3}, {Path("garbage.bmp"), 0, 0}, {Path("absent.bmp"), -1, 0},
    };
    for (const auto& c : plain) {
        TPicture p;
        EXPECT_EQ(a.LoadImage(c.path, p, true), c.expected) << c.path;
        EXPECT_EQ(p.Width(), c.width) << c.path;
    }
}

// ---- Malformed archives ----------------------------------------------------------------

struct Malformed {
    const char* what;
    Bytes bytes;
    std::vector<std::string> names;      // entries expected, sorted
    std::vector<std::string> contents;   // what ReadEntry gives for each ("" when nothing)
    std::vector<bool> complete;          // ReadEntry's result for each
};

// Only the count that opens an archive; the cases add records that may not agree with it.
Bytes Header(std::int32_t count) {
    Bytes b;
    PutInt32(b, count);
    return b;
}

std::vector<Malformed> MalformedCases() {
    std::vector<Malformed> cases;
    constexpr std::int32_t kBlock = static_cast<std::int32_t>(RESDATFILE::kDirectoryBlock);

    {  // Two good records claiming two billion.
        Bytes b = Header(0x7FFFFFFF);
        // A record with a one-letter name takes 18 bytes: 4 unused, 2 for the name and its zero,
        // 12 for offset, size and type. The data thus starts at 40, and "AABB" is too short to
        // pass for a third record.
        std::int32_t data = 4 + 2 * 18;
        PutRecord(b, "a", data, 2, 1);
        PutRecord(b, "b", data + 2, 2, 1);
        PutText(b, "AABB");
        cases.push_back({"count huge", b, {"a", "b"}, {"AA", "BB"}, {true, true}});
    }
    {
        // A negative count means no entries, even though a complete record follows it.
        Bytes b = Header(-5);
        PutRecord(b, "a", 22, 1, 1);
        PutText(b, "A");
        cases.push_back({"count negative", b, {}, {}, {}});
    }
    {  // The second name has no terminator before the end of the (short) file.
        Bytes b = Header(2);
        // Offsets count from the start of the file, so offset 4 is this record's own unused word,
        // four bytes of 0x5A, which read as "ZZZZ".
        PutRecord(b, "a", 4, 4, 1);
        PutInt32(b, 0);
        PutText(b, "unterminated");
        cases.push_back({"name runs to the end of the file", b, {"a"}, {"ZZZZ"}, {true}});
    }
    {  // The second name runs past the 256 KiB block; its zero lies beyond it.
        Bytes b = Header(2);
        // Only the directory has to fit in the block; this entry's data lies beyond it and must
        // still be read.
        PutRecord(b, "a", kBlock + 100, 1, 1);
        PutInt32(b, 0);
        b.resize(static_cast<std::size_t>(kBlock) + 50, 'n');
        b.push_back(0);
        b.resize(static_cast<std::size_t>(kBlock) + 100, 0);
        PutText(b, "A");
        cases.push_back({"name runs past the block", b, {"a"}, {"A"}, {true}});
    }
    {  // The last record's name ends inside the block but its fields do not.
        Bytes b = Header(2);
        PutRecord(b, "a", kBlock + 100, 1, 1);
        PutInt32(b, 0);
        // The name's zero lands at kBlock - 5, which leaves four bytes before kBlock for the
        // twelve of offset, size and type. The 0x7F filling behind it would look like real fields
        // to a reader that went on, so a second entry would give that away.
        b.resize(static_cast<std::size_t>(kBlock) - 5, 'n');
        b.push_back(0);
        b.resize(static_cast<std::size_t>(kBlock) + 100, 0x7F);
        PutText(b, "A");
        cases.push_back({"record straddles the block", b, {"a"}, {"A"}, {true}});
    }
    {
        Bytes b = Header(3);
        PutRecord(b, "far", 1000000, 10, 1);
        PutRecord(b, "negoffset", -8, 10, 1);
        // Nothing is asked for, so the read counts as complete although the offset is impossible.
        PutRecord(b, "zero", 1000000, 0, 1);
        cases.push_back({"offset past the end", b, {"far", "negoffset", "zero"}, {"", "", ""}, {false, false, true}});
    }
    {
        Bytes b = Header(2);
        std::int32_t data = 4 + 18 + 18;
        PutRecord(b, "a", data, 100, 1);
        // Offset 40 plus this size does not fit in 32 signed bits. Both entries get the four bytes
        // that exist, with false to say that the data is cut short.
        PutRecord(b, "b", data, 0x7FFFFFFF, 1);
        PutText(b, "tail");
        cases.push_back({"size past the end", b, {"a", "b"}, {"tail", "tail"}, {false, false}});
    }
    {
        Bytes b = Header(1);
        // A negative size is taken as zero: empty data and a complete read.
        PutRecord(b, "a", 4, -20, 1);
        cases.push_back({"negative size", b, {"a"}, {""}, {true}});
    }
    {
        Bytes b = Header(2);
        PutRecord(b, "a", 0, 4, 1);
        Bytes second;
        PutRecord(second, "b", 0, 4, 1);
        // Without its last three bytes the record has one byte of its type left, so it is dropped
        // and only the first is kept.
        b.insert(b.end(), second.begin(), second.end() - 3);
        // The first entry covers the count itself, the bytes 2, 0, 0, 0; the length is given
        // because the zeros would otherwise end the string.
        cases.push_back({"last record truncated", b, {"a"}, {std::string("\x02\0\0\0", 4)}, {true}});
    }
    cases.push_back({"count but no records", Header(1), {}, {}, {}});
    cases.push_back({"empty file", {}, {}, {}, {}});
    cases.push_back({"three bytes", {3, 0, 0}, {}, {}, {}});
    return cases;
}

TEST_F(ArchiveTest, MalformedArchivesAreReadSafely) {
    int n = 0;
    for (const auto& c : MalformedCases()) {
        SCOPED_TRACE(c.what);
        RESDATFILE a(Write("bad" + std::to_string(n++) + ".dat", c.bytes));
        // A file that opens but has bad contents is not a failure: status stays 0 and whatever
        // records are sound are kept.
        EXPECT_EQ(a.status, 0);
        std::vector<std::string> names;
        for (const auto& e : a.entries) names.push_back(e.name.str());
        EXPECT_EQ(names, c.names);

        // The second limit keeps the index inside the expected lists when the name check above has
        // failed, since EXPECT does not end the test.
        for (std::size_t i = 0; i < a.entries.size() && i < c.contents.size(); ++i) {
            const int index = static_cast<int>(i);
            Bytes out;
            EXPECT_EQ(a.ReadEntry(index, out), c.complete[i]) << a.entries[i].name;
            EXPECT_EQ(std::string(out.begin(), out.end()), c.contents[i]) << a.entries[i].name;

            // The stream has to give the same bytes as ReadEntry, cut-off data included, and
            // nothing at all, not a zero byte, where the entry exists but has no readable data.
            memistream s(a, a.entries[i].name, false);
            std::string streamed((std::istreambuf_iterator<char>(s)), std::istreambuf_iterator<char>());
            EXPECT_EQ(streamed, c.contents[i]);

            TPicture p;
            EXPECT_FALSE(a.LoadImageEntry(index, p));
            // The result is not compared; the call only has to get through entries with such
            // offsets and sizes.
            a.PlayWaveEntry(index, SND_ASYNC);
        }
    }
}

}  // namespace
