// Drawing: a few pixels of rendered forms where each control must leave its mark.
#include <cstdio>
#include <string>

#include "ControlsFixture.h"

namespace {

std::uint32_t Argb(TColor c) { return ColorToArgb(c); }

// Counts pixels of `bitmap` inside r that are noticeably darker than white.
int DarkPixels(const TBitmap& bitmap, const TRect& r) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x) {
            std::uint32_t p = bitmap.Pixel(x, y);
            if (((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128) ++n;
        }
    return n;
}

// Draws a cross of one colour over its whole canvas, to show where its canvas lies.
class CrossButton : public TSpeedButton {
public:
    using TSpeedButton::TSpeedButton;
    void Paint() override {
        TCanvas* c = Canvas();
        c->Brush.Color = clFuchsia;
        c->FillRect(Rect(0, 0, Width(), Height()));
        fontSizeSeen = c->Font.Size();
        c->Font.SetSize(c->Font.Size() + 1);  // kept for the next painting
    }
    int fontSizeSeen = 0;
};

}  // namespace

using RenderTest = ToolkitTest;

TEST_F(RenderTest, ShapePenOnTheBorderBrushInside) {
    TForm* form = ShownForm(200, 150);
    form->SetColor(clWhite);
    auto* shape = Make<TShape>(form, 20, 30, 100, 60);
    shape->Pen().Color = clGreen;
    shape->Pen().Width = 8;
    shape->Brush().Color = 0xF1FDFE;
    TBitmap b = RenderForm(*form);
    ASSERT_EQ(b.Width(), 200);
    ASSERT_EQ(b.Height(), 150);
    EXPECT_EQ(b.Pixel(20, 30), Argb(clGreen));    // top-left corner
    EXPECT_EQ(b.Pixel(27, 60), Argb(clGreen));    // 8 pixels of pen on the left
    EXPECT_EQ(b.Pixel(28, 60), Argb(0xF1FDFE));   // then the brush
    EXPECT_EQ(b.Pixel(119, 89), Argb(clGreen));   // bottom-right corner, inside the bounds
    EXPECT_EQ(b.Pixel(120, 89), Argb(clWhite));   // nothing outside
    EXPECT_EQ(b.Pixel(19, 30), Argb(clWhite));
}

TEST_F(RenderTest, PanelColourAndClassicBevels) {
    TForm* form = ShownForm(300, 200);
    form->SetColor(clWhite);
    auto* raised = Make<TPanel>(form, 10, 10, 100, 50);
    raised->SetColor(0xD9A98C);
    raised->SetBevelOuter(bvRaised);
    raised->SetBevelWidth(2);
    auto* lowered = Make<TPanel>(form, 150, 10, 100, 50);
    lowered->SetBevelOuter(bvLowered);
    auto* flat = Make<TPanel>(form, 10, 100, 100, 50);
    flat->SetBevelOuter(bvNone);
    flat->SetColor(clRed);
    TBitmap b = RenderForm(*form);
    const std::uint32_t light = Argb(clBtnHighlight), dark = Argb(clBtnShadow);
    // Raised: light top and left, dark bottom and right, two pixels each; colour inside.
    EXPECT_EQ(b.Pixel(50, 10), light);
    EXPECT_EQ(b.Pixel(50, 11), light);
    EXPECT_EQ(b.Pixel(10, 30), light);
    EXPECT_EQ(b.Pixel(50, 59), dark);
    EXPECT_EQ(b.Pixel(109, 30), dark);
    EXPECT_EQ(b.Pixel(50, 35), Argb(0xD9A98C));
    // Lowered: the reverse.
    EXPECT_EQ(b.Pixel(200, 10), dark);
    EXPECT_EQ(b.Pixel(200, 59), light);
    // No bevel: the colour reaches the edge.
    EXPECT_EQ(b.Pixel(10, 100), Argb(clRed));
    EXPECT_EQ(b.Pixel(109, 149), Argb(clRed));
}

