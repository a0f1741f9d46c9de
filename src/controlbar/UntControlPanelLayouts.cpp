// The fifteen arrangements of the control bar (BuildBar).
//
// All geometry comes from the bar's width W and height H when it is built, the margin m and
// the right-hand area c = W * areaPercent / 100 (L its left edge, R its right edge, T its top,
// B its bottom). Whole-number divisions drop the remainder; fractional products are
// truncated when they become pixel values.
#include <algorithm>
#include <cmath>

#include "CClockMSz.h"
#include "UntControlPanel.h"

namespace {

// The colours a button takes while the mouse is held down on it and after release; see
// PressColouring.
constexpr TColor kPressed = clYellow;   // red 255, green 255, blue 0
constexpr TColor kReleased = clWhite;
// Matches the 3-pixel strip around a ControlButton's face; FaceWidth takes it off four times, 12
// pixels in all.
constexpr int kFaceInset = 3;

// Cuts toward zero and never rounds. The margin 0.06f is slightly below 0.06 once widened to
// double, so a bar 100 pixels high gets T = 5, not 6.
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

enum class Pictures { Row, Above, Layout3 };

// S is the side of the square pictures and stays -1 while there are none. n counts the slots
// sharing the area in a row: one for the buttons plus one for each picture.
struct Geometry {
    int W = 0, H = 0;
    double m = 0;
    int c = 0, L = 0, R = 0, T = 0, B = 0, n = 1, S = -1;
};

class Builder {
public:
    Builder(ControlPanel& bar, bool first, bool withClock) : bar_(bar), first_(first), withClock_(withClock) {}

    Geometry g;

    // Has to run before the other steps, which all read g. kR and kB say how many margins stay
    // free at the right and the bottom. With W = 1000, H = 100, areaPercent 40 and both factors 1,
    // c = 400, L = 600, R = 976, T = 5 and B = 94.
    void Start(double kR, double kB) {
        g.W = bar_.Width();
        g.H = bar_.Height();
        g.m = bar_.margin;
        g.c = (g.W * bar_.areaPercent) / 100;
        g.L = g.W - g.c;
        g.R = Trunc(g.W - kR * g.c * g.m);
        g.T = Trunc(g.H * g.m);
        g.B = Trunc(g.H - kB * g.H * g.m);
        g.n = 1 + (first_ ? 1 : 0) + (withClock_ ? 1 : 0);
        g.S = -1;
    }

    // Clock at the right end of the area, the loudspeaker to its left, both at the top; R
    // ends where the buttons' room ends.
    void RowPictures(double kG) {
        // The side is the height of the band or an equal share of the width, whichever is smaller.
        // In layout 0 with W = 1000, H = 100, 40 percent and both pictures, the share is (376 -
        // 48) / 3 = 109 and the band 97 - 5 = 92, so S = 92.
        if (g.n > 1) {
            const double q = (g.R - g.L - 2 * g.m * g.c) / static_cast<double>(g.n);
            g.S = Trunc(std::min(static_cast<double>(g.B - g.T), q));
        }
        // Taking the clock's width and a gap off R first is what puts the loudspeaker beside the
        // clock and not on top of it. Continuing the example with kG = 0.5, the clock stands at
        // 884 and R becomes 976 - 12 - 92 = 872.
        if (withClock_) {
            MakeClock(g.R - g.S, g.T);
            g.R = Trunc(g.R - kG * g.c * g.m - g.S);
        }
        // Reads the R that the clock has already moved: the loudspeaker stands at 872 - 92 = 780
        // and the buttons' room ends at 768.
        if (first_) {
            MakeLoudspeaker(g.R - g.S, g.T);
            g.R = Trunc(g.R - kG * g.c * g.m - g.S);
        }
    }

