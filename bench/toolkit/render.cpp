// Drawing a full-screen form: 1920 x 1080 with 41 controls of the kinds an exercise window
// and its control bar hold (panels with bevels, shapes, labels with large text, buttons drawn
// by their owner, an edit, check boxes, a stretched picture).
#include <benchmark/benchmark.h>

#include "Toolkit.h"

namespace {

// Draws its whole face itself and never calls the inherited Paint, so a change to the base
// button's look does not show here.
class BarButton : public TSpeedButton {
public:
    using TSpeedButton::TSpeedButton;
    void Paint() override {
        TCanvas* c = Canvas();
        c->Brush.Color = clWhite;
        // Stops 3 pixels short of each edge, leaving that margin to the 3-pixel frame drawn last.
        c->FillRect(Rect(3, 3, Width() - 3, Height() - 3));
        const TPoint size = c->TextExtent(Caption());
        // The clear brush stays set for the rest of the method: the caption gets no box behind it,
        // and Rectangle draws only an outline instead of painting over the text.
        c->Brush.Style = bsClear;
        // Half of the space left over goes on each side: a caption 200 wide on a button 274 wide
        // starts at 37. A caption wider than the button gets a negative start and is cut on both
        // sides alike.
        c->TextOut((Width() - size.X) / 2, (Height() - size.Y) / 2, Caption());
        c->Pen.Color = clBlack;
        c->Pen.Width = 3;
        c->Rectangle(Rect(1, 1, Width() - 1, Height() - 1));
    }
};

// The parent is also the owner and frees the control, so callers use the returned pointer for
// further setup and must not delete it.
template <class T>
T* Place(TWinControl* parent, int l, int t, int w, int h) {
    auto* c = new T(parent);
    c->SetParent(parent);
    c->SetBounds(l, t, w, h);
    return c;
}

void BuildWindow(TForm& form) {
    form.SetBorderStyle(bsNone);
    form.SetBounds(0, 0, 1920, 1080);
    form.SetColor(10801789);
    form.Font().SetName("Arial");
    // Has to stay the first control placed on the form, because BM_RenderFullScreenForm reaches it
    // as Controls(0). Its 945 rows and the bar's 135 fill the 1080.
    auto* centre = Place<TPanel>(&form, 0, 0, 1920, 945);
    centre->SetBevelOuter(bvNone);
    centre->SetColor(10801789);
    const char* items[] = {"pomidor", "ogórek", "marchew", "jabłko"};
    for (int i = 0; i < 4; ++i) {
        // Odd items go to the right column, items 2 and 3 to the lower row: item 2 lands at (192,
        // 675), item 3 at (1008, 675).
        const int l = i % 2 ? 1008 : 192, t = i / 2 ? 675 : 236;
        // Reaches 8 pixels beyond the panel on each side (720 + 16 by 142 + 16), so the 8-pixel
        // pen shows as a border around it.
        auto* frame = Place<TShape>(centre, l - 8, t - 8, 736, 158);
        frame->Pen().Width = 8;
        frame->Pen().Color = i == 0 ? 65535 : 3126105;
        auto* panel = Place<TPanel>(centre, l, t, 720, 142);
        panel->SetBevelOuter(bvNone);
        auto* shape = Place<TShape>(panel, 0, 0, 720, 142);
        shape->Brush().Color = 15859198;
        shape->Pen().Color = clGreen;
        shape->Pen().Width = 2;
        auto* label = Place<TLabel>(panel, 0, 0, 720, 142);
        label->SetAlign(alClient);
        // The label fills the panel and lies over the shape, which would be hidden if the label
        // painted a background.
        label->SetTransparent(true);
        label->SetAlignment(taCenter);
        label->SetLayout(tlCenter);
        label->Font().SetSize(48);
        label->SetCaption(AnsiString::FromUtf8(items[i]));
    }
    auto* bar = Place<TPanel>(&form, 0, 945, 1920, 135);
    bar->SetColor(13871749);
    bar->SetBevelInner(bvRaised);
    bar->SetBevelOuter(bvSpace);
    auto* info = Place<TPanel>(bar, 8, 8, 240, 119);
    info->SetColor(13740163);
    info->SetBevelInner(bvLowered);
    info->SetBevelOuter(bvNone);
    for (int row = 0; row < 6; ++row) {
        // Placed without a size because the label fits itself to its caption; the value beside it
        // has that turned off and keeps its 100 x 16.
        auto* caption = Place<TLabel>(info, 8, 4 + row * 18, 0, 0);
        caption->Font().SetSize(8);
        caption->SetCaption("Czas pracy:");
        auto* value = Place<TLabel>(info, 136, 4 + row * 18, 100, 16);
        value->SetAutoSize(false);
        value->Font().SetColor(clBlue);
        value->SetCaption("00:12:34");
    }
    const char* captions[] = {"GOTOWE", "TAK", "NIE"};
    for (int i = 0; i < 3; ++i) {
        // The first button is the tall one; the other two share a column, at rows 8 to 64 and 67
        // to 123.
        auto* b = Place<BarButton>(bar, i == 0 ? 891 : 1085, i == 2 ? 67 : 8, i == 0 ? 274 : 240, i == 0 ? 120 : 56);
        b->SetCaption(captions[i]);
        // The font is set on the canvas because BarButton::Paint measures and writes the caption
        // with the canvas font.
        b->Canvas()->Font.SetName("Arial");
        b->Canvas()->Font.SetSize(i == 0 ? 28 : 22);
        b->Canvas()->Font.SetStyle(fsBold);
    }
    auto* picture = Place<TImage>(bar, 1780, 8, 120, 120);
    // A 64 x 64 bitmap in a 120 x 120 control, so every frame includes scaling a picture.
    picture->Picture().NewBitmap() = TBitmap(64, 64, 0xFF3060C0);
    picture->SetStretch(true);
    auto* edit = Place<TEdit>(&form, 10, 10, 60, 21);
    edit->SetText("30");
    auto* ud = Place<TUpDown>(&form, 70, 10, 17, 24);
    ud->SetAssociate(edit);
    for (int i = 0; i < 2; ++i) {
        auto* box = Place<TCheckBox>(&form, 100, 10 + i * 20, 150, 17);
        box->SetCaption("klawiatura");
        box->SetChecked(i == 0);
    }
    auto* line1 = Place<TLabel>(&form, 0, 300, 1920, 90);
    // With a fixed width of 1920 the centred text is centred on the form, not in a box shrunk to
    // the text.
    line1->SetAutoSize(false);
    line1->SetTransparent(true);
    line1->SetAlignment(taCenter);
    line1->Font().SetSize(45);
    line1->SetCaption(AnsiString::FromUtf8("Proszę wykluczyć to,"));
    auto* line2 = Place<TLabel>(&form, 0, 390, 1920, 90);
    line2->SetAutoSize(false);
    line2->SetTransparent(true);
    line2->SetAlignment(taCenter);
    line2->Font().SetSize(45);
    line2->SetCaption(AnsiString::FromUtf8("co nie pasuje do pozostałych elementów."));
    centre->Hide();  // as between tasks; shown again below for the other case
}

void BM_RenderFullScreenForm(benchmark::State& state) {
    TForm form(nullptr);
    BuildWindow(form);
    // Hiding the centre panel also hides the 16 controls inside it, so argument 0 times the form
    // without the four items and argument 1 with them.
    if (state.range(0)) form.Controls(0)->Show();
    TBitmap target;
    RenderForm(form, target);  // fonts opened and cached once, as after the first frame
    for (auto _ : state) {
        RenderForm(form, target);
        benchmark::DoNotOptimize(target.Pixels().data());
    }
}
BENCHMARK(BM_RenderFullScreenForm)->Arg(0)->Arg(1)->ArgName("taskShown")->Unit(benchmark::kMillisecond);

// The floor for any full-screen frame: one fill of every pixel of a 1920 x 1080 bitmap.
void BM_FillFullScreen(benchmark::State& state) {
    TBitmap target(1920, 1080, 0xFF000000);
    TCanvas canvas(target);
    // Set once outside the loop, so that only the fill is timed.
    canvas.Brush.Color = 10801789;
    for (auto _ : state) {
        canvas.FillRect(Rect(0, 0, 1920, 1080));
        benchmark::DoNotOptimize(target.Pixels().data());
    }
}
BENCHMARK(BM_FillFullScreen)->Unit(benchmark::kMillisecond);

}  // namespace
