// Colours, canvas primitives and PNG writing, checked pixel by pixel.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Graphics.h"

namespace {

// The tests paint into an in-memory TBitmap through a TCanvas bound to it, then read the bitmap
// back and compare pixels. Pixels are 0xAARRGGBB, whereas a TColor holds red in its lowest byte,
// so clRed is 0x0000FF but reads back as 0xFFFF0000. Marked does most of the checking: counted
// outside a rectangle it finds stray drawing, counted inside it finds how much was covered. The
// last tests send a bitmap through SavePng and LoadFromFile, using a temporary file that the
// fixture removes.
constexpr std::uint32_t kWhite = 0xFFFFFFFF, kRed = 0xFFFF0000, kBlue = 0xFF0000FF, kBlack = 0xFF000000;

// Pixels of `bmp` inside `r` (or outside it) that differ from `background`.
int Marked(const TBitmap& bmp, const TRect& r, std::uint32_t background, bool inside) {
    // Only pixels of the bitmap are visited, so a rectangle reaching past its edge adds nothing to
    // the count.
    int n = 0;
    for (int y = 0; y < bmp.Height(); ++y)
        for (int x = 0; x < bmp.Width(); ++x)
            if (r.Contains(x, y) == inside && bmp.Pixel(x, y) != background) ++n;
    return n;
}

// Each colour channel must be below half, so pale antialiased edges don't count as text and
// neither does pure blue. Alpha is ignored.
bool IsDark(std::uint32_t argb) { return ((argb >> 16) & 0xFF) < 128 && ((argb >> 8) & 0xFF) < 128 && (argb & 0xFF) < 128; }

TEST(Colors, PlainAndSystemColoursResolve) {
    // The numeric case shows the byte order: 10801789 is 0xA4D27D, whose low byte 0x7D is red, so
    // the ARGB form is 0xFF7DD2A4. System index 200 is expected to come out as opaque black.
    struct Case { TColor color; TColor rgb; std::uint32_t argb; } cases[] = {
        {clRed, 0x0000FF, 0xFFFF0000},          {clBlue, 0xFF0000, 0xFF0000FF},
        {10801789, 10801789, 0xFF7DD2A4},       // red 125, green 210, blue 164
        {clBtnFace, 0xC0C0C0, 0xFFC0C0C0},      {clBtnShadow, 0x808080, 0xFF808080},
        {clBtnHighlight, 0xFFFFFF, 0xFFFFFFFF}, {clWindow, 0xFFFFFF, 0xFFFFFFFF},
        {clWindowText, 0x000000, 0xFF000000},   {clInfoBk, 0xE1FFFF, 0xFFFFFFE1},
        {clHighlight, 0x800000, 0xFF000080},    {clSystemColor | 200, 0, 0xFF000000},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ColorToRGB(c.color), c.rgb) << std::hex << c.color;
        EXPECT_EQ(ColorToArgb(c.color), c.argb) << std::hex << c.color;
    }
    // Only the alpha byte is checked, because with zero alpha the other channels have no visible
    // effect.
    EXPECT_EQ(ColorToArgb(clNone) >> 24, 0u);  // draws nothing
}

