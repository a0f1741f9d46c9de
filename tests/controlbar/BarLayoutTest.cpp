// The bar's layouts: the worked example of layout 10, the info area's width by bar width, the
// pictures' places, and every layout on a wide bar: its buttons, inside the bar, apart from
// one another and from the info area, with captions grown to a legible size that fits.
#include <set>
#include <string>

#include "BarFixture.h"

namespace {

using Names = std::set<std::string>;

Names ButtonNames(const ControlPanel& bar) {
    Names names;
    for (int i = 0; i < bar.ControlCount(); ++i)
        if (auto* b = dynamic_cast<ControlButton*>(bar.Controls(i))) names.insert(b->Name().ToUtf8());
    return names;
}

TEST_F(BarTest, LayoutTenOnA1024By96BarWithTheClock) {
    ControlPanel& b = MakeBar(1024, 96);
    b.BuildBar(10, false, true, 40, true, true);
    ASSERT_NE(b.clock, nullptr);
    EXPECT_EQ(b.loudspeaker, nullptr);
    EXPECT_EQ(BoundsOf(b.clock), Bounds(911, 5, 88, 88));
    EXPECT_EQ(BoundsOf(b.PGotowe), Bounds(439, 6, 146, 86));
    EXPECT_EQ(BoundsOf(b.PTak), Bounds(595, 6, 128, 40));
    EXPECT_EQ(BoundsOf(b.PNie), Bounds(595, 52, 128, 40));
    EXPECT_EQ(ButtonNames(b), (Names{"PTak", "PNie", "PGotowe"}));

    // Fitted in step: the canvas fonts grew (bold) to within one size of each other, the
    // controls' own fonts stay at 1; each caption with a "." stays inside the bounds.
    ControlButton* fitted[] = {b.PTak, b.PNie, b.PGotowe};
    int lo = 1000, hi = 0;
    for (ControlButton* btn : fitted) {
        const TFont& f = btn->Canvas()->Font;
        lo = std::min(lo, f.Size());
        hi = std::max(hi, f.Size());
        EXPECT_EQ(f.Style(), fsBold);
        EXPECT_EQ(f.Name(), "Arial");
        EXPECT_EQ(btn->Font().Size(), 1);
        EXPECT_EQ(btn->Color(), clLime);
    }
    EXPECT_GT(lo, 10);
    EXPECT_LE(hi - lo, 1);
    TFont probe = b.PGotowe->Canvas()->Font;
    probe.SetSize(probe.Size() - 1);
    const TPoint extent = fonts::Measure(probe, "GOTOWE.");
    EXPECT_LT(extent.X, 1024 / 8);
    EXPECT_LT(extent.Y, 40);
}

TEST_F(BarTest, InfoAreaWidthFollowsTheBarWidth) {
    const struct {
        int width, infoWidth;
    } cases[] = {{800, 160}, {801, 133}, {1024, 170}, {1025, 146}, {1280, 182}, {1281, 160}};
    for (const auto& k : cases) {
        ControlPanel& b = MakeBar(k.width, 96);
        b.BuildBar(10, false, false, 30, true, true);
        ASSERT_NE(b.PanelInfo, nullptr);
        EXPECT_EQ(BoundsOf(b.PanelInfo), Bounds(8, 8, k.infoWidth, 80)) << k.width;
        EXPECT_EQ(b.PanelInfo->Color(), 13740163);
        EXPECT_EQ(b.PanelInfo->Name(), "PanelInfo");
    }
}

TEST_F(BarTest, PicturesTakeTheRightEndOfTheArea) {
    ControlPanel& b = MakeBar(1024, 96);
    // One picture alone takes the rightmost place.
    b.BuildBar(10, true, false, 40, true, true);
    EXPECT_EQ(b.clock, nullptr);
    ASSERT_NE(b.loudspeaker, nullptr);
    EXPECT_EQ(BoundsOf(b.loudspeaker), Bounds(911, 5, 88, 88));
    EXPECT_EQ(b.loudspeaker->Picture().Bitmap().Pixel(0, 0) & 0xFFFFFFu, 0x123456u);

    // Both: the clock at the right end, the loudspeaker to its left at R - 1/2 c m - S.
    b.BuildBar(10, true, true, 40, true, true);
    ASSERT_NE(b.clock, nullptr);
    ASSERT_NE(b.loudspeaker, nullptr);
    // R 999, n 3: S = trunc((999 - 615 - 49.08) / 3) = 111 > B - T, so S = 88.
    EXPECT_EQ(BoundsOf(b.clock), Bounds(911, 5, 88, 88));
    EXPECT_EQ(BoundsOf(b.loudspeaker), Bounds(898 - 88, 5, 88, 88));

    // An area percent below 10 counts as 10: c 102, R 1017, S 41.
    b.BuildBar(10, false, true, 5, true, true);
    EXPECT_EQ(b.areaPercent, 10);
    EXPECT_EQ(BoundsOf(b.clock), Bounds(976, 5, 41, 41));

    // No picture: S stays -1, and the layouts with pictures above start their top row there.
    b.BuildBar(1, false, false, 40, false, false);
    EXPECT_EQ(b.clock, nullptr);
    EXPECT_EQ(b.loudspeaker, nullptr);
    EXPECT_EQ(b.PTak->Top(), 9);  // trunc(96 m + 5 - 1)
}

TEST_F(BarTest, RebuildingReplacesEveryControlAndAnUnknownLayoutLeavesTheBarEmpty) {
    ControlPanel& b = MakeBar(1024, 96);
    b.BuildBar(10, true, true, 40, true, true);
    auto tokens = std::vector<std::weak_ptr<const void>>{};
    for (int i = 0; i < b.ControlCount(); ++i) tokens.push_back(b.Controls(i)->LifeToken());
    tokens.push_back(b.clock->tiles[0]->LifeToken());
    tokens.push_back(b.LabelLevelNumber->LifeToken());

    b.BuildBar(2, false, false, 40, false, false);
    for (const auto& t : tokens) EXPECT_TRUE(t.expired());
    EXPECT_EQ(ButtonNames(b), (Names{"PDalej"}));
    EXPECT_EQ(b.PTak, nullptr);
    EXPECT_EQ(b.clock, nullptr);

    for (int layout : {-1, 15}) {
        b.BuildBar(layout, true, true, 40, true, true);
        EXPECT_EQ(b.ControlCount(), 0) << layout;
        EXPECT_EQ(b.ComponentCount(), 0) << layout;
        EXPECT_EQ(b.PDalej, nullptr);
        EXPECT_EQ(b.PanelInfo, nullptr);
    }
}

// All fifteen layouts on a wide bar with the loudspeaker, the clock and the info area.
TEST_F(BarTest, EveryLayoutPlacesLegibleButtonsApartFromTheInfoArea) {
    const Names expected[15] = {
        {"PTak", "PNie", "PGotowe"},
        {"PTak", "PNie", "PGotowe"},
        {"PDalej"},
        {"PDalej"},
        {"PMinalCzas", "PDalej"},
        {"PDobrze", "PZle", "PMinalCzas"},
        {"PDobrze", "PZle", "PMinalCzas"},
        {"PDobrze", "PZle", "PMinalCzas"},
        {"PDobrze", "PZle", "PMinalCzas", "PNext"},
        {"PDalej", "PNext"},
        {"PTak", "PNie", "PGotowe"},
        {"PDobrze", "PZle", "PMinalCzas"},
        {"PDalej", "PNext"},
        {"PDobrze", "PZle", "PMinalCzas", "PNext"},
        {"PDalej", "PMinalCzas"},
    };
    form->SetBounds(0, 0, 1920, 1080);
    for (int layout = 0; layout < 15; ++layout) {
        SCOPED_TRACE("layout " + std::to_string(layout));
        ControlPanel& b = MakeBar(1920, 135);
        b.BuildBar(layout, true, true, 40, true, true);
        ASSERT_EQ(ButtonNames(b), expected[layout]);
        ASSERT_NE(b.clock, nullptr);
        ASSERT_NE(b.loudspeaker, nullptr);
        ASSERT_NE(b.PanelInfo, nullptr);
        const TRect whole = Bounds(0, 0, 1920, 135);
        std::vector<TControl*> placed = {b.clock, b.loudspeaker, b.PanelInfo};
        for (int i = 0; i < b.ControlCount(); ++i) {
            auto* btn = dynamic_cast<ControlButton*>(b.Controls(i));
            if (!btn) continue;
            placed.push_back(btn);
            // Grown to a legible size whose caption stays inside the face; fitting stops one
            // size past the last that fitted, so that one is within the button's height.
            const TPoint text = btn->Canvas()->TextExtent(btn->Caption());
            TFont below = btn->Canvas()->Font;
            below.SetSize(below.Size() - 1);
            EXPECT_GE(btn->Canvas()->Font.Size(), 8) << btn->Name();  // no smaller than the info rows
            EXPECT_LE(text.X, btn->Width() - 6) << btn->Name();
            EXPECT_LT(fonts::Measure(below, btn->Caption()).Y, btn->Height()) << btn->Name();
        }
        EXPECT_EQ(b.clock->Width(), b.clock->Height());
        EXPECT_EQ(BoundsOf(b.loudspeaker).Width(), b.clock->Width());
        for (std::size_t i = 0; i < placed.size(); ++i) {
            const TRect r = BoundsOf(placed[i]);
            EXPECT_GT(r.Width(), 0) << placed[i]->Name();
            EXPECT_TRUE(r.Left >= 0 && r.Top >= 0 && r.Right <= whole.Right && r.Bottom <= whole.Bottom) << placed[i]->Name();
            for (std::size_t j = i + 1; j < placed.size(); ++j)
                EXPECT_FALSE(Overlap(r, BoundsOf(placed[j]))) << placed[i]->Name() << " / " << placed[j]->Name();
        }
    }
}

TEST_F(BarTest, PressColouringOnTheCentredLayoutsOnly) {
    const struct {
        int layout;
        bool coloured;
    } cases[] = {{0, false}, {4, false}, {9, false}, {2, true}, {10, true}, {12, true}, {13, true}, {14, true}};
    for (const auto& k : cases) {
        ControlPanel& b = MakeBar(1024, 96);
        b.BuildBar(k.layout, true, false, 40, true, true);
        for (int i = 0; i < b.ControlCount(); ++i) {
            auto* btn = dynamic_cast<ControlButton*>(b.Controls(i));
            if (!btn) continue;
            btn->SetColor(clBlue);
            const TPoint at = btn->OriginInForm();
            backend.MouseDown(form.get(), at.X + btn->Width() / 2, at.Y + btn->Height() / 2);
            EXPECT_EQ(btn->Color(), k.coloured ? clYellow : clBlue) << k.layout << " " << btn->Name();
            backend.MouseUp(form.get(), at.X + btn->Width() / 2, at.Y + btn->Height() / 2);
            EXPECT_EQ(btn->Color(), k.coloured ? clWhite : clBlue) << k.layout << " " << btn->Name();
        }
    }
}

}  // namespace