    // Both pictures above the buttons; R stays. The side is half the room (layouts 1 and 6)
    // or the layout-3 share.
    void PicturesAbove(bool layout3) {
        // Without pictures S stays -1, which the callers still add into T2, so their buttons start
        // about two margins below the top edge, less one pixel.
        if (!withClock_ && !first_) return;
        // Layout 3 gives the pictures up to two thirds of the height left after a margin, the
        // others half. With H = 100, T = 5, B = 94 and ample width that is 83 * 2 / 3 = 55 against
        // 41.
        if (layout3)
            g.S = Trunc(std::min(((g.B - g.T) - g.H * g.m) * 2.0 / 3.0, ((g.R - g.L) - g.c * g.m) * 0.5));
        else
            g.S = Trunc(0.5 * std::min((g.B - g.T) - g.H * g.m, (g.R - g.L) - g.c * g.m));
        if (withClock_) {
            MakeClock(g.R - g.S, g.T);
            bar_.clock->SetFraction(1.0f);
        }
        // Leaves the clock's slot free even when there is no clock. Layouts 1 and 6 move both
        // pictures again with CentreOver.
        if (first_) MakeLoudspeaker(Trunc(g.R - 2 * g.S - g.c * g.m), g.T);
    }

    // Creates a button and stores it in the bar's member named by `slot`, replacing the pointer
    // held there, so a slot is filled once per build. Apart from TallWithTwo's first pass, which
    // reads the initial heights, position and size are entirely up to the caller.
    ControlButton* Button(ControlButton* ControlPanel::*slot, const char* name, const AnsiString& caption) {
        auto* b = new ControlButton(&bar_);
        b->SetName(name);
        b->SetParent(&bar_);
        b->SetCaption(caption);
        b->Font().SetName("Arial");
        // The canvas font is separate from the control's font; it draws the caption and is the one
        // FitButtonCaptions enlarges, so its typeface must be set before fitting.
        b->Canvas()->Font.SetName("Arial");
        b->SetColor(clLime);
        bar_.*slot = b;
        return b;
    }

    // Used by layouts 2 and 10 to 14. After a press the button turns white and not back to the
    // lime it was built with. The handlers find the button through `sender` and capture nothing,
    // so they hold no pointer that could outlive it.
    static void PressColouring(ControlButton* b) {
        if (!b) return;
        b->OnMouseDown = [](TObject* sender, TMouseButton, TShiftState, int, int) {
            if (auto* button = dynamic_cast<ControlButton*>(sender)) button->SetColor(kPressed);
        };
        b->OnMouseUp = [](TObject* sender, TMouseButton, TShiftState, int, int) {
            if (auto* button = dynamic_cast<ControlButton*>(sender)) button->SetColor(kReleased);
        };
    }

    // The width bound for the layouts that size their buttons from the area: the narrowest
    // fitted button's width less its frames, that is the 3-pixel frame strip on both sides
    // and as much again inside it, so that a caption one size past the fit (where fitting
    // stops) still clears the frame.
    static int FaceWidth(std::initializer_list<ControlButton*> buttons) {
        // -1 means no button seen yet. Null entries are skipped, and if there are only nulls the
        // result is 0. Widths 120 and 100 give 100 - 12 = 88.
        int w = -1;
        for (ControlButton* b : buttons)
            if (b) w = w < 0 ? b->Width() : std::min(w, b->Width());
        return std::max(0, w - 4 * kFaceInset);
    }

    // Centres a picture horizontally over a button.
    static void CentreOver(TControl* picture, const TControl* button) {
        // Both halves are cut separately: a button at 600 that is 183 wide and a picture 41 wide
        // give 600 + 91 - 20 = 671. Only the horizontal position changes, and the button must
        // already have its final bounds.
        if (picture && button) picture->SetLeft(button->Left() + button->Width() / 2 - picture->Width() / 2);
    }

    // Creates the row captions; the values beside them come later through SetInfoValue. Row 7, the
    // large level number, has no caption and starts empty.
    void InfoArea() {
        if (!bar_.infoShown) return;
        bar_.CreateInfoArea();
        bar_.AddInfoRow(1, "Moduł:"_a);
        bar_.AddInfoRow(2, "Czas pracy:");
        bar_.AddInfoRow(3, "Czas do końca:"_a);
        bar_.AddInfoRow(4, "Poziom trudności:"_a);
        bar_.AddInfoRow(5, "Odp. poprawne:");
        bar_.AddInfoRow(6, "Odp. błędne:"_a);
        bar_.AddInfoRow(7, "");
        // Comes last because it sets the visibility of rows that must exist by then. This is also
        // why a mode stored by SetInfoMode shows only after another BuildBar.
        bar_.ApplyInfoMode(bar_.infoMode);
    }

private:
    void MakeClock(int left, int top) {
        auto* clock = new CClock(&bar_, &bar_.archive);
        clock->SetParent(&bar_);
        clock->SetSize(g.S);
        // SetSize decides the clock's own width and height, so only the position is changed here.
        clock->SetBounds(left, top, clock->Width(), clock->Height());
        bar_.clock = clock;
    }