TEST(Canvas, RectangleHasItsPenInsideAndTheBrushWithin) {
    TBitmap bmp(20, 20, kWhite);
    TCanvas c(bmp);
    c.Pen.Color = clRed;
    c.Pen.Width = 3;
    c.Brush.Color = clBlue;
    // Right and bottom are exclusive, so this rectangle covers pixels 2 to 11 on both axes.
    c.Rectangle(Rect(2, 2, 12, 12));
    // With k from 0 to 2 the left border is columns 2, 3, 4 and the right one 11, 10, 9; rows
    // follow the same pattern.
    for (int k = 0; k < 3; ++k) {  // a 3-pixel border on each side, inside the rectangle
        EXPECT_EQ(bmp.Pixel(2 + k, 7), kRed) << k;
        EXPECT_EQ(bmp.Pixel(7, 2 + k), kRed) << k;
        EXPECT_EQ(bmp.Pixel(11 - k, 7), kRed) << k;
        EXPECT_EQ(bmp.Pixel(7, 11 - k), kRed) << k;
    }
    // (5, 5) is the first pixel past the border at the top left and (8, 8) the last one before it
    // at the bottom right.
    EXPECT_EQ(bmp.Pixel(5, 5), kBlue);
    EXPECT_EQ(bmp.Pixel(8, 8), kBlue);
    EXPECT_EQ(Marked(bmp, Rect(2, 2, 12, 12), kWhite, false), 0);

    c.Brush.Style = TBrushStyle::bsClear;
    c.Pen.Width = 1;
    c.Rectangle(Rect(14, 14, 19, 19));
    EXPECT_EQ(bmp.Pixel(14, 16), kRed);
    EXPECT_EQ(bmp.Pixel(18, 16), kRed);
    // The clear brush leaves the interior as it was, and column 19, the exclusive right edge,
    // stays untouched.
    EXPECT_EQ(bmp.Pixel(16, 16), kWhite);
    EXPECT_EQ(bmp.Pixel(19, 16), kWhite);

    // A clear pen leaves the outline out: the brush fills the whole rectangle, lines draw nothing.
    TBitmap clear(10, 10, kWhite);
    TCanvas d(clear);
    d.Pen.Color = clRed;
    d.Pen.Width = 3;
    d.Pen.Style = psClear;
    d.Brush.Color = clBlue;
    d.Rectangle(Rect(0, 0, 10, 10));
    // With blue as the background the count is of pixels that are not blue, so zero means the
    // brush reached all 100 of them despite the pen width of 3.
    EXPECT_EQ(Marked(clear, Rect(0, 0, 10, 10), kBlue, true), 0);
    d.MoveTo(0, 5);
    d.LineTo(9, 5);
    // The blue fill can't show on blue; a red outline would, and that is what the next count looks
    // for.
    d.Ellipse(Rect(0, 0, 10, 10));
    EXPECT_EQ(Marked(clear, Rect(0, 0, 10, 10), kBlue, true), 0);
}

TEST(Canvas, OriginMovesAndClipBoundsEveryPrimitive) {
    TBitmap bmp(30, 30, kWhite);
    TCanvas c(bmp);
    c.SetOrigin(10, 10);
    // The clip is given in bitmap coordinates and is not shifted by the origin. If it were, the
    // filled square would start at 20 instead of 10.
    c.SetClipRect(Rect(10, 10, 20, 20));
    c.Brush.Color = clRed;
    c.Pen.Color = clRed;
    // Shifted by the origin this spans 5 to 35, past the clip on every side and past the 30-pixel
    // bitmap too.
    c.FillRect(Rect(-5, -5, 25, 25));
    EXPECT_EQ(Marked(bmp, Rect(10, 10, 20, 20), kWhite, false), 0);
    EXPECT_EQ(Marked(bmp, Rect(10, 10, 20, 20), kWhite, true), 100);

    TBitmap bmp2(30, 30, kWhite);
    TCanvas d(bmp2);
    d.SetOrigin(10, 10);
    d.SetClipRect(Rect(10, 10, 20, 20));
    d.Pen.Color = clBlack;
    d.Brush.Color = clBlue;
    // Each call from here to the Draw is given coordinates that overrun the clip, so one that
    // ignored the clip would leave marks outside it.
    d.Rectangle(Rect(-3, -3, 15, 15));
    d.Ellipse(Rect(-8, 0, 30, 8));
    d.MoveTo(-10, 5);
    d.LineTo(40, 5);
    d.Font.SetSize(20);
    d.TextOut(-5, -5, "WWWWW");
    d.TextRect(Rect(-5, -5, 40, 40), "WWWWW", TAlignment::taLeftJustify, false);
    d.StretchDraw(Rect(-5, -5, 40, 40), TBitmap(2, 2, kRed));
    // Lands on 5 to 45 and covers the whole clip in red, so what the earlier calls left inside is
    // hidden; for them the test checks only the outside.
    d.Draw(-5, -5, TBitmap(40, 40, kRed));
    // With the origin added these two points are (9, 9) and (22, 13), both within the bitmap but
    // outside the clip.
    d.SetPixel(-1, -1, clBlack);
    d.SetPixel(12, 3, clBlack);
    EXPECT_EQ(Marked(bmp2, Rect(10, 10, 20, 20), kWhite, false), 0);
    EXPECT_EQ(bmp2.Pixel(10, 10), kRed);
    // (0, 0) maps to bitmap pixel (10, 10). The next read maps to column -1, where the answer is 0
    // instead of a read out of bounds.
    EXPECT_EQ(d.GetPixel(0, 0), kRed);  // in the canvas's own coordinates
    EXPECT_EQ(d.GetPixel(-11, 0), 0u);  // outside the bitmap

    // A clip larger than the bitmap is cut to it.
    d.SetClipRect(Rect(-100, -100, 100, 100));
    // The origin is still (10, 10), yet the answer starts at (0, 0): the clip is reported in
    // bitmap coordinates as well.
    EXPECT_EQ(d.ClipRect(), Rect(0, 0, 30, 30));
}