TEST_F(RenderTest, ShapesLieBeneathPanelsAndChildrenAreClippedToTheirParent) {
    TForm* form = ShownForm(300, 200);
    form->SetColor(clWhite);
    auto* panel = Make<TPanel>(form, 50, 50, 100, 50);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clYellow);
    // A frame 8 pixels larger on every side, created after the panel: it shows as a border.
    auto* frame = Make<TShape>(form, 42, 42, 116, 66);
    frame->Pen().Width = 8;
    frame->Pen().Color = clRed;
    // A child sticking out of the panel is cut at the panel's edge.
    auto* child = Make<TShape>(panel, 80, 10, 100, 20);
    child->Brush().Color = clBlue;
    child->Pen().Color = clBlue;
    TBitmap b = RenderForm(*form);
    EXPECT_EQ(b.Pixel(45, 70), Argb(clRed));
    EXPECT_EQ(b.Pixel(60, 70), Argb(clYellow));
    EXPECT_EQ(b.Pixel(140, 65), Argb(clBlue));
    EXPECT_EQ(b.Pixel(152, 65), Argb(clRed));   // past the panel: the frame, not the child
    EXPECT_EQ(b.Pixel(170, 65), Argb(clWhite));
    // Hidden controls are not drawn.
    panel->Hide();
    b = RenderForm(*form);
    EXPECT_EQ(b.Pixel(60, 70), Argb(clWhite));
}

TEST_F(RenderTest, LabelTextCentredAndTransparentOrFilled) {
    TForm* form = ShownForm(300, 100);
    form->SetColor(clWhite);
    auto* label = Make<TLabel>(form, 0, 0, 300, 100);
    label->SetAutoSize(false);
    label->SetBounds(0, 0, 300, 100);
    label->SetAlignment(taCenter);
    label->SetLayout(tlCenter);
    label->Font().SetName("Arial");
    label->Font().SetSize(20);
    label->Font().SetColor(clBlack);
    label->SetCaption("Zażółć"_a);
    label->SetTransparent(true);
    TBitmap b = RenderForm(*form);
    const TPoint extent = fonts::Measure(label->Font(), label->Caption());
    const TRect text = Bounds((300 - extent.X) / 2, (100 - extent.Y) / 2, extent.X, extent.Y);
    EXPECT_GT(DarkPixels(b, text), 20);
    EXPECT_EQ(DarkPixels(b, Rect(0, 0, 300, text.Top)), 0);
    EXPECT_EQ(DarkPixels(b, Rect(0, 0, text.Left, 100)), 0);

    label->SetTransparent(false);
    label->SetColor(clSkyBlue);
    b = RenderForm(*form);
    EXPECT_EQ(b.Pixel(2, 2), Argb(clSkyBlue));
}

TEST_F(RenderTest, OwnerDrawnSpeedButtonPaintsOnItsOwnCanvasAtItsPlace) {
    TForm* form = ShownForm(200, 100);
    form->SetColor(clWhite);
    auto* panel = Make<TPanel>(form, 20, 10, 150, 80);
    panel->SetBevelOuter(bvNone);
    auto* button = new CrossButton(panel);
    button->SetParent(panel);
    button->SetBounds(10, 10, 40, 30);
    // Code sizes the canvas font outside painting; painting sees it and may change it.
    button->Canvas()->Font.SetSize(17);
    EXPECT_GT(button->Canvas()->TextExtent("GOTOWE").X, 0);
    TBitmap b = RenderForm(*form);
    EXPECT_EQ(b.Pixel(30, 20), Argb(clFuchsia));
    EXPECT_EQ(b.Pixel(69, 49), Argb(clFuchsia));
    EXPECT_NE(b.Pixel(70, 49), Argb(clFuchsia));
    EXPECT_NE(b.Pixel(29, 20), Argb(clFuchsia));
    EXPECT_EQ(button->fontSizeSeen, 17);
    EXPECT_EQ(button->Canvas()->Font.Size(), 18);
    EXPECT_EQ(button->Font().Size(), 8);  // the control's own font is another one
}