    void MakeLoudspeaker(int left, int top) {
        auto* image = new TImage(&bar_);
        // Lets the bitmap fill the S by S square whatever its own size.
        image->SetStretch(true);
        image->SetParent(&bar_);
        image->SetBounds(left, top, g.S, g.S);
        bar_.archive.LoadImage("std\\_głośnik.bmp"_a, image->Picture(), false);
        bar_.loudspeaker = image;
    }

    ControlPanel& bar_;
    bool first_;
    bool withClock_;
};

using Slot = ControlButton* ControlPanel::*;

// Layouts 0 and 5: two buttons side by side on top, one wide button below.
void TwoOverOne(ControlPanel& bar, Builder& k, Slot left, const char* leftName, const AnsiString& leftCaption,
                Slot right, const char* rightName, const AnsiString& rightCaption, Slot wide, const char* wideName,
                const AnsiString& wideCaption, bool halfBand) {
    Geometry& g = k.g;
    const int a = g.R - g.L;
    // Each upper button gives up half a margin, leaving a gap of one margin between them: a = 400
    // gives w = 188 and a gap of 24.
    const int w = Trunc(0.5 * a - 0.5 * g.m * a);
    // The two forms differ when B - T is odd, because the second halves in whole numbers first.
    // With B - T = 81 and H * m = 5.4 the first gives 35.1, so 35, and the second 40 - 5.4 = 34.6,
    // so 34.
    const int h = halfBand ? Trunc(0.5 * (g.B - g.T) - g.H * g.m) : Trunc((g.B - g.T) / 2 - g.H * g.m);
    ControlButton* l = k.Button(left, leftName, leftCaption);
    ControlButton* r = k.Button(right, rightName, rightCaption);
    ControlButton* b = k.Button(wide, wideName, wideCaption);
    l->SetBounds(g.L, g.T, w, h);
    r->SetBounds(g.R - w, g.T, w, h);
    b->SetBounds(g.L, g.B - h, a, h);
    // Fitting follows SetBounds because FaceWidth reads the widths just set. All three captions
    // grow together and end at one size.
    bar.FitButtonCaptions(l, r, b, nullptr, Builder::FaceWidth({l, r, b}), h);
}

// Layouts 1 and 6: the pictures above, two buttons in a row under them, one wide button below.
void TwoOverOneBelowPictures(ControlPanel& bar, Builder& k, Slot left, const char* leftName,
                             const AnsiString& leftCaption, Slot right, const char* rightName,
                             const AnsiString& rightCaption, Slot wide, const char* wideName,
                             const AnsiString& wideCaption) {
    Geometry& g = k.g;
    const int a = g.R - g.L;
    const int w = Trunc(0.5 * a - 0.5 * g.m * a);
    // The button rows start one margin below the pictures. With H = 100, T = 5 and S = 41 this is
    // 51, leaving M = 94 - 51 = 43.
    const int T2 = Trunc(g.H * g.m + g.T + g.S);
    const int M = g.B - T2;
    // M / 2 is a whole-number division: 43 gives 21 - 2.58, so 18. The upper row then covers 51 to
    // 69 and the wide button 76 to 94.
    const int h = Trunc(M / 2 - M * g.m);
    ControlButton* l = k.Button(left, leftName, leftCaption);
    ControlButton* r = k.Button(right, rightName, rightCaption);
    ControlButton* b = k.Button(wide, wideName, wideCaption);
    l->SetBounds(g.L, T2, w, h);
    r->SetBounds(g.R - w, T2, w, h);
    b->SetBounds(g.L, g.B - h, a, h);
    bar.FitButtonCaptions(l, r, b, nullptr, Builder::FaceWidth({l, r, b}), h);
    // Replaces the horizontal positions from PicturesAbove, now that the buttons have theirs. A
    // picture that was not created is null and is skipped.
    Builder::CentreOver(bar.loudspeaker, l);
    Builder::CentreOver(bar.clock, r);
}

// Layouts 10, 11 and 13: a tall button in the middle, two stacked to its right.
void TallWithTwo(ControlPanel& bar, Builder& k, Slot middle, const char* middleName, const AnsiString& middleCaption,
                 Slot upper, const char* upperName, const AnsiString& upperCaption, Slot lower, const char* lowerName,
                 const AnsiString& lowerCaption, ControlButton* extra) {
    Geometry& g = k.g;
    // Only W and H place these buttons, so areaPercent affects the pictures but not the buttons.
    const int W = g.W, H = g.H;
    ControlButton* mid = k.Button(middle, middleName, middleCaption);
    // Provisional height, replaced at the end; left and width are final. W = 1000 gives a width of
    // 142 and a left edge of 500 - 71 = 429, and the stacked pair then starts at 10 + 429 + 142 =
    // 581.
    mid->SetBounds(W / 2 - (W / 7) / 2, H / 16, W / 7, mid->Height());
    ControlButton* up = k.Button(upper, upperName, upperCaption);
    up->SetBounds(Trunc(0.01 * W + mid->Left() + mid->Width()), H / 16, W / 8, up->Height());
    ControlButton* low = k.Button(lower, lowerName, lowerCaption);
    low->SetBounds(up->Left(), low->Top(), up->Width(), low->Height());
    Builder::PressColouring(mid);
    Builder::PressColouring(up);
    Builder::PressColouring(low);
    const int h = Trunc(0.42 * H);
    // The bounds are passed as numbers, so `extra` may still be without a position. W / 8 is the
    // width of the stacked pair, narrower than the middle button's W / 7, so the same size fits
    // all of them.
    bar.FitButtonCaptions(up, low, mid, extra, W / 8, h);
    up->SetBounds(up->Left(), H / 16, up->Width(), h);
    // Must precede the line for `mid`, which takes its height from the lower button's bottom edge.
    // With H = 100, h = 42: the upper button covers 6 to 48, the lower 54 to 96, and the middle
    // one is 90 high.
    low->SetBounds(low->Left(), H / 8 + h, low->Width(), h);
    mid->SetBounds(mid->Left(), H / 16, mid->Width(), (low->Top() + low->Height()) - up->Top());
}

// Layouts 2, 12 and 14: PDalej alone in the middle, full height less the margins.
ControlButton* CentredDalej(Builder& k) {
    const int W = k.g.W, H = k.g.H;
    ControlButton* d = k.Button(&ControlPanel::PDalej, "PDalej", "DALEJ");
    // With W = 1000 and H = 100 the button stands at 429, 6 and measures 142 by 88. Fitting is
    // left to the caller, which may have a second button to fit with it.
    d->SetBounds(W / 2 - (W / 7) / 2, H / 16, W / 7, H - 2 * (H / 16));
    Builder::PressColouring(d);
    return d;
}

}  // namespace

