// Font resolution, sizes and measuring.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "FontCache.h"
#include "Graphics.h"

namespace {

// These tests follow a font from its name to measured text: ResolveFace turns a name and style
// into a font file, while Measure, EmPixels and HasGlyph work from a TFont. They run against the
// fonts installed on the machine, so they compare measurements with each other or with loose
// bounds instead of fixed widths. Cache counters are read as differences, since earlier tests may
// already have opened fonts. MakeFont sets name, size and style and leaves the rest at the
// defaults.
TFont MakeFont(const char* name, int points, TFontStyles style = 0) {
    TFont f;
    f.SetName(name);
    f.SetSize(points);
    f.SetStyle(style);
    return f;
}

// Drops the folder, which differs between systems, so that only the name of the font file is
// compared.
std::string FileName(const std::string& path) { return std::filesystem::path(path).filename().string(); }

TEST(Fonts, ArialResolvesToAMetricCompatibleFace) {
    std::string regular = FileName(fonts::ResolveFace("Arial", 0));
    std::string bold = FileName(fonts::ResolveFace("Arial", fsBold));
    // Liberation Sans and Arimo both share Arial's character widths, so layouts made for Arial
    // keep their line lengths with either.
    EXPECT_TRUE(regular.starts_with("LiberationSans-Regular") || regular.starts_with("Arimo")) << regular;
    EXPECT_NE(bold.find("Bold"), std::string::npos) << bold;
    EXPECT_NE(regular, bold);
}

TEST(Fonts, MissingFacesFallBackOnAnInstalledSansFace) {
    for (const char* name : {"MS Sans Serif", "No Such Face At All", ""}) {
        std::string path = fonts::ResolveFace(name, 0);
        ASSERT_FALSE(path.empty()) << name;
        EXPECT_TRUE(std::filesystem::exists(path)) << path;
        // The search is in the file name, not the requested name, so "MS Sans Serif" must still
        // end at a file without "Serif" in its name.
        EXPECT_EQ(FileName(path).find("Serif"), std::string::npos) << name << " -> " << path;
        EXPECT_GT(fonts::Measure(MakeFont(name, 8), "Poziom").X, 0) << name;
    }
}

TEST(Fonts, HeightAndSizeConvertAtThePixelsPerInch) {
    // The height is minus points * ppi / 72, rounded to nearest: 8 pt at 96 is 10.67, hence -11.
    // Going back, 11 * 72 / 96 = 8.25 gives 8 again.
    struct Case { int ppi, points, height; } cases[] = {{96, 8, -11}, {96, 9, -12}, {96, 12, -16}, {96, 48, -64}, {120, 8, -13}, {72, 10, -10}};
    for (const auto& c : cases) {
        TFont f;
        f.SetPixelsPerInch(c.ppi);
        f.SetSize(c.points);
        EXPECT_EQ(f.Height(), c.height) << c.ppi << " ppi, " << c.points << " pt";
        TFont g;
        g.SetPixelsPerInch(c.ppi);
        g.SetHeight(c.height);
        EXPECT_EQ(g.Size(), c.points) << c.ppi << " ppi, " << c.height << " px";
    }
}

TEST(Fonts, OnChangeFiresOncePerRealChange) {
    TFont f;
    int changes = 0;
    f.OnChange = [&] { ++changes; };
    // Setting a property to the value it already has must not notify.
    f.SetSize(f.Size());
    f.SetName(f.Name());
    f.SetHeight(f.Height());
    EXPECT_EQ(changes, 0);
    f.SetSize(20);
    f.SetStyle(fsBold);
    f.SetColor(clRed);
    f.SetName("Arial");
    // One call for each of the four setters, so each of these values has to differ from the font's
    // default.
    EXPECT_EQ(changes, 4);
    TFont copy;
    copy.Assign(f);
    EXPECT_TRUE(copy == f);
}

TEST(Fonts, ANegativeHeightIsTheEmHeightInPixels) {
    // -11 px and 8 pt at 96 are the same font; a larger em gives a taller text.
    TFont byHeight = MakeFont("Arial", 8);
    byHeight.SetHeight(-11);
    EXPECT_EQ(fonts::EmPixels(byHeight), 11);
    EXPECT_EQ(fonts::Measure(byHeight, "Zadanie"), fonts::Measure(MakeFont("Arial", 8), "Zadanie")) ;
    // A positive height is the whole cell, so the em is smaller than it.
    TFont cell = MakeFont("Arial", 8);
    // A negative size flips the sign of the height: 30 * 96 / 72 = 40, positive.
    cell.SetSize(-30);  // height +40
    EXPECT_GT(fonts::EmPixels(cell), 30);
    EXPECT_LT(fonts::EmPixels(cell), 40);
    // Measured height is the whole cell, so it comes to about 40 although the em is smaller.
    EXPECT_NEAR(fonts::Measure(cell, "Ag").Y, 40, 1);
}

TEST(Fonts, LongerTextsAndLargerSizesMeasureLarger) {
    TFont f = MakeFont("Arial", 12);
    TPoint shortText = fonts::Measure(f, "kot");
    TPoint longText = fonts::Measure(f, "kot i pies");
    EXPECT_GT(longText.X, shortText.X);
    EXPECT_EQ(longText.Y, shortText.Y);
    EXPECT_EQ(fonts::Measure(f, "").X, 0);
    EXPECT_EQ(fonts::Measure(f, "").Y, shortText.Y);  // an empty line is still one line high

    AnsiString text = "PROSZĘ POPRAWIĆ"_a;
    TPoint previous{0, 0};
    for (int points = 1; points <= 48; ++points) {
        TPoint now = fonts::Measure(MakeFont("Arial", points, fsBold), text);
        // Equality is allowed because neighbouring small sizes can round to the same pixels; what
        // may not happen is a larger size measuring smaller.
        EXPECT_GE(now.X, previous.X) << points;
        EXPECT_GE(now.Y, previous.Y) << points;
        previous = now;
    }
    // 20 * width / 2 asks for ten times the 1 pt width, well under the 48 of exact scaling, as
    // rounding weighs heavily at tiny sizes.
    EXPECT_GT(previous.X, 20 * fonts::Measure(MakeFont("Arial", 1, fsBold), text).X / 2);
    EXPECT_GT(fonts::Measure(MakeFont("Arial", 20, fsBold), text).X, fonts::Measure(MakeFont("Arial", 20), text).X);
}

TEST(Fonts, SizeZeroDrawsAtTheDefaultSize) {
    EXPECT_EQ(fonts::Measure(MakeFont("Arial", 0), "Tekst"), fonts::Measure(MakeFont("Arial", 8), "Tekst"));
}

TEST(Fonts, EveryPolishLetterHasAGlyph) {
    AnsiString letters = "ąćęłńóśźżĄĆĘŁŃÓŚŹŻ"_a;
    // One byte per letter. Left in UTF-8 the text would be 36 bytes long, and the loop below would
    // test halves of letters.
    ASSERT_EQ(letters.Length(), 18);
    for (const char* face : {"Arial", "MS Sans Serif"})
        for (TFontStyles style : {0u, static_cast<unsigned>(fsBold)})
            for (int i = 0; i < letters.Length(); ++i)
                EXPECT_TRUE(fonts::HasGlyph(MakeFont(face, 10, style), letters[i])) << face << " byte " << int(letters[i]);
    // Bytes the code page leaves undefined have no character, hence no glyph.
    EXPECT_FALSE(fonts::HasGlyph(MakeFont("Arial", 10), 0x81));
}

TEST(Fonts, FittingLoopsReuseOpenedFonts) {
    AnsiString text = "Zażółć gęślą jaźń"_a;
    auto measureAllSizes = [&] {
        for (int points = 1; points <= 48; ++points) fonts::Measure(MakeFont("Arial", points), text);
    };
    // The first pass opens whatever is not cached yet, so the snapshot after it is a fair starting
    // point.
    measureAllSizes();
    fonts::CacheStats before = fonts::Stats();
    measureAllSizes();
    measureAllSizes();
    fonts::CacheStats after = fonts::Stats();
    // The cache has to hold all 48 sizes at once; one that dropped the oldest too early would
    // reopen fonts on each pass.
    EXPECT_EQ(after.fontsOpened, before.fontsOpened);
    EXPECT_EQ(after.facesResolved, before.facesResolved);
    // Two passes of 48 sizes make 96 lookups at least; a single Measure may count more than one
    // hit.
    EXPECT_GE(after.hits - before.hits, 96u);
}

}  // namespace
