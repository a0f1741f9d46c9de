// The built archive holds everything the module asks it for, in forms the module can use:
// the material as Windows-1250 text, every sound as a PCM wave the platform plays from
// memory, every picture as a 24-bit BMP, and a clock tile for each of the 61 steps.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "AnsiString.h"
#include "RESDATFILE.h"

namespace {

const char* const kSounds[] = {
    "Proszę wykluczyć to, co nie pasuje do pozostałych elementów.wav",
    "_ping_dobrze.wav",
    "_ping_zle.wav",
    "proszę poprawić.wav",
    "minął czas.wav",
    "prawidłowe wykonanie.wav",
};
const char* const kFeedbackPings[] = {"_ping_dobrze.wav", "_ping_zle.wav"};
const char* const kMaterial = "qel_Zarvelin_Czytanie.txt";
const char* const kLoudspeaker = "std\\_głośnik.bmp";

// Picture code that clock tile `tile` shows at `step` (0..60).
int ClockCode(int tile, int step) {
    switch (tile) {
    case 0: return step == 60 ? 0x3C : 0;
    case 4: return step <= 15 ? step : step <= 59 ? 0x10 : 0x3C;
    case 5: return step <= 45 ? 0 : step;
    case 6: return step <= 15 ? 0 : step <= 31 ? step : step <= 59 ? 0x1F : 0x3C;
    case 7:
        if (step <= 30) return 0;
        if (step <= 49) return step;
        if (step == 50) return 0x31;
        if (step <= 55) return 0x33;
        return step <= 59 ? 0x38 : 0x3C;
    default: return 0;  // the three outer bands never change
    }
}

std::string ClockTileName(int tile, int step) {
    char name[32];
    std::snprintf(name, sizeof name, "std\\clock_%d_%02X.bmp", tile, ClockCode(tile, step));
    return name;
}

struct Rect {
    int left, top, width, height;
};

// Tile rectangles of a clock of side 192, from the clock's 32-bit float fractions: the
// pictures are cut to exactly these so that a step's eight tiles fill the square.
Rect ClockTileRect(int tile) {
    const float a = 31.0f / 192, b = 161.0f / 192, c = 32.0f / 192, d = 161.0f / 192;
    const float mx = (a + b) * 0.5f, my = (c + d) * 0.5f;
    const float frac[8][4] = {{0, 0, 1, c},  {0, d, 1, 1},   {0, c, a, d},   {b, c, 1, d},
                              {a, c, mx, my}, {mx, c, b, my}, {a, my, mx, d}, {mx, my, b, d}};
    auto px = [](float f) { return static_cast<int>(std::trunc(192.0 * f)); };
    const float* f = frac[tile];
    return {px(f[0]), px(f[1]), px(f[2]) - px(f[0]), px(f[3]) - px(f[1])};
}

std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<std::uint32_t>(b[at + 3]) << 24;
}
std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return static_cast<std::uint16_t>(b[at] | b[at + 1] << 8);
}

struct Bmp {
    int width = 0, height = 0;
};

// Checks the headers of an uncompressed bottom-up 24-bit BMP with a BITMAPINFOHEADER and
// that its pixel rows lie inside the entry.
::testing::AssertionResult ParseBmp(const std::vector<std::uint8_t>& b, Bmp& out) {
    if (b.size() < 54 || b[0] != 'B' || b[1] != 'M')
        return ::testing::AssertionFailure() << "no BMP file header";
    if (U32(b, 2) != b.size())
        return ::testing::AssertionFailure() << "file size field " << U32(b, 2) << ", entry " << b.size();
    const std::uint32_t bits = U32(b, 10);
    if (U32(b, 14) != 40) return ::testing::AssertionFailure() << "info header size " << U32(b, 14);
    const auto width = static_cast<std::int32_t>(U32(b, 18));
    const auto height = static_cast<std::int32_t>(U32(b, 22));
    if (width <= 0 || height <= 0)
        return ::testing::AssertionFailure() << "size " << width << " x " << height << " (want bottom-up)";
    if (U16(b, 26) != 1 || U16(b, 28) != 24 || U32(b, 30) != 0)
        return ::testing::AssertionFailure()
               << "planes " << U16(b, 26) << ", bits " << U16(b, 28) << ", compression " << U32(b, 30);
    const std::uint64_t stride = (static_cast<std::uint64_t>(width) * 3 + 3) & ~std::uint64_t{3};
    if (bits < 54 || bits + stride * static_cast<std::uint64_t>(height) > b.size())
        return ::testing::AssertionFailure() << "pixel data runs past the entry";
    out = {width, height};
    return ::testing::AssertionSuccess();
}