void ControlPanel::BuildBar(int layout, bool first, bool withClock, int percent, bool boldCaptionFlag,
                            bool boldButtonsFlag) {
    // Must come first: the old controls are freed and the references become null, which tests such
    // as `if (clock)` in layout 3 rely on.
    Clear();
    areaPercent = std::max(10, percent);
    boldCaption = boldCaptionFlag;
    boldButtons = boldButtonsFlag;
    // An unknown layout still stores the three settings above but creates nothing, not even the
    // info area.
    if (layout < 0 || layout > 14) return;

    Builder k(*this, first, withClock);
    Geometry& g = k.g;
    const AnsiString tak = "TAK", nie = "NIE", gotowe = "GOTOWE", dobrze = "DOBRZE", zle = "ŹLE"_a,
                     minal = "MINĄŁ CZAS"_a, dalej = "DALEJ";

    switch (layout) {
    case 0:
        k.Start(1, 0.5);
        k.RowPictures(0.5);
        TwoOverOne(*this, k, &ControlPanel::PTak, "PTak", tak, &ControlPanel::PNie, "PNie", nie,
                   &ControlPanel::PGotowe, "PGotowe", gotowe, true);
        break;
    case 1:
        k.Start(1, 1);
        k.PicturesAbove(false);
        TwoOverOneBelowPictures(*this, k, &ControlPanel::PTak, "PTak", tak, &ControlPanel::PNie, "PNie", nie,
                                &ControlPanel::PGotowe, "PGotowe", gotowe);
        break;
    case 2: {
        k.Start(0.5, 1);
        k.RowPictures(1);
        ControlButton* d = CentredDalej(k);
        // The bounds are smaller than the button, 125 by 42 against 142 by 88 for W = 1000 and H =
        // 100, and match those used with TallWithTwo, so DALEJ is not sized to fill the whole
        // face.
        FitButtonCaptions(d, nullptr, nullptr, nullptr, g.W / 8, Trunc(0.42 * g.H));
        break;
    }
    case 3: {
        k.Start(1, 1);
        k.PicturesAbove(true);
        const int a = g.R - g.L;
        const int T2 = Trunc(g.H * g.m + g.T + g.S);
        const int M = g.B - T2;
        // One button takes the whole room under the pictures less a margin. With H = 100 and S =
        // 55, T2 = 65, M = 29 and h = 27.
        const int h = Trunc(M - M * g.m);
        ControlButton* d = k.Button(&ControlPanel::PDalej, "PDalej", dalej);
        d->SetBounds(g.L, g.B - h, a, h);
        FitButtonCaptions(d, nullptr, nullptr, nullptr, Builder::FaceWidth({d}), h);
        if (clock) clock->SetLeft(g.R - g.S);
        // R changes only after the button has been sized from it; from here on it is just the
        // right edge of the loudspeaker, one margin left of the clock's slot.
        g.R = Trunc((g.R - g.S) - g.c * g.m);
        if (loudspeaker) loudspeaker->SetLeft(g.R - g.S);
        break;
    }
    case 4: {
        k.Start(0.5, 1);
        k.RowPictures(0.5);
        const int a = g.R - g.L;
        // Two widths and the gap stay within the area: a = 400 gives 172 + 24 + 172 = 368.
        const int w = Trunc(0.45 * a - 0.3 * g.m * a);
        const int h = Trunc(0.8 * (g.B - g.T) - g.H * g.m);
        ControlButton* mc = k.Button(&ControlPanel::PMinalCzas, "PMinalCzas", minal);
        mc->SetBounds(g.L, g.B - h, w, h);
        ControlButton* d = k.Button(&ControlPanel::PDalej, "PDalej", dalej);
        d->SetBounds(Trunc(a * g.m + (mc->Left() + mc->Width())), g.B - h, w, h);
        FitButtonCaptions(d, nullptr, mc, nullptr, Builder::FaceWidth({d, mc}), h);
        // Gives both captions the same size.
        d->Canvas()->Font.SetSize(mc->Canvas()->Font.Size());
        break;
    }
    case 5:
        k.Start(1, 1);
        k.RowPictures(1);
        TwoOverOne(*this, k, &ControlPanel::PDobrze, "PDobrze", dobrze, &ControlPanel::PZle, "PZle", zle,
                   &ControlPanel::PMinalCzas, "PMinalCzas", minal, false);
        break;
    case 6:
        k.Start(1, 1);
        k.PicturesAbove(false);
        TwoOverOneBelowPictures(*this, k, &ControlPanel::PDobrze, "PDobrze", dobrze, &ControlPanel::PZle, "PZle", zle,
                                &ControlPanel::PMinalCzas, "PMinalCzas", minal);
        break;
    case 7:
    case 8: {
        k.Start(0.5, 1);
        k.RowPictures(0.5);
        const int a = g.R - g.L;
        // Three buttons and two gaps of a * m fit in the area: a = 400 gives 3 * 112 + 2 * 24 =
        // 384.
        const int w = Trunc(0.3 * a - 0.3 * g.m * a);
        const int h = Trunc(0.8 * (g.B - g.T) - g.H * g.m);
        const int top = g.B - h;
        ControlButton* mc = k.Button(&ControlPanel::PMinalCzas, "PMinalCzas", minal);
        mc->SetBounds(g.L, top, w, h);
        ControlButton* db = k.Button(&ControlPanel::PDobrze, "PDobrze", dobrze);
        db->SetBounds(Trunc(a * g.m + (mc->Left() + mc->Width())), top, w, h);
        ControlButton* zl = k.Button(&ControlPanel::PZle, "PZle", zle);
        zl->SetBounds(Trunc(a * g.m + (db->Left() + db->Width())), top, w, h);
        ControlButton* next = nullptr;
        // The only difference between layouts 7 and 8. PNext stands outside the area, to its left:
        // with L = 600 and a = 400 at 600 - 112 - 24 = 464.
        if (layout == 8 && first) {
            next = k.Button(&ControlPanel::PNext, "PNext", "NASTĘPNE ZDANIE"_a);
            next->SetBounds(Trunc(mc->Left() - w - a * g.m), top, w, h);
        }
        FitButtonCaptions(db, zl, mc, next, Builder::FaceWidth({db, zl, mc, next}), h);
        break;
    }
    case 9: {
        k.Start(0.5, 1);
        k.RowPictures(1);
        const int a = g.R - g.L;
        const int h = Trunc(0.7 * (g.B - g.T) - g.H * g.m);
        ControlButton* d = k.Button(&ControlPanel::PDalej, "PDalej", dalej);
        d->SetBounds(g.L, g.B - h, a, h);
        ControlButton* next = nullptr;
        if (first) {
            next = k.Button(&ControlPanel::PNext, "PNext", "NASTĘPNE ZDANIE"_a);
            // As large as PDalej and one margin left of it, outside the area: L = 600 and a = 200
            // give 600 - 200 - 12 = 388.
            next->SetBounds(Trunc(d->Left() - a - a * g.m), g.B - h, a, h);
        }
        FitButtonCaptions(d, next, nullptr, nullptr, Builder::FaceWidth({d, next}), h);
        break;
    }
    case 10:
        k.Start(1, 0.5);
        k.RowPictures(0.5);
        TallWithTwo(*this, k, &ControlPanel::PGotowe, "PGotowe", gotowe, &ControlPanel::PTak, "PTak", tak,
                    &ControlPanel::PNie, "PNie", nie, nullptr);
        break;
    case 11:
    case 13: {
        k.Start(0.5, 1);
        k.RowPictures(0.5);
        ControlButton* next = nullptr;
        // Created before TallWithTwo so that its caption takes part in the common fitting, but
        // placed afterwards, because PMinalCzas has its final height only then.
        if (layout == 13 && first) next = k.Button(&ControlPanel::PNext, "PNext", "NASTĘPNE"_a);
        TallWithTwo(*this, k, &ControlPanel::PMinalCzas, "PMinalCzas", minal, &ControlPanel::PDobrze, "PDobrze",
                    dobrze, &ControlPanel::PZle, "PZle", zle, next);
        if (next) {
            next->SetBounds(Trunc(PMinalCzas->Left() - PMinalCzas->Width() - 0.01 * g.W), PMinalCzas->Top(),
                            g.W / 7, PMinalCzas->Height());
            Builder::PressColouring(next);
        }
        break;
    }
    case 12: {
        k.Start(0.5, 1);
        k.RowPictures(1);
        ControlButton* d = CentredDalej(k);
        ControlButton* next = nullptr;
        if (first) {
            next = k.Button(&ControlPanel::PNext, "PNext", "NASTĘPNE"_a);
            // PDalej already has its final bounds here, so PNext can copy them before fitting. W =
            // 1000 puts it at 429 - 142 - 10 = 277.
            next->SetBounds(Trunc(d->Left() - d->Width() - 0.01 * g.W), d->Top(), d->Width(), d->Height());
            Builder::PressColouring(next);
        }
        FitButtonCaptions(d, next, nullptr, nullptr, g.W / 8, Trunc(0.42 * g.H));
        break;
    }
    case 14: {
        k.Start(0.5, 1);
        k.RowPictures(0.5);
        ControlButton* d = CentredDalej(k);
        ControlButton* mc = k.Button(&ControlPanel::PMinalCzas, "PMinalCzas", minal);
        // Takes the place PNext has in layout 12, with the same width and height as PDalej.
        mc->SetBounds(Trunc(d->Left() - d->Width() - 0.01 * g.W), d->Top(), g.W / 7, d->Height());
        Builder::PressColouring(mc);
        FitButtonCaptions(d, nullptr, mc, nullptr, g.W / 8, Trunc(0.42 * g.H));
        break;
    }
    default: break;
    }
    // Shared by all fifteen layouts and independent of the area on the right.
    k.InfoArea();
}
