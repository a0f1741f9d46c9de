// The clock: steps from fractions, the tile mosaic's rectangles, which pictures the tiles show
// and that only changed tiles are read from the archive.
#include <cmath>
#include <limits>

#include "BarFixture.h"

namespace {

// The fixture keeps a real archive open and hands the clock plain pointers to it and to the form,
// so both must outlive the clock.
class ClockTest : public BarTest {
protected:
    void SetUp() override {
        BarTest::SetUp();
        archive = std::make_unique<RESDATFILE>(AnsiString(archivePath));
        // A fatal failure here makes the framework skip the test body, so no test runs on an
        // archive that did not open. TearDown still runs.
        ASSERT_EQ(archive->status, 0);
    }
    void TearDown() override {
        // The clock goes first because it holds a pointer to the archive, and the base comes last
        // because the clock was also given its form.
        clockFace.reset();
        archive.reset();
        BarTest::TearDown();
    }
    // The returned reference is good until the next call, which replaces the clock, or until
    // TearDown.
    CClock& MakeClock() {
        clockFace = std::make_unique<CClock>(form.get(), archive.get());
        return *clockFace;
    }
    // The colour a tile shows, as 0xRRGGBB, or 0 when it is empty.
    static std::uint32_t Shown(const CClock& c, int tile) {
        const TBitmap& b = c.tiles[static_cast<std::size_t>(tile)]->Picture().Bitmap();
        // Only the top-left pixel is sampled and its top byte is masked off, so 0xFFABCDEF reads
        // as 0xABCDEF. A black tile would look the same as an empty one.
        return b.Empty() ? 0 : (b.Pixel(0, 0) & 0xFFFFFFu);
    }

    std::unique_ptr<RESDATFILE> archive;
    std::unique_ptr<CClock> clockFace;
};

// The step is the fraction times 60, rounded: 0.99 gives 59.4 and step 59, 0.01 gives 0.6 and step
// 1. Out-of-range fractions are clamped to 0..1 and NaN becomes 0, in the stored value too.
TEST_F(ClockTest, FractionsGiveTheirSteps) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float fraction;
        int step;
        float stored;
    } cases[] = {
        {1.0f, 60, 1.0f},   {7.0f, 60, 1.0f},   {0.99f, 59, 0.99f}, {0.75f, 45, 0.75f},
        {0.5f, 30, 0.5f},   {0.25f, 15, 0.25f}, {0.01f, 1, 0.01f},  {0.008f, 0, 0.008f},
        {-0.5f, 0, 0.0f},   {nan, 0, 0.0f},     {0.0f, 0, 0.0f},
        {0.5087f, 31, 0.5087f},  // 30.52: a fractional part from .51 goes up
        {0.508f, 30, 0.508f},    // 30.48: stays
    };
    CClock& c = MakeClock();
    for (const auto& k : cases) {
        c.SetFraction(k.fraction);
        EXPECT_EQ(c.step, k.step) << k.fraction;
        EXPECT_EQ(c.fraction, k.stored) << k.fraction;
    }
}

// Each 0.02 is 1.2 steps, so the rounded step must fall every time: 60, 59, 58, 56, 55 and so on.
// Strictly falling over 51 values means 51 different steps.
TEST_F(ClockTest, RunDownInStepsOfTwoHundredthsVisitsFiftyOneSteps) {
    CClock& c = MakeClock();
    std::vector<int> steps;
    for (int i = 50; i >= 0; --i) {
        c.SetFraction(static_cast<float>(i) * 0.02f);
        steps.push_back(c.step);
    }
    EXPECT_EQ(steps.front(), 60);
    EXPECT_EQ(steps.back(), 0);
    for (std::size_t i = 1; i < steps.size(); ++i) EXPECT_LT(steps[i], steps[i - 1]);
}

TEST_F(ClockTest, TileRectanglesAreTruncatedFromSinglePrecisionFractions) {
    CClock& c = MakeClock();
    c.SetSize(88);
    // Each edge is truncated first and sizes are differences of edges, so neighbours meet without
    // gaps. At 88 the left edge 31/192 gives 14.2, so 14, and the right edge 161/192 gives 73.8,
    // so 73. The middle row is then 59 wide between them and the right band takes the remaining
    // 15.
    const TRect at88[8] = {Bounds(0, 0, 88, 14),  Bounds(0, 73, 88, 15),  Bounds(0, 14, 14, 59),
                           Bounds(73, 14, 15, 59), Bounds(14, 14, 30, 30), Bounds(44, 14, 29, 30),
                           Bounds(14, 44, 30, 29), Bounds(44, 44, 29, 29)};
    EXPECT_EQ(c.Width(), 88);
    EXPECT_EQ(c.Height(), 88);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c.tiles[static_cast<std::size_t>(i)]->BoundsRect(), at88[i]) << "tile " << i;

    c.SetSize(192);
    // 31/192 as a float lies just below 31/192: the left band is 30 wide, not 31.
    const TRect at192[8] = {Bounds(0, 0, 192, 32),   Bounds(0, 161, 192, 31), Bounds(0, 32, 30, 129),
                            Bounds(161, 32, 31, 129), Bounds(30, 32, 66, 64),  Bounds(96, 32, 65, 64),
                            Bounds(30, 96, 66, 65),   Bounds(96, 96, 65, 65)};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(c.tiles[static_cast<std::size_t>(i)]->BoundsRect(), at192[i]) << "tile " << i;
}

