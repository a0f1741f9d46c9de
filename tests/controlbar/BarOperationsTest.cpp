// What the exercise window does with a built bar: feedback captions and their removal,
// hiding single controls, colours, click handlers, the info area's rows and modes, the
// buttons' own drawing, and operations on controls the layout did not create.
#include "BarFixture.h"
#include "Renderer.h"

namespace {

// Drives a built ControlPanel through its public operations and checks the controls it leaves
// behind, and in two tests the pixels of the rendered form. WindowBar gives layout 10 with all
// info rows; tests that need another size, layout or archive call MakeBar themselves. The fixture
// holds a single bar, so each MakeBar call destroys the one before and its reference. BuildBar
// likewise replaces the bar's controls, so pointers such as b.PTak must be read again after a
// rebuild. Info modes are set before the build whose result is checked, while values, colours and
// handlers are applied afterwards.
class BuiltBarTest : public BarTest {
protected:
    // The bar as the exercise window sets it up, on a 1024 x 768 window.
    ControlPanel& WindowBar(bool withClock = true) {
        ControlPanel& b = MakeBar(1024, 96);
        // The mode has to be in force before the build, because it decides whether PanelInfo is
        // created at all; with mode 0 it stays null.
        b.SetInfoMode(2);
        b.BuildBar(10, false, withClock, withClock ? 40 : 30, true, true);
        // This and the setters below act on the controls that exist now, so they must follow
        // BuildBar and be repeated after a rebuild.
        b.SetInfoValue(1, "ZarvelinCzyt");
        b.SetCaptionColors(clRed);
        b.SetButtonColor(clWhite);
        b.SetButtonFrameWidth(3);
        return b;
    }
    // Looks at the bar's direct children only. The info rows' labels are not among them, so a
    // count of 1 means the feedback caption even while the info area exists.
    static int CaptionLabels(const ControlPanel& b) {
        int n = 0;
        for (int i = 0; i < b.ControlCount(); ++i)
            if (dynamic_cast<TLabel*>(b.Controls(i))) ++n;
        return n;
    }
    // Counts each direct child by its own visible flag, so a hidden caption label still belongs to
    // ControlCount but adds nothing here.
    static int VisibleChildren(const ControlPanel& b) {
        int n = 0;
        for (int i = 0; i < b.ControlCount(); ++i) n += b.Controls(i)->Visible() ? 1 : 0;
        return n;
    }
};

// The font size is fitted to one sizing text and then used for each kind, so short words such as
// "ŹLE" come out no larger than the long ones.
TEST_F(BuiltBarTest, CaptionsShareTheSizeFittedToTheLongestCorrection) {
    ControlPanel& b = WindowBar();
    const struct {
        int kind;
        AnsiString text;
        TColor colour;
    } cases[] = {
        {0, "DOBRZE", clGreen},
        {1, "ŹLE"_a, clRed},
        {2, "MINĄŁ CZAS"_a, clBlack},
        {3, "PROSZĘ POPRAWIĆ"_a, clBlack},
        {4, "PRAWIDŁOWE WYKONANIE"_a, clBlack},
    };
    // -1 marks that no caption has been seen yet: the first kind sets the size and the later ones
    // must match it.
    int size = -1;
    for (const auto& k : cases) {
        b.ShowCaption(k.kind);
        ASSERT_NE(b.caption, nullptr);
        EXPECT_EQ(CaptionLabels(b), 1) << k.kind;  // the previous caption is gone
        // Only the caption is visible, so the buttons, the clock and the info area have all been
        // hidden for it.
        EXPECT_EQ(VisibleChildren(b), 1) << k.kind;
        EXPECT_EQ(b.caption->Caption(), k.text);
        EXPECT_EQ(b.caption->Font().Color(), k.colour);
        EXPECT_EQ(b.caption->Font().Style(), fsBold);
        if (size < 0) size = b.caption->Font().Size();
        EXPECT_EQ(b.caption->Font().Size(), size);
        EXPECT_EQ(b.caption->Left(), (1024 - b.caption->Width()) / 2);
        EXPECT_EQ(b.caption->Top(), (96 - b.caption->Height()) / 2);
    }
    // One size up from the fitted one "PROSZĘ POPRAWIĆ" reaches 58 % of the bar.
    TFont grown = b.caption->Font();
    const TPoint fitted = fonts::Measure(grown, "PROSZĘ POPRAWIĆ"_a);
    grown.SetSize(size + 1);
    const TPoint over = fonts::Measure(grown, "PROSZĘ POPRAWIĆ"_a);
    // 58 % of 1024 is 593.92 and of 96 is 55.68, cut to 593 and 55. The fitted size stays under
    // both limits, and breaking either one at the next size shows that fitting did not stop early.
    EXPECT_TRUE(fitted.X < 593 && fitted.Y < 55);
    EXPECT_TRUE(over.X >= 593 || over.Y >= 55);

    // Kind 5 still creates a label and hides the other children, but the label itself is invisible
    // too.
    b.ShowCaption(5);
    EXPECT_EQ(CaptionLabels(b), 1);
    EXPECT_EQ(VisibleChildren(b), 0);  // a blank bar
}

TEST_F(BuiltBarTest, OnABarTooSmallForSizeOneTheCaptionEndsAtSizeZero) {
    // The limits are again 58 % of the bar: 6.96 and 2.32, cut to 6 and 2. No text fits at size 1,
    // so the result is one step below it.
    ControlPanel& b = MakeBar(12, 4);  // limits: 6 wide, 2 high
    b.SetInfoMode(0);
    b.BuildBar(10, false, false, 30, false, false);
    b.ShowCaption(0);
    ASSERT_NE(b.caption, nullptr);
    EXPECT_EQ(b.caption->Font().Size(), 0);
    EXPECT_TRUE(b.caption->Visible());
    EXPECT_GT(b.caption->Height(), 0);  // size 0 is the toolkit's default height
}

// A control's tag remembers that it was hidden on purpose: ShowButton and HideClock set it to 1,
// while hiding for a caption does not touch it. HideCaption(false) brings back only controls with
// tag 0; HideCaption(true) brings back all of them and clears the tags.
TEST_F(BuiltBarTest, HidingACaptionRestoresByTheControlsTags) {
    ControlPanel& b = WindowBar();
    b.ShowButton(false, "PTak");
    b.HideClock();
    b.ShowButton(false, "ptak");   // names are compared exactly
    // PNie staying visible shows that a name which merely begins with a button's name does not
    // match it.
    b.ShowButton(false, "PNieX");
    EXPECT_FALSE(b.PTak->Visible());
    EXPECT_TRUE(b.PNie->Visible());

    b.ShowCaption(1);
    EXPECT_EQ(b.PTak->Tag(), 1);
    EXPECT_EQ(b.PNie->Tag(), 0);  // hiding for a caption leaves the tags alone
    b.HideCaption(false);
    EXPECT_EQ(b.caption, nullptr);
    EXPECT_EQ(CaptionLabels(b), 0);
    EXPECT_FALSE(b.PTak->Visible());
    EXPECT_FALSE(b.clock->Visible());
    EXPECT_TRUE(b.PNie->Visible());
    EXPECT_TRUE(b.PGotowe->Visible());
    EXPECT_TRUE(b.PanelInfo->Visible());

    // PTak and the clock still carry tag 1 from above, so this round shows that true overrides the
    // tags.
    b.ShowCaption(2);
    b.HideCaption(true);
    EXPECT_TRUE(b.PTak->Visible());
    EXPECT_TRUE(b.clock->Visible());
    EXPECT_EQ(b.PTak->Tag(), 0);
    EXPECT_EQ(b.clock->Tag(), 0);

    // Showing the clock again must also clear its tag, otherwise HideCaption(false) below would
    // leave it hidden and the two counts would differ.
    b.HideClock();
    b.ShowClock();
    b.ShowButton(true, "PTak");
    b.ShowCaption(0);
    b.HideCaption(false);
    EXPECT_EQ(VisibleChildren(b), b.ControlCount());
}

TEST_F(BuiltBarTest, OperationsOnControlsTheLayoutDidNotCreateDoNothing) {
    ControlPanel& b = MakeBar(1024, 96);
    // Mode 0 suppresses the info area although the build call is otherwise the usual one, leaving
    // just the three buttons of layout 10.
    b.SetInfoMode(0);
    b.BuildBar(10, false, false, 30, true, true);
    EXPECT_EQ(b.PanelInfo, nullptr);
    EXPECT_EQ(b.ControlCount(), 3);
    bool clicked = false;
    auto handler = [&](TObject*) { clicked = true; };
    // Kinds 5 to 7 are left out because they belong to PTak, PNie and PGotowe, which this layout
    // does create. 9 and -1 belong to no control.
    for (int kind : {0, 1, 2, 3, 4, 8, 9, -1}) EXPECT_EQ(b.SetButtonClick(kind, handler), nullptr) << kind;
    b.SetClock(0.5f);
    b.ShowClock();
    b.HideClock();
    // Rows 1 to 7 have value labels when the info area exists; 0 and 8 lie just outside that
    // range.
    for (int row = 0; row <= 8; ++row) b.SetInfoValue(row, "x");
    b.ApplyInfoMode(2);
    b.ShowCaption(7);  // an unknown kind shows the sizing text in the default colour
    EXPECT_EQ(b.caption->Caption(), "PROSZĘ POPRAWIĆ"_a);
    EXPECT_TRUE(b.caption->Visible());
    b.HideCaption(false);
    // Back to three: HideCaption has removed the caption label, and none of the calls above
    // created a control as a side effect.
    EXPECT_EQ(b.ControlCount(), 3);
    EXPECT_FALSE(clicked);
}

TEST_F(BuiltBarTest, ClickHandlersGoToTheirKinds) {
    ControlPanel& b = MakeBar(1024, 96);
    std::vector<std::string> clicks;
    // Each handler keeps a reference to the local clicks, so nothing may click the bar once this
    // test body has ended.
    auto record = [&](const char* what) { return [&clicks, what](TObject*) { clicks.push_back(what); }; };
    b.BuildBar(13, true, false, 40, true, true);
    EXPECT_EQ(b.SetButtonClick(0, record("dobrze")), b.PDobrze);
    EXPECT_EQ(b.SetButtonClick(1, record("zle")), b.PZle);
    EXPECT_EQ(b.SetButtonClick(2, record("minal")), b.PMinalCzas);
    // A null result does not mean failure for kind 3: the handler goes to the loudspeaker, which
    // is a picture and not a ControlButton, and the click below does record "glosnik".
    EXPECT_EQ(b.SetButtonClick(3, record("glosnik")), nullptr);
    EXPECT_EQ(b.SetButtonClick(8, record("next")), b.PNext);
    // OriginInForm turns a control's place into form coordinates, which the backend expects; half
    // the width and height then hits its centre.
    for (TControl* c : std::initializer_list<TControl*>{b.PDobrze, b.PZle, b.PMinalCzas, b.loudspeaker, b.PNext}) {
        const TPoint at = c->OriginInForm();
        backend.Click(form.get(), at.X + c->Width() / 2, at.Y + c->Height() / 2);
    }
    // The exact list shows that each control called its own handler once, with none swapped or
    // doubled.
    EXPECT_EQ(clicks, (std::vector<std::string>{"dobrze", "zle", "minal", "glosnik", "next"}));

    // The rebuild replaces the controls, so handlers must be attached anew. Layout 10 has no
    // PDalej, hence the null for kind 4.
    b.BuildBar(10, false, false, 30, true, true);
    EXPECT_EQ(b.SetButtonClick(5, record("tak")), b.PTak);
    EXPECT_EQ(b.SetButtonClick(6, record("nie")), b.PNie);
    EXPECT_EQ(b.SetButtonClick(7, record("gotowe")), b.PGotowe);
    EXPECT_EQ(b.SetButtonClick(4, record("dalej")), nullptr);
}

TEST_F(BuiltBarTest, ColoursFrameWidthAndCursors) {
    ControlPanel& b = MakeBar(1024, 96);
    b.BuildBar(13, true, true, 40, true, true);
    // A button of a name outside the colour table takes the colour passed.
    auto* extra = new ControlButton(&b);
    // Having the bar as parent puts the button into Controls(), which the colour, frame and cursor
    // checks below walk through.
    extra->SetParent(&b);
    extra->SetName("PInny");
    b.SetCaptionColors(clFuchsia);
    const struct {
        ControlButton* button;
        TColor colour;
    } cases[] = {{b.PDobrze, clGreen}, {b.PZle, clRed}, {b.PMinalCzas, clBlue}, {b.PNext, clBlue}, {extra, clFuchsia}};
    // A button has two fonts, its own and its canvas's, and both must carry the colour; the fitted
    // size, by contrast, lives in the canvas font alone.
    for (const auto& k : cases) {
        EXPECT_EQ(k.button->Font().Color(), k.colour) << k.button->Name();
        EXPECT_EQ(k.button->Canvas()->Font.Color(), k.colour) << k.button->Name();
    }
    b.SetButtonColor(clWhite);
    b.SetButtonFrameWidth(5);
    // The cursor reaches the bar and each direct child, so the pictures and the info area are
    // covered along with the buttons.
    b.SetCursors(crNone);
    EXPECT_EQ(b.Cursor(), crNone);
    for (int i = 0; i < b.ControlCount(); ++i) {
        EXPECT_EQ(b.Controls(i)->Cursor(), crNone);
        if (auto* btn = dynamic_cast<ControlButton*>(b.Controls(i))) {
            EXPECT_EQ(btn->Color(), clWhite);
            EXPECT_EQ(btn->FrameWidth(), 5);
        }
    }
}

TEST_F(BuiltBarTest, ButtonsDrawTheirFrameOverTheUnfilledBorderStrip) {
    ControlPanel& b = MakeBar(1024, 96);
    b.SetInfoMode(0);
    b.BuildBar(2, false, false, 30, true, true);
    b.SetButtonColor(clWhite);
    const TPoint at = b.PDalej->OriginInForm();
    const int w = b.PDalej->Width(), h = b.PDalej->Height();
    // Pixels are 0xAARRGGBB: black is the frame, white the face set by SetButtonColor, and
    // barColour what shows through the strip.
    constexpr std::uint32_t black = 0xFF000000, white = 0xFFFFFFFF, barColour = 0xFF85AAD3;

    // Across the left, right, top and bottom edges, from the outside in: which pixels are frame,
    // which the unfilled strip (the bar shows through), which face.
    auto edges = [&](const TBitmap& shot, int offset) {
        const int midY = at.Y + h / 2, midX = at.X + w / 2 + 30;  // clear of the caption
        return std::array<std::uint32_t, 4>{shot.Pixel(at.X + offset, midY), shot.Pixel(at.X + w - 1 - offset, midY),
                                            shot.Pixel(midX, at.Y + offset), shot.Pixel(midX, at.Y + h - 1 - offset)};
    };
    // The face begins at pixel 3 in both cases. A frame of 1 covers pixel 0 and leaves 1 and 2
    // unfilled; a frame of 3 covers the whole strip.
    const struct {
        int frame;
        std::uint32_t outside[4];  // pixels 0..3 from the edge
    } cases[] = {
        {1, {black, barColour, barColour, white}},
        {3, {black, black, black, white}},
    };
    for (const auto& k : cases) {
        // Changing the width needs no rebuild, only a new rendering of the form.
        b.SetButtonFrameWidth(k.frame);
        const TBitmap shot = RenderForm(*form);
        for (int offset = 0; offset < 4; ++offset)
            for (std::uint32_t px : edges(shot, offset))
                EXPECT_EQ(px, k.outside[offset]) << "frame " << k.frame << " offset " << offset;
    }
}

TEST_F(BuiltBarTest, WidthBoundZeroLeavesEveryCaptionAtSizeOne) {
    ControlPanel& b = WindowBar();
    // The buttons arrive with sizes already fitted by BuildBar, so fitting must start again from
    // 1. With width 0 nothing fits, however generous the height of 1000, and the null button is
    // skipped.
    b.FitButtonCaptions(b.PTak, nullptr, b.PGotowe, b.PNie, 0, 1000);
    for (ControlButton* btn : {b.PTak, b.PNie, b.PGotowe}) EXPECT_EQ(btn->Canvas()->Font.Size(), 1);
    b.FitButtonCaptions(nullptr, nullptr, nullptr, nullptr, 100, 100);  // nothing to fit: returns
}

TEST_F(BuiltBarTest, InfoModesAndValues) {
    ControlPanel& b = MakeBar(1024, 96);
    // A new bar answers -1 with mode 1, in which the info area shows the large level number and
    // keeps the caption rows hidden.
    EXPECT_EQ(b.SetInfoMode(-1), 1);
    EXPECT_TRUE(b.infoShown);
    b.BuildBar(10, false, true, 40, true, true);
    ASSERT_NE(b.LabelLevelNumber, nullptr);
    EXPECT_TRUE(b.LabelLevelNumber->Visible());
    EXPECT_FALSE(b.LabelNazwa->Visible());
    EXPECT_FALSE(b.LabelFailed->Visible());

    EXPECT_EQ(b.SetInfoMode(2), 2);
    b.BuildBar(10, false, true, 40, true, true);
    EXPECT_FALSE(b.LabelLevelNumber->Visible());
    TLabel* const values[] = {b.LabelModuleName, b.LabelTimeExpired, b.LabelTimeLeft, b.LabelLevel,
                              b.LabelCorrect, b.LabelFailed, b.LabelLevelNumber};
    // The multiples 11 to 77 differ for each row, so a value written to the wrong label would be
    // noticed.
    for (int row = 1; row <= 7; ++row) {
        b.SetInfoValue(row, AnsiString(std::to_string(row * 11)));
        EXPECT_EQ(values[row - 1]->Caption(), AnsiString(std::to_string(row * 11)));
    }
    const struct {
        TLabel* caption;
        AnsiString text;
        TLabel* value;
        int left;
        TColor colour;
    } rows[] = {
        {b.LabelNazwa, "Moduł:"_a, b.LabelModuleName, 60, clBlue},
        {b.LabelCzasMiniony, "Czas pracy:", b.LabelTimeExpired, 100, clBlue},
        {b.LabelCzasPozostaly, "Czas do końca:"_a, b.LabelTimeLeft, 100, clBlue},
        {b.LabelPoziomTrudn, "Poziom trudności:"_a, b.LabelLevel, 136, clBlue},
        {b.LabelPoprawne, "Odp. poprawne:", b.LabelCorrect, 136, clGreen},
        {b.LabelBledne, "Odp. błędne:"_a, b.LabelFailed, 136, clRed},
    };
    // A value label starts at its row's fixed left and ends 2 pixels before the panel's right
    // edge: in a panel 170 wide, left 60 gives a width of 108.
    for (const auto& r : rows) {
        EXPECT_TRUE(r.caption->Visible());
        EXPECT_EQ(r.caption->Caption(), r.text);
        EXPECT_EQ(r.caption->Left(), 8);
        EXPECT_EQ(r.value->Left(), r.left);
        EXPECT_EQ(r.value->Top(), r.caption->Top());
        EXPECT_EQ(r.value->Width(), b.PanelInfo->Width() - r.left - 2);
        EXPECT_EQ(r.value->Font().Color(), r.colour);
    }
    // Left 4 and a width 8 less than the panel's leave equal margins of 4, so the centred number
    // sits in the middle of the panel.
    EXPECT_EQ(b.LabelLevelNumber->Alignment(), taCenter);
    EXPECT_EQ(BoundsOf(b.LabelLevelNumber).Left, 4);
    EXPECT_EQ(b.LabelLevelNumber->Width(), b.PanelInfo->Width() - 8);
    EXPECT_EQ(b.LabelLevelNumber->Font().Size(), 4 * b.LabelNazwa->Font().Size());

    EXPECT_EQ(b.SetInfoMode(0), 0);
    EXPECT_FALSE(b.infoShown);
    b.BuildBar(10, false, true, 40, true, true);
    EXPECT_EQ(b.PanelInfo, nullptr);
    EXPECT_EQ(b.LabelLevelNumber, nullptr);
    b.SetInfoValue(7, "3");  // changes nothing, fails nothing
}

TEST_F(BuiltBarTest, InfoRowsFollowTheWindowHeight) {
    // Bar height 96: PanelInfo 80 high, h / 7 = 11, h / 6 = 13; client height C = 96.
    const struct {
        int windowHeight;
        bool bold;
        int tops[6];
    } cases[] = {
        {600, false, {1, 13, 25, 37, 49, 61}},      // C / 64 + (h / 7 + 1)(row - 1)
        {768, false, {3, 15, 27, 39, 51, 63}},      // C / 32 + ...
        {1080, true, {6, 17, 28, 40, 51, 63}},      // C / 16 + ((row - 1) h) / 7
    };
    // With C 96 and h 80, height 600 gives 96 / 64 = 1 and steps of 12. At 1080 the start is 6 and
    // the product is divided last, so row 4 is 6 + 240 / 7 = 40, where steps of a truncated 11
    // would give 39.
    for (const auto& k : cases) {
        // The height must be set before MakeBar, which keeps the form's height and places the bar
        // at its bottom edge.
        form->SetBounds(0, 0, 1024, k.windowHeight);
        ControlPanel& b = MakeBar(1024, 96);
        b.SetInfoMode(2);
        b.BuildBar(10, false, false, 30, true, true);
        TLabel* const captions[] = {b.LabelNazwa, b.LabelCzasMiniony, b.LabelCzasPozostaly,
                                    b.LabelPoziomTrudn, b.LabelPoprawne, b.LabelBledne};
        for (int row = 0; row < 6; ++row) {
            EXPECT_EQ(captions[row]->Top(), k.tops[row]) << k.windowHeight << " row " << row + 1;
            EXPECT_EQ(captions[row]->Font().Style() == fsBold, k.bold);
            // The size check: the probe text's height stays within h / 6.
            TFont probe = captions[row]->Font();
            // The limit holds for the regular style, so bold is taken off the copy before
            // measuring; the label's own font is unchanged.
            probe.SetStyle(0);
            EXPECT_LE(fonts::Measure(probe, "Tremorak - panel kontrolny").Y, 80 / 6);
        }
        EXPECT_EQ(b.PanelInfo->FindComponent("LabelTestCzcionki"), nullptr);
    }
}

TEST_F(BuiltBarTest, AMissingArchiveLeavesThePicturesEmptyAndTheBarWorks) {
    // The path names a file that was never written to the test's folder, so opening fails and
    // status is not 0, yet the bar is still constructed.
    ControlPanel& b = MakeBar(1024, 96, (dir / "none.dat").string());
    EXPECT_NE(b.archive.status, 0);
    b.BuildBar(13, true, true, 40, true, true);
    ASSERT_NE(b.clock, nullptr);
    ASSERT_NE(b.loudspeaker, nullptr);
    EXPECT_TRUE(b.loudspeaker->Picture().Bitmap().Empty());
    for (TImage* t : b.clock->tiles) EXPECT_TRUE(t->Picture().Bitmap().Empty());
    b.SetClock(0.25f);
    // The clock divides its turn into 60 steps, so 0.25 gives 15. The step is kept even though no
    // tile has a picture to show for it.
    EXPECT_EQ(b.clock->step, 15);
    b.ShowCaption(0);
    b.HideCaption(true);
    EXPECT_TRUE(b.PNext->Visible());
    // Rendering has to cope with the empty bitmaps as well.
    const TBitmap shot = RenderForm(*form);
    EXPECT_EQ(shot.Width(), 1024);
}

}  // namespace