struct Wave {
    std::uint32_t rate = 0;
    std::uint32_t dataBytes = 0;
    double Seconds() const { return rate ? dataBytes / 2.0 / rate : 0; }
};

// Walks the RIFF chunks: one "fmt " chunk describing PCM, 16-bit, mono, and a non-empty
// "data" chunk, both inside the entry.
::testing::AssertionResult ParseWave(const std::vector<std::uint8_t>& b, Wave& out) {
    if (b.size() < 12 || std::memcmp(b.data(), "RIFF", 4) != 0 || std::memcmp(b.data() + 8, "WAVE", 4) != 0)
        return ::testing::AssertionFailure() << "no RIFF WAVE header";
    if (U32(b, 4) + std::uint64_t{8} > b.size())
        return ::testing::AssertionFailure() << "RIFF size runs past the entry";
    bool haveFormat = false;
    Wave w;
    std::size_t at = 12;
    while (at + 8 <= b.size()) {
        const std::uint32_t size = U32(b, at + 4);
        const std::size_t body = at + 8;
        if (body + std::uint64_t{size} > b.size())
            return ::testing::AssertionFailure() << "chunk at " << at << " runs past the entry";
        if (std::memcmp(b.data() + at, "fmt ", 4) == 0) {
            if (size < 16) return ::testing::AssertionFailure() << "short fmt chunk";
            const std::uint16_t format = U16(b, body), channels = U16(b, body + 2);
            const std::uint16_t align = U16(b, body + 12), bitsPerSample = U16(b, body + 14);
            w.rate = U32(b, body + 4);
            if (format != 1 || channels != 1 || bitsPerSample != 16 || align != 2 || w.rate == 0 ||
                U32(b, body + 8) != w.rate * 2)
                return ::testing::AssertionFailure()
                       << "format " << format << ", channels " << channels << ", bits " << bitsPerSample
                       << ", rate " << w.rate;
            haveFormat = true;
        } else if (std::memcmp(b.data() + at, "data", 4) == 0) {
            if (!haveFormat) return ::testing::AssertionFailure() << "data before fmt";
            if (size == 0 || size % 2 != 0)
                return ::testing::AssertionFailure() << "data chunk of " << size << " bytes";
            w.dataBytes = size;
            out = w;
            return ::testing::AssertionSuccess();
        }
        at = body + size + (size & 1);
    }
    return ::testing::AssertionFailure() << "no data chunk";
}

class ArchiveContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { archive = std::make_unique<RESDATFILE>(AnsiString::FromUtf8(ARCHIVE_PATH)); }
    static void TearDownTestSuite() { archive.reset(); }

    void SetUp() override { ASSERT_EQ(archive->status, 0) << "cannot open " << ARCHIVE_PATH; }

    // The entry's bytes; an empty vector (and a failure) when it is missing or unreadable.
    static std::vector<std::uint8_t> Read(const std::string& utf8Name) {
        std::vector<std::uint8_t> bytes;
        const int index = archive->FindEntry(AnsiString::FromUtf8(utf8Name));
        EXPECT_GE(index, 0) << utf8Name << " is not in the archive";
        if (index >= 0) {
            EXPECT_TRUE(archive->ReadEntry(index, bytes)) << utf8Name << " cannot be read";
        }
        return bytes;
    }

    static std::unique_ptr<RESDATFILE> archive;
};