TEST_F(ClockTest, TilesShowThePicturesOfTheirStep) {
    // The codes name pictures, not steps, and several steps may share one: step 52 shows picture
    // 0x33, which is 51, in tile 7.
    const struct {
        int step;
        int codes[8];
    } cases[] = {
        {60, {0x3C, 0, 0, 0, 0x3C, 0x3C, 0x3C, 0x3C}},
        {59, {0, 0, 0, 0, 0x10, 59, 0x1F, 0x38}},
        {50, {0, 0, 0, 0, 0x10, 50, 0x1F, 0x31}},
        {52, {0, 0, 0, 0, 0x10, 52, 0x1F, 0x33}},
        {46, {0, 0, 0, 0, 0x10, 46, 0x1F, 46}},
        {45, {0, 0, 0, 0, 0x10, 0, 0x1F, 45}},
        {31, {0, 0, 0, 0, 0x10, 0, 31, 31}},
        {30, {0, 0, 0, 0, 0x10, 0, 30, 0}},
        {16, {0, 0, 0, 0, 0x10, 0, 16, 0}},
        {15, {0, 0, 0, 0, 15, 0, 0, 0}},
        {10, {0, 0, 0, 0, 10, 0, 0, 0}},
        {0, {0, 0, 0, 0, 0, 0, 0, 0}},
    };
    // One clock runs through all the rows, so a tile that keeps its picture between rows, such as
    // tile 4 from step 59 to 16, is checked as well as one that is reloaded.
    CClock& c = MakeClock();
    for (const auto& k : cases) {
        c.SetFraction(static_cast<float>(k.step) / 60.0f);
        ASSERT_EQ(c.step, k.step);
        for (int i = 0; i < 8; ++i) {
            EXPECT_EQ(c.tileNames[static_cast<std::size_t>(i)], CClock::TileName(i, k.step));
            EXPECT_EQ(CClock::TileCode(i, k.step), k.codes[i]) << "step " << k.step << " tile " << i;
            EXPECT_EQ(Shown(c, i), TileColour(i, k.codes[i])) << "step " << k.step << " tile " << i;
        }
    }
    // The code is written as two upper-case hex digits, so 10 becomes 0A and 60 becomes 3C.
    EXPECT_EQ(CClock::TileName(4, 10), "std\\clock_4_0A.bmp");
    EXPECT_EQ(CClock::TileName(0, 60), "std\\clock_0_3C.bmp");
}

TEST_F(ClockTest, ANewClockShowsTheFullDialBeforeItIsSized) {
    CClock& c = MakeClock();
    EXPECT_EQ(c.step, 60);
    EXPECT_EQ(c.Parent(), form.get());
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Shown(c, i), TileColour(i, CClock::TileCode(i, 60)));
}

TEST_F(ClockTest, OnlyTilesWhosePictureChangesAreRead) {
    CClock& c = MakeClock();
    // The pictures of step 30 must be in place before the marks. Marking leaves tileNames alone,
    // so the clock still takes those pictures as loaded.
    c.SetFraction(0.5f);
    // Mark every tile: whatever the archive would give back, a tile that is read loses its mark.
    for (TImage* t : c.tiles) t->Picture().SetBitmap(std::make_shared<TBitmap>(1, 1, 0xFFABCDEF));
    c.SetFraction(0.505f);  // 30.79: still step 30
    ASSERT_EQ(c.step, 30);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Shown(c, i), 0xABCDEFu) << "tile " << i;
    // From step 30 to 29 only tile 6 gets a new code, 30 to 29. Tile 4 stays at 0x10 and the
    // others at 0.
    c.SetFraction(29.0f / 60.0f);  // step 29: the lower-left quarter alone changes
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Shown(c, i), i == 6 ? TileColour(6, 29) : 0xABCDEFu) << "tile " << i;
}

TEST_F(ClockTest, MissingAndUndecodablePictures) {
    // Step 60's tile 4 is missing and step 0's tile 0 cannot be decoded.
    std::vector<TestEntry> entries;
    for (TestEntry& e : BarArchiveEntries()) {
        if (e.name == "std\\clock_4_3C.bmp") continue;
        if (e.name == "std\\clock_0_00.bmp") e.data = Text("not a bitmap");
        entries.push_back(e);
    }
    const auto path = dir / "gaps.dat";
    WriteArchive(path, entries);
    RESDATFILE gaps(AnsiString(path.string()));
    // The constructor already asks for step 60, so the missing tile 4 is met here. The local
    // archive is declared before the clock and so outlives it.
    CClock c(form.get(), &gaps);

    EXPECT_EQ(Shown(c, 4), 0u);          // empty at first, missing picture: stays empty
    EXPECT_TRUE(c.tileNames[4].IsEmpty());  // ... and is looked up again next time
    c.SetFraction(0.0f);
    EXPECT_EQ(Shown(c, 4), TileColour(4, 0));
    EXPECT_EQ(Shown(c, 0), 0u);          // held but undecodable: empty
    // An undecodable entry still records its name, unlike a missing one, whose name is left as it
    // was.
    EXPECT_EQ(c.tileNames[0], "std\\clock_0_00.bmp");
    c.SetFraction(1.0f);
    EXPECT_EQ(Shown(c, 4), TileColour(4, 0));  // the missing step-60 picture keeps the old one
    EXPECT_EQ(c.tileNames[4], "std\\clock_4_00.bmp");
}

TEST_F(ClockTest, AnArchiveThatDidNotOpenLeavesTheClockBlank) {
    RESDATFILE none(AnsiString((dir / "absent.dat").string()));
    ASSERT_NE(none.status, 0);
    CClock c(form.get(), &none);
    c.SetSize(88);
    c.SetFraction(0.3f);
    // The step follows the fraction even with no pictures to show: 0.3 times 60 is 18.
    EXPECT_EQ(c.step, 18);
    for (int i = 0; i < 8; ++i) EXPECT_EQ(Shown(c, i), 0u);
}

}  // namespace