TEST(Canvas, FrameRectEllipseAndLines) {
    TBitmap bmp(40, 40, kWhite);
    TCanvas c(bmp);
    c.Brush.Color = clRed;
    // The frame takes the brush's colour, not the pen's, is one pixel thick and leaves the
    // interior unfilled.
    c.FrameRect(Rect(0, 0, 10, 10));
    EXPECT_EQ(bmp.Pixel(0, 5), kRed);
    EXPECT_EQ(bmp.Pixel(9, 5), kRed);
    EXPECT_EQ(bmp.Pixel(5, 9), kRed);
    EXPECT_EQ(bmp.Pixel(5, 5), kWhite);
    EXPECT_EQ(bmp.Pixel(10, 5), kWhite);

    c.Pen.Color = clBlack;
    c.Brush.Color = clBlue;
    c.Ellipse(Rect(20, 20, 40, 40));
    // The box covers pixels 20 to 39. The outline has to touch it at the middle of its sides, at
    // (20, 30) and (30, 39).
    EXPECT_EQ(bmp.Pixel(30, 30), kBlue);
    EXPECT_EQ(bmp.Pixel(20, 30), kBlack);
    EXPECT_EQ(bmp.Pixel(30, 39), kBlack);
    EXPECT_EQ(bmp.Pixel(20, 20), kWhite);  // corners stay outside the ellipse
    EXPECT_EQ(bmp.Pixel(39, 39), kWhite);

    c.Pen.Color = clRed;
    c.MoveTo(0, 15);
    c.LineTo(10, 15);  // the end point is not drawn
    EXPECT_EQ(bmp.Pixel(0, 15), kRed);
    EXPECT_EQ(bmp.Pixel(9, 15), kRed);
    EXPECT_EQ(bmp.Pixel(10, 15), kWhite);
    c.LineTo(10, 18);  // goes on from where the last line ended
    // The joint at (10, 15), left white by the first line, is now drawn as the start of the
    // second.
    EXPECT_EQ(bmp.Pixel(10, 15), kRed);
    EXPECT_EQ(bmp.Pixel(10, 17), kRed);
    c.Pen.Width = 3;
    c.MoveTo(0, 25);
    c.LineTo(10, 25);
    // A width of 3 is centred on the line: row 25 with one row on either side, so row 27 stays
    // white.
    EXPECT_EQ(bmp.Pixel(5, 24), kRed);
    EXPECT_EQ(bmp.Pixel(5, 26), kRed);
    EXPECT_EQ(bmp.Pixel(5, 27), kWhite);
}

TEST(Canvas, TextDrawsInsideItsExtentOnly) {
    TBitmap bmp(200, 60, kWhite);
    TCanvas c(bmp);
    c.Font.SetName("Arial");
    c.Font.SetSize(14);
    c.Font.SetColor(clBlack);
    c.Brush.Style = TBrushStyle::bsClear;
    AnsiString text = "Zażółć gęślą jaźń"_a;
    TPoint size = c.TextExtent(text);
    // Stops the test here if measuring failed, since the checks below rely on a sensible extent.
    ASSERT_GT(size.X, 50);
    c.TextOut(10, 10, text);
    TRect extent = Bounds(10, 10, size.X, size.Y);
    EXPECT_EQ(Marked(bmp, extent, kWhite, false), 0);
    int dark = 0;
    for (int y = extent.Top; y < extent.Bottom; ++y)
        for (int x = extent.Left; x < extent.Right; ++x) dark += IsDark(bmp.Pixel(x, y));
    // Without a minimum of dark pixels, a TextOut that drew nothing would pass the check for stray
    // marks.
    EXPECT_GT(dark, 40);

    // An opaque brush fills the whole extent behind the text.
    TBitmap opaque(200, 60, kWhite);
    TCanvas o(opaque);
    o.Font.Assign(c.Font);
    o.Brush.Color = clBlue;
    o.TextOut(10, 10, text);
    EXPECT_EQ(opaque.Pixel(10, 10), kBlue);
    EXPECT_EQ(opaque.Pixel(10 + size.X - 1, 10 + size.Y - 1), kBlue);
    EXPECT_EQ(Marked(opaque, extent, kWhite, false), 0);
}

