// The toolkit as the exercise window, its control bar and its dialogs drive it: fitting
// loops over label and canvas fonts, a full-screen form with no focusable control taking
// every key, clicks on labels and shapes, a modal window closed from its own OnShow or from
// a timer, and a dialog opened modally from a key handler of a modal window.
#include <string>
#include <vector>

#include "ControlsFixture.h"

namespace {

// Adds nothing to ToolkitTest except a suite name of its own; app, backend and clock used below
// are inherited from it.
class ExerciseTest : public ToolkitTest {};

// What the window does for each answer: the label leaves its panel's area, measures itself
// from size 1 up until it is at least as wide as the panel less 80 or reaches 48, then
// fills the panel again.
int FitItemLabel(TLabel* label, TPanel* panel, const AnsiString& text) {
    label->SetCaption(text);
    label->Hide();
    // The alignment has to go before the measuring. While the label fills its panel its width is
    // the panel's, 398 in the test below, so the loop condition 398 < 318 would fail at once and
    // the size would stay 1.
    label->SetAlign(alNone);
    label->SetAutoSize(true);
    // The loop only ever grows the font, so each call starts again from 1. Without this a label
    // that reached 48 for one answer would keep 48 for a longer one.
    label->Font().SetSize(1);
    while (label->Width() < panel->Width() - 80 && label->Font().Size() < 48) label->Font().SetSize(label->Font().Size() + 1);
    // Read before the label is aligned again, so the result is the size at which the loop stopped:
    // either the first one wide enough or the cap of 48.
    const int reached = label->Font().Size();
    label->SetAlign(alClient);
    label->Show();
    return reached;
}

TEST_F(ExerciseTest, ItemLabelsReMeasureAtEverySizeAndFillTheirPanelAgain) {
    TForm* form = ShownForm(1024, 768);
    form->Font().SetName("Arial");
    // The panel is 398 wide, so the loop in FitItemLabel aims at 398 - 80 = 318 pixels.
    auto* panel = Make<TPanel>(form, 76, 168, 398, 76);
    panel->SetBevelOuter(bvNone);
    auto* label = new TLabel(form);
    label->SetParent(panel);
    label->SetAlign(alClient);
    label->SetTransparent(true);
    label->SetAlignment(taCenter);
    label->SetLayout(tlCenter);
    EXPECT_EQ(label->BoundsRect(), Rect(0, 0, 398, 76));

    struct Case {
        const char* text;
        // Tells which of the two loop conditions is expected to stop the fitting: the cap of 48,
        // or the width of 318.
        bool reaches48;
    };
    // All cases share one label, so each starts from the font size and alignment the previous one
    // left. The empty text never gets wide enough, and only the cap ends its loop.
    for (const Case& c : {Case{"a", true}, Case{"", true}, Case{"samochód osobowy", false}}) {
        const int size = FitItemLabel(label, panel, AnsiString::FromUtf8(c.text));
        if (c.reaches48) {
            EXPECT_EQ(size, 48) << c.text;
        } else {
            // The first size at which the text is at least 318 pixels wide.
            TFont f = label->Font();
            // Measuring at the size found and at one below it brackets the result: the first must
            // reach 318 and the second must miss it, so a loop that stopped one step early or late
            // fails.
            f.SetSize(size);
            EXPECT_GE(fonts::Measure(f, label->Caption()).X, 318) << c.text;
            f.SetSize(size - 1);
            EXPECT_LT(fonts::Measure(f, label->Caption()).X, 318) << c.text;
        }
        // Auto size is still on here, yet the client alignment decides the bounds: the label has
        // the panel's full 398 by 76 whatever its text measures.
        EXPECT_EQ(label->BoundsRect(), Rect(0, 0, 398, 76)) << c.text;
        EXPECT_TRUE(label->Visible());
    }
}

TEST_F(ExerciseTest, CaptionFittingEndsOneSizeBelowTheLimitAndSizeZeroStillMeasures) {
    TForm* form = ShownForm(1024, 96);
    auto* caption = new TLabel(form);
    caption->SetParent(form);
    caption->Font().SetName("Arial");
    caption->Font().SetStyle(fsBold);
    caption->Hide();
    caption->Font().SetSize(1);
    // Auto size makes Width and Height follow the font, which the loop below relies on: with fixed
    // bounds its condition would not change from one step to the next.
    caption->SetAutoSize(true);
    caption->SetCaption(AnsiString::FromUtf8("PROSZĘ POPRAWIĆ"));
    const int w = 595, h = 55;
    while (caption->Width() < w && caption->Height() < h) caption->Font().SetSize(caption->Font().Size() + 1);
    // The loop ends at the first size where either the width reaches 595 or the height reaches 55.
    // One step back is therefore the last size at which both were still below their limits.
    caption->Font().SetSize(caption->Font().Size() - 1);
    EXPECT_GT(caption->Font().Size(), 10);
    EXPECT_LT(caption->Width(), w);
    EXPECT_LT(caption->Height(), h);

    // A limit that size 1 already reaches leaves the caption at size 0: the default size.
    caption->Font().SetSize(0);
    // This is a copy, so setting it to 8 leaves the caption's own font at 0 and the two can be
    // compared.
    TFont eight = caption->Font();
    eight.SetSize(8);
    EXPECT_EQ(caption->Width(), fonts::Measure(eight, caption->Caption()).X);
    EXPECT_GT(caption->Height(), 0);
}

TEST_F(ExerciseTest, TabsInALabelGoToStopsOfEightAverageCharacters) {
    // The information dialog lines its values up with tabs.
    TForm* form = ShownForm(600, 200);
    auto* shortLabel = Make<TLabel>(form, 10, 10, 0, 0);
    auto* longLabel = Make<TLabel>(form, 10, 40, 0, 0);
    // Both texts before the tab are narrower than one stop, so the equals signs of the two labels
    // must land at the same x, eight average characters from the left edge.
    shortLabel->SetCaption("ab\t=");
    longLabel->SetCaption("abcd\t=");
    const TFont& font = shortLabel->Font();
    // Adding 26, half of the 52 letters, before the integer division rounds to the nearest pixel.
    // A total of 290 gives 316 / 52 = 6, where plain division would give 5.
    const int average = (fonts::Measure(font, "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ").X + 26) / 52;
    EXPECT_EQ(shortLabel->Width(), 8 * average + fonts::Measure(font, "=").X);
    EXPECT_EQ(longLabel->Width(), shortLabel->Width());
    EXPECT_EQ(shortLabel->Height(), fonts::Measure(font, "ab").Y);

    shortLabel->SetCaption("ab\t\t=");
    // The first tab moves to the stop at 8 averages and the second to the next one at 16, however
    // short the text before them is.
    EXPECT_EQ(shortLabel->Width(), 16 * average + fonts::Measure(font, "=").X);
    // Nothing is drawn for the tabs themselves.
    shortLabel->SetCaption("ab\t");
    shortLabel->SetTransparent(true);
    TBitmap shot = RenderForm(*form);
    const int abEnd = 10 + fonts::Measure(font, "ab").X;
    // The label starts at x = 10, so the gap runs from just after "ab" to 10 + 8 * average. The
    // label is transparent, so every pixel there must still have the form's colour.
    for (int x = abEnd + 1; x < 10 + 8 * average; ++x)
        for (int y = 10; y < 10 + shortLabel->Height(); ++y) ASSERT_EQ(shot.Pixel(x, y), ColorToArgb(form->Color())) << x << "," << y;
}

// A button the bar draws itself, as the bar's buttons do.
class FramedButton : public TSpeedButton {
public:
    using TSpeedButton::TSpeedButton;
    // One entry for each painting, so a test can check both how often the button was painted and
    // which font size was in force.
    std::vector<TPoint> extents;

protected:
    // Paints the face, then the caption, then the frame. The canvas font is used as it is found
    // and never set here, so a size chosen between paintings stays in effect.
    void Paint() override {
        TCanvas& c = *Canvas();
        c.Brush.Color = clWhite;
        c.Brush.Style = bsSolid;
        c.FillRect(Rect(3, 3, Width() - 3, Height() - 3));
        const TPoint e = c.TextExtent(Caption());
        extents.push_back(e);
        // The clear brush has to be set before the caption and the frame: a solid one would let
        // the rectangle at the end fill its inside and cover the caption.
        c.Brush.Style = bsClear;
        c.TextOut((Width() - e.X) / 2, (Height() - e.Y) / 2, Caption());
        c.Pen.Color = clBlack;
        c.Pen.Width = 3;
        c.Rectangle(Rect(0, 0, Width(), Height()));
    }
};

TEST_F(ExerciseTest, ButtonCaptionsGrowOnTheCanvasFontAloneAndAreDrawnWithIt) {
    TForm* form = ShownForm(1024, 96);
    auto* button = Make<FramedButton>(form, 439, 6, 146, 86);
    button->SetCaption("GOTOWE");
    button->Font().SetName("Arial");
    button->Font().SetSize(1);
    // A reference to the canvas's own font, so each SetSize in the loop below changes what
    // TextExtent measures next. The button's Font is a separate object and stays at size 1.
    TFont& canvasFont = button->Canvas()->Font;
    canvasFont.SetName("Arial");
    canvasFont.SetSize(1);
    canvasFont.SetStyle(fsBold);
    // Measured between paintings, with the dot the bar adds.
    while (button->Canvas()->TextExtent("GOTOWE.").X < 128 && button->Canvas()->TextExtent("GOTOWE.").Y < 40)
        canvasFont.SetSize(canvasFont.Size() + 1);
    const int grown = canvasFont.Size();
    EXPECT_GT(grown, 10);
    EXPECT_EQ(button->Font().Size(), 1);

    // Drops what earlier paintings recorded, so the single entry expected below comes from
    // RenderForm.
    button->extents.clear();
    TBitmap shot = RenderForm(*form);
    ASSERT_EQ(button->extents.size(), 1u);
    TFont expected = canvasFont;
    EXPECT_EQ(button->extents[0], fonts::Measure(expected, "GOTOWE"));
    EXPECT_EQ(button->Canvas()->Font.Size(), grown);  // the painting left it as it was
    EXPECT_EQ(shot.Pixel(439, 50), 0xFF000000u);      // frame
    // Four pixels in from the corner lies inside the white fill, which starts at 3, and past the
    // black frame.
    EXPECT_EQ(shot.Pixel(439 + 4, 6 + 4), 0xFFFFFFFFu);  // face
}

TEST_F(ExerciseTest, AFormWithoutFocusableControlsGetsEveryKeyItself) {
    TForm* form = ShownForm(1024, 768);
    auto* bar = Make<TPanel>(form, 0, 672, 1024, 96);
    Make<TSpeedButton>(bar, 439, 6, 146, 86);
    std::vector<std::string> seen;
    form->OnKeyDown = [&](TObject*, int& key, TShiftState shift) {
        // The comparison is with exactly Ctrl, so the suffix would be missing if any other
        // modifier were reported along with it.
        seen.push_back("down " + std::to_string(key) + (shift == ssCtrl ? " ctrl" : ""));
    };
    form->OnKeyUp = [&](TObject*, int& key, TShiftState) { seen.push_back("up " + std::to_string(key)); };
    bool closed = false;
    form->OnClose = [&](TObject*, TCloseAction&) { closed = true; };

    for (int key : {VK_ESCAPE, VK_PAUSE, VK_RETURN, VK_SPACE, VK_LEFT, VK_UP, VK_RIGHT, VK_DOWN, int('G'), VK_MULTIPLY, VK_TAB})
        backend.KeyDown(form, key);
    // Only this key is sent with a modifier, which accounts for the one "ctrl" entry in the
    // expected list.
    backend.KeyDown(form, VK_ADD, ssCtrl);
    backend.KeyUp(form, VK_DIVIDE);
    backend.KeyUp(form, VK_TAB);
    EXPECT_EQ(seen, (std::vector<std::string>{"down 27", "down 19", "down 13", "down 32", "down 37", "down 38", "down 39",
                                              "down 40", "down 71", "down 106", "down 9", "down 107 ctrl", "up 111",
                                              "up 9"}));
    EXPECT_FALSE(closed);  // Escape closes nothing by itself
    EXPECT_TRUE(form->Visible());
    // The speed button on the bar did not take the focus, which is why even Tab reached the form's
    // handler instead of moving between controls.
    EXPECT_EQ(form->ActiveControl(), nullptr);
}

TEST_F(ExerciseTest, MouseDownReachesLabelsOnPanelsAndShapesUnderHiddenPanels) {
    TForm* form = ShownForm(1024, 768);
    auto* centre = Make<TPanel>(form, 0, 0, 1024, 672);
    centre->SetBevelOuter(bvNone);
    auto* under = Make<TShape>(centre, 76, 168, 398, 76);
    auto* panel = Make<TPanel>(centre, 76, 168, 398, 76);
    panel->SetBevelOuter(bvNone);
    auto* label = new TLabel(form);
    label->SetParent(panel);
    label->SetAlign(alClient);
    label->SetTransparent(true);
    std::vector<std::string> seen;
    // Builds a handler that logs its name, the button number and the position. The name is copied
    // into the inner lambda because the parameter is gone once note returns; the log is shared by
    // reference.
    auto note = [&](const char* who) {
        return [&seen, who](TObject*, TMouseButton b, TShiftState, int x, int y) {
            seen.push_back(std::string(who) + " " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
        };
    };
    label->OnMouseDown = note("label");
    under->OnMouseDown = note("shape");
    // This entry must not appear in the log: the label fills the panel and takes the presses
    // itself.
    panel->OnClick = [&](TObject*) { seen.push_back("panel click"); };

    backend.MouseDown(form, 100, 200, mbLeft);
    backend.MouseDown(form, 100, 200, mbMiddle);
    backend.MouseDown(form, 100, 200, mbRight);
    // Hiding the panel takes its label out of hit testing too, so the next click falls to the
    // shape beneath it.
    panel->Hide();
    backend.Click(form, 100, 200);
    // The positions are relative to the control hit: 100 - 76 = 24 and 200 - 168 = 32. The shape
    // has the same bounds as the panel, so its numbers agree. The button codes are 0 for left, 1
    // for right and 2 for middle.
    EXPECT_EQ(seen, (std::vector<std::string>{"label 0 24,32", "label 2 24,32", "label 1 24,32", "shape 0 24,32"}));
}

TEST_F(ExerciseTest, AModalWindowClosedFromItsOwnOnShowRunsOnCloseOnceAndReturns) {
    TForm* window = nullptr;
    app->CreateForm(window);
    window->SetBorderStyle(bsNone);
    window->SetClientWidth(528);
    window->SetClientHeight(388);
    window->SetPosition(poScreenCenter);
    int shows = 0, closes = 0, resizes = 0;
    TPanel* bar = nullptr;
    // Size changes made while the window is still hidden, such as setting the client size above,
    // are not counted.
    window->OnResize = [&](TObject*) { if (window->Visible()) ++resizes; };
    window->OnShow = [&](TObject*) {
        ++shows;
        bar = new TPanel(window);
        bar->SetParent(window);
        window->SetWindowState(wsMaximized);
        // Close runs here while ShowModal is still busy showing the window. The showing must
        // remember that it has ended and return without waiting for any input.
        if (shows == 1) window->Close();
    };
    window->OnClose = [&](TObject*, TCloseAction&) {
        ++closes;
        // Frees the panel that OnShow made, so the window has no controls left once ShowModal
        // returns.
        delete bar;
        bar = nullptr;
    };
    EXPECT_EQ(window->ShowModal(), mrCancel);
    EXPECT_EQ(shows, 1);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(resizes, 1);
    EXPECT_EQ(window->ClientWidth(), 1024);
    EXPECT_EQ(window->ControlCount(), 0);

    // Shown again: already maximised, so no resize; a timer ends it this time.
    auto* timer = new TTimer(window);
    // Kept off until OnShow enables it, so its interval is counted from the moment of showing.
    timer->SetEnabled(false);
    timer->OnTimer = [&](TObject*) { window->Close(); };
    window->OnShow = [&](TObject*) {
        ++shows;
        EXPECT_EQ(window->WindowState(), wsMaximized);
        timer->SetEnabled(true);
    };
    window->OnClose = [&](TObject*, TCloseAction&) {
        ++closes;
        timer->SetEnabled(false);
    };
    EXPECT_EQ(window->ShowModal(), mrCancel);
    // The counters run on from the first showing, so 2 here means one more OnShow, and the
    // unchanged 1 for resizes means none this time.
    EXPECT_EQ(shows, 2);
    EXPECT_EQ(closes, 2);
    EXPECT_EQ(resizes, 1);
    // The first showing took no virtual time, so the whole 1000 ms is the single interval of the
    // timer.
    EXPECT_EQ(clock.Milliseconds(), 1000);
}

TEST_F(ExerciseTest, ADialogShownModallyFromAKeyHandlerOfAModalWindow) {
    TForm* window = nullptr;
    app->CreateForm(window);
    window->SetBorderStyle(bsNone);
    auto* tick = new TTimer(window);
    int ticks = 0;
    tick->OnTimer = [&](TObject*) {
        // The tenth tick ends the outer showing. With ticks a second apart that is at 10000 ms,
        // provided none is lost while the dialog is open.
        if (++ticks == 10) window->Close();
    };
    int chosen = -1;
    bool windowEnabledMeanwhile = true;
    window->OnKeyDown = [&](TObject*, int& key, TShiftState) {
        if (key != VK_MULTIPLY) return;
        auto* dialog = new TForm(window);
        dialog->SetBorderStyle(bsDialog);
        dialog->SetPosition(poScreenCenter);
        dialog->SetBounds(0, 0, 200, 185);
        auto* box = Make<TGroupBox>(dialog, 8, 28, 176, 85);
        TRadioButton* radios[3];
        for (int i = 0; i < 3; ++i) radios[i] = Make<TRadioButton>(box, 28, 18 + 20 * i, 140, 17);
        // The second choice is preset, so the answer 3 at the end can only come from the change
        // made while the dialog is showing.
        radios[1]->SetChecked(true);
        auto* ok = Make<TButton>(dialog, 100, 120, 82, 30);
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        // Scheduled before ShowModal, which does not return until the dialog closes. The array of
        // pointers is copied into the lambda, while window and the flag are reached by reference.
        backend.After(2500, [&, radios] {
            windowEnabledMeanwhile = window->Enabled();
            radios[2]->SetChecked(true);
            // Enter presses the default button, whose modal result mrOk ends the dialog.
            backend.PressKey(nullptr, VK_RETURN);
        });
        dialog->ShowModal();
        // Zero would mean that no radio button was checked, as opposed to the initial -1, which
        // means that the handler never got this far.
        chosen = 0;
        for (int i = 0; i < 3; ++i)
            if (radios[i]->Checked()) chosen = i + 1;
        // The dialog owns the radio buttons, so they have to be read before this.
        delete dialog;
    };
    backend.At(1500, [&] { backend.KeyDown(window, VK_MULTIPLY); });
    window->ShowModal();
    EXPECT_EQ(chosen, 3);
    EXPECT_FALSE(windowEnabledMeanwhile);
    EXPECT_EQ(ticks, 10);  // the window's timer went on under the dialog
    EXPECT_EQ(clock.Milliseconds(), 10000);
}

}  // namespace