TEST_F(RenderTest, EveryControlKindDrawsAndTheFormGoesToAPng) {
    TForm* form = ShownForm(400, 300);
    auto* edit = Make<TEdit>(form, 10, 10, 100, 21);
    edit->SetText("123");
    auto* ud = Make<TUpDown>(form, 110, 10, 17, 24);
    ud->SetAssociate(edit);
    auto* combo = Make<TComboBox>(form, 10, 40, 100, 24);
    combo->SetStyle(csDropDownList);
    combo->Items().Add("poziom");
    combo->SetItemIndex(0);
    auto* check = Make<TCheckBox>(form, 10, 70, 100, 17);
    check->SetCaption("klawiatura");
    check->SetChecked(true);
    auto* group = Make<TGroupBox>(form, 150, 10, 200, 100);
    group->SetCaption("Tempo");
    auto* radio = Make<TRadioButton>(group, 10, 20, 150, 17);
    radio->SetCaption("normalne");
    radio->SetChecked(true);
    auto* button = Make<TButton>(form, 10, 100, 80, 30);
    button->SetCaption("&Zastosuj");
    button->SetDefault(true);
    auto* image = Make<TImage>(form, 150, 150, 64, 64);
    image->Picture().NewBitmap() = TBitmap(8, 8, 0xFF00FF00);
    image->SetStretch(true);
    auto* speed = Make<TSpeedButton>(form, 250, 150, 80, 30);
    speed->SetCaption("DALEJ");
    combo->SetDroppedDown(true);  // the open list lies over what is below it

    TBitmap b = RenderForm(*form);
    EXPECT_EQ(b.Pixel(182, 182), 0xFF00FF00u);         // the stretched picture
    EXPECT_EQ(b.Pixel(12, 20), Argb(clWindow));        // inside the edit's field
    EXPECT_GT(DarkPixels(b, Rect(12, 12, 60, 29)), 5); // its text
    const TRect drop = combo->DropDownRect();
    EXPECT_EQ(b.Pixel(drop.Left, drop.Bottom - 1), Argb(clWindowFrame));

    const std::string path = ::testing::TempDir() + "controls_render.png";
    ASSERT_TRUE(backend.RenderFormToPng(*form, AnsiString(path)));
    TBitmap back;
    back.LoadFromFile(AnsiString(path));
    EXPECT_EQ(back.Width(), 400);
    EXPECT_EQ(back.Pixel(182, 182), 0xFF00FF00u);
    std::remove(path.c_str());
}

TEST_F(RenderTest, AFormsBorderWidthKeepsEveryChildOffItsEdges) {
    TForm* form = ShownForm(10, 10);
    form->SetColor(clWhite);
    form->SetBorderWidth(8);
    auto* panel = Make<TPanel>(form, 0, 0, 100, 50);
    panel->SetBevelOuter(bvNone);
    panel->SetColor(clRed);
    form->SetAutoSize(true);

    EXPECT_EQ(form->ClientWidth(), 116);  // the child plus the border on both sides
    EXPECT_EQ(panel->OriginInForm().X, 8);
    EXPECT_EQ(panel->OriginInForm().Y, 8);
    EXPECT_EQ(form->ControlAtPos(9, 9), panel);
    EXPECT_EQ(form->ControlAtPos(4, 4), nullptr);
    TBitmap b = RenderForm(*form);
    EXPECT_EQ(b.Pixel(4, 4), Argb(clWhite));
    EXPECT_EQ(b.Pixel(8, 8), Argb(clRed));
    EXPECT_EQ(b.Pixel(107, 57), Argb(clRed));
    EXPECT_EQ(b.Pixel(108, 30), Argb(clWhite));

    // An aligned child fills what the border leaves, in the same coordinates.
    TForm* other = ShownForm(200, 100);
    other->SetBorderWidth(8);
    auto* filler = Make<TPanel>(other, 0, 0, 10, 10);
    filler->SetAlign(alBottom);
    EXPECT_EQ(filler->Left(), 0);
    EXPECT_EQ(filler->Width(), other->ClientWidth() - 16);
    EXPECT_EQ(filler->Top() + filler->Height(), other->ClientHeight() - 16);
    EXPECT_EQ(filler->OriginInForm().Y, other->ClientHeight() - 8 - 10);
}