TEST(Canvas, PolishLettersDrawTheirOwnGlyphs) {
    // Each accented letter must come out unlike its base letter and unlike the '?' that a
    // lost conversion would leave.
    auto render = [](const AnsiString& s) {
        // A new bitmap for each call makes results comparable: the same text gives the same
        // pixels, so a difference can only come from the glyph.
        TBitmap bmp(40, 40, kWhite);
        TCanvas c(bmp);
        c.Font.SetName("Arial");
        c.Font.SetSize(20);
        c.Brush.Style = TBrushStyle::bsClear;
        c.TextOut(5, 2, s);
        return bmp.Pixels();
    };
    const AnsiString accented = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"_a;
    // Runs parallel to the accented letters, index by index. It works because each of those is a
    // single byte in the AnsiString; both ź and ż are paired with z.
    const char* plain = "acelnoszzACELNOSZZ";
    const auto question = render("?");
    for (int i = 0; i < accented.Length(); ++i) {
        auto glyph = render(accented.SubString(i, 1));
        EXPECT_NE(glyph, render(AnsiString(plain + i, 1))) << plain[i];
        EXPECT_NE(glyph, question) << plain[i];
    }
}

TEST(Canvas, TextRectAlignsAndClipsToItsRectangle) {
    TBitmap bmp(300, 40, kWhite);
    TCanvas c(bmp);
    c.Font.SetName("Arial");
    c.Font.SetSize(12);
    c.Brush.Style = TBrushStyle::bsClear;
    const TRect box = Rect(0, 0, 300, 40);
    auto darkColumns = [&](int from, int to) {
        // Counts dark pixels, not columns, in the columns from `from` up to but excluding `to`,
        // over the full height.
        int n = 0;
        for (int y = 0; y < 40; ++y)
            for (int x = from; x < to; ++x) n += IsDark(bmp.Pixel(x, y));
        return n;
    };
    auto firstDarkRow = [&] {
        // Scans from the top down, so the first hit gives the highest row with text; -1 means the
        // bitmap has none.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 300; ++x)
                if (IsDark(bmp.Pixel(x, y))) return y;
        return -1;
    };
    c.TextRect(box, "prawo", TAlignment::taRightJustify, true);
    EXPECT_EQ(darkColumns(0, 200), 0);
    EXPECT_GT(darkColumns(250, 300), 0);

    // Assigning to the same object gives the canvas a blank surface: it goes on drawing into
    // `bmp`, keeping its font and brush.
    bmp = TBitmap(300, 40, kWhite);
    c.TextRect(box, "środek"_a, TAlignment::taCenter, true);
    int w = c.TextWidth("środek"_a);
    // Centred text starts at (300 - w) / 2. The extra 1 on the right side allows for rounding when
    // w is odd.
    EXPECT_EQ(darkColumns(0, (300 - w) / 2), 0);
    EXPECT_EQ(darkColumns((300 + w) / 2 + 1, 300), 0);
    int centredTop = firstDarkRow();
    bmp = TBitmap(300, 40, kWhite);
    c.TextRect(box, "środek"_a, TAlignment::taCenter, false);
    EXPECT_EQ(centredTop - firstDarkRow(), (40 - c.TextHeight("środek"_a)) / 2);

    // The text is cut at the rectangle, and an opaque brush fills just that rectangle.
    bmp = TBitmap(300, 40, kWhite);
    c.Brush.Style = TBrushStyle::bsSolid;
    c.Brush.Color = clBlue;
    c.TextRect(Rect(10, 5, 40, 20), "bardzo długi tekst"_a, TAlignment::taLeftJustify, false);
    EXPECT_EQ(Marked(bmp, Rect(10, 5, 40, 20), kWhite, false), 0);
    EXPECT_GT(Marked(bmp, Rect(10, 5, 40, 20), kBlue, true), 0);               // some text
    // The box has 30 * 15 = 450 pixels, and taking away the non-blue ones must leave more than 225
    // blue.
    EXPECT_GT(30 * 15 - Marked(bmp, Rect(10, 5, 40, 20), kBlue, true), 30 * 15 / 2);  // mostly brush
}