std::unique_ptr<RESDATFILE> ArchiveContent::archive;

TEST_F(ArchiveContent, EveryNameTheModuleLooksUpIsThere) {
    std::set<std::string> names = {kMaterial, kLoudspeaker};
    names.insert(std::begin(kSounds), std::end(kSounds));
    for (int step = 0; step <= 60; ++step)
        for (int tile = 0; tile < 8; ++tile) names.insert(ClockTileName(tile, step));
    for (const std::string& name : names)
        EXPECT_GE(archive->FindEntry(AnsiString::FromUtf8(name)), 0) << name;

    // The lookup returns whichever of two equal names it meets first: names must be unique.
    for (std::size_t i = 1; i < archive->entries.size(); ++i)
        EXPECT_NE(archive->entries[i - 1].name.view(), archive->entries[i].name.view())
            << archive->entries[i].name.ToUtf8() << " is stored twice";
}

TEST_F(ArchiveContent, ClockTilesOfEveryStepAre24BitBmpsThatFillTheDial) {
    for (int step = 0; step <= 60; ++step) {
        for (int tile = 0; tile < 8; ++tile) {
            const std::string name = ClockTileName(tile, step);
            SCOPED_TRACE(name + ", step " + std::to_string(step));
            Bmp bmp;
            ASSERT_TRUE(ParseBmp(Read(name), bmp));
            const Rect r = ClockTileRect(tile);
            EXPECT_EQ(bmp.width, r.width);
            EXPECT_EQ(bmp.height, r.height);
        }
    }
}

TEST_F(ArchiveContent, LoudspeakerIsASquare24BitBmp) {
    Bmp bmp;
    ASSERT_TRUE(ParseBmp(Read(kLoudspeaker), bmp));
    EXPECT_EQ(bmp.width, bmp.height);  // shown stretched into a square
}

TEST_F(ArchiveContent, SoundsArePcm16MonoWaves) {
    for (const char* name : kSounds) {
        SCOPED_TRACE(name);
        Wave wave;
        ASSERT_TRUE(ParseWave(Read(name), wave));
        EXPECT_GT(wave.Seconds(), 0.1);
    }
    // The answer sounds block the window while they play.
    for (const char* name : kFeedbackPings) {
        Wave wave;
        ASSERT_TRUE(ParseWave(Read(name), wave)) << name;
        EXPECT_LT(wave.Seconds(), 0.5) << name;
    }
}

TEST_F(ArchiveContent, MaterialIsWindows1250TextWithLevels) {
    const std::vector<std::uint8_t> text = Read(kMaterial);
    ASSERT_FALSE(text.empty());
    const std::string_view view(reinterpret_cast<const char*>(text.data()), text.size());

    // A byte-order mark or UTF-8 left in place would garble every Polish item and hide the
    // first level header.
    EXPECT_NE(view.substr(0, 3), "\xEF\xBB\xBF");
    EXPECT_EQ(view.find("\xC5\x82"), std::string_view::npos) << "UTF-8 \"ł\" in the material";
    EXPECT_NE(view.find("\xB3"), std::string_view::npos) << "no Windows-1250 \"ł\" in the material";

    int levels = 0;
    for (std::size_t at = 0; at < view.size();) {
        std::size_t end = view.find('\n', at);
        if (end == std::string_view::npos) end = view.size();
        const std::string_view line = view.substr(at, end - at);
        if (line.substr(0, 6) == "POZIOM" && (line.size() == 6 || line[6] == ' ' || line[6] == '\r')) ++levels;
        at = end + 1;
    }
    EXPECT_GE(levels, 10);
}

}  // namespace