TEST(Canvas, DrawBlendsAndStretchDrawScales) {
    TBitmap picture(2, 2, kRed);
    // Pixels are stored row by row, so in a picture 2 wide index 1 is (1, 0) and index 2 is (0,
    // 1).
    picture.Pixels()[1] = kBlue;        // top right
    picture.Pixels()[2] = 0x80000000;   // bottom left: half-transparent black
    picture.Pixels()[3] = 0x00FFFFFF;   // bottom right: fully transparent
    TBitmap bmp(10, 10, kWhite);
    TCanvas c(bmp);
    c.Draw(0, 0, picture);
    EXPECT_EQ(bmp.Pixel(0, 0), kRed);
    EXPECT_EQ(bmp.Pixel(1, 0), kBlue);
    // Black at alpha 128 over white leaves 255 * 127 / 255 = 127; the tolerance allows for
    // rounding.
    EXPECT_NEAR(static_cast<int>(bmp.Pixel(0, 1) & 0xFF), 127, 1);
    EXPECT_EQ(bmp.Pixel(1, 1), kWhite);

    bmp = TBitmap(10, 10, kWhite);
    c.StretchDraw(Rect(2, 2, 6, 6), picture);
    // Each source pixel becomes a 2x2 block with no blending between neighbours: red fills columns
    // 2 and 3, blue columns 4 and 5.
    EXPECT_EQ(bmp.Pixel(2, 2), kRed);
    EXPECT_EQ(bmp.Pixel(3, 3), kRed);
    EXPECT_EQ(bmp.Pixel(4, 2), kBlue);
    EXPECT_EQ(bmp.Pixel(5, 3), kBlue);
    EXPECT_EQ(bmp.Pixel(5, 5), kWhite);
    EXPECT_EQ(Marked(bmp, Rect(2, 2, 6, 6), kWhite, false), 0);

    // Shrinking averages: a 4x4 checkerboard of black and white becomes mid grey.
    TBitmap checker(4, 4, kWhite);
    // Column plus row being odd picks 8 of the 16 pixels, so the average is 127.5.
    for (int i = 0; i < 16; ++i)
        if ((i % 4 + i / 4) % 2) checker.Pixels()[i] = kBlack;
    // Red has a blue channel of 0, so the grey read below can't be left over from the background.
    // Picking a single source pixel would give 0 or 255.
    bmp = TBitmap(10, 10, kRed);
    c.StretchDraw(Rect(0, 0, 1, 1), checker);
    EXPECT_NEAR(static_cast<int>(bmp.Pixel(0, 0) & 0xFF), 128, 2);
}

class PngFile : public ::testing::Test {
protected:
    // Removing a file that doesn't exist is not an error, so tests that write nothing can share
    // this.
    void TearDown() override { std::filesystem::remove(path); }
    // The process id keeps test processes running at the same time off each other's file.
    std::string path = (std::filesystem::temp_directory_path() / ("graphics_test_" + std::to_string(::getpid()) + ".png")).string();
};

TEST_F(PngFile, RoundTripKeepsEveryPixel) {
    TBitmap bmp(7, 5, kWhite);
    TCanvas c(bmp);
    c.Brush.Color = 10801789;
    c.FillRect(Rect(1, 1, 6, 4));
    c.SetPixel(0, 4, clRed);
    // Index 3 is (3, 0), in the top row that the fill left alone.
    bmp.Pixels()[3] = 0x80123456;  // alpha survives as well
    ASSERT_TRUE(SavePng(bmp, AnsiString(path)));
    TBitmap back;
    back.LoadFromFile(AnsiString(path));
    ASSERT_EQ(back.Width(), 7);
    ASSERT_EQ(back.Height(), 5);
    // An exact comparison, so the colour of the half-transparent pixel may not lose even its
    // lowest bits on the way.
    EXPECT_EQ(back.Pixels(), bmp.Pixels());
}

TEST_F(PngFile, UnwritableTargetsAnswerFalse) {
    // The path is a good one here; the empty bitmap alone has to make the save fail, and no file
    // may be left behind.
    EXPECT_FALSE(SavePng(TBitmap(), AnsiString(path)));
    EXPECT_FALSE(SavePng(TBitmap(3, 3), ""));
    EXPECT_FALSE(SavePng(TBitmap(3, 3), "/nonexistent-folder/x.png"));
    EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
