/*
 * Draws a push button with an optional glyph and caption that can stay down within a group of
 * buttons of the same parent and index. A left press and release change only the pressed look;
 * Click changes Down and then runs the handler. For the length of a painting PaintControl lends
 * the form's canvas through painting_, so that Canvas() returns it then and the scratch canvas at
 * other times.
 */
#include "SpeedButton.h"

#include "Label.h"
#include "Renderer.h"

TSpeedButton::TSpeedButton(TComponent* owner) : TGraphicControl(owner), canvas_(std::make_unique<TCanvas>(scratch_)) {
    SetBounds(0, 0, 23, 22);
}

TSpeedButton::~TSpeedButton() = default;

TCanvas* TSpeedButton::Canvas() { return painting_ ? painting_ : canvas_.get(); }

void TSpeedButton::SetDown(bool down) {
    // Index 0 means no group, and such a button cannot stay down.
    if (groupIndex_ == 0) down = false;
    if (down == down_) return;
    if (!down && !allowAllUp_) {
        // The last pressed button of a group stays down unless all may be up.
        bool other = false;
        if (TWinControl* parent = Parent())
            for (int i = 0; i < parent->ControlCount(); ++i)
                if (auto* b = dynamic_cast<TSpeedButton*>(parent->Controls(i)); b && b != this && b->groupIndex_ == groupIndex_ && b->down_) other = true;
        if (!other) return;
    }
    down_ = down;
    if (down_)
        if (TWinControl* parent = Parent())
            for (int i = 0; i < parent->ControlCount(); ++i)
                if (auto* b = dynamic_cast<TSpeedButton*>(parent->Controls(i)); b && b != this && b->groupIndex_ == groupIndex_ && b->down_) {
                    b->down_ = false;
                    b->Invalidate();
                }
    Invalidate();
}

void TSpeedButton::SetFlat(bool on) {
    if (on == flat_) return;
    flat_ = on;
    Invalidate();
}

void TSpeedButton::Click() {
    auto alive = LifeToken();
    // With AllowAllUp a click toggles. Without it a click on the button that is already down
    // leaves it down, yet the handler still runs.
    if (groupIndex_ != 0) SetDown(allowAllUp_ ? !down_ : true);
    if (!alive.expired()) TGraphicControl::Click();
}

void TSpeedButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        pressed_ = true;
        Invalidate();
    }
    TGraphicControl::MouseDown(button, shift, x, y);
}

void TSpeedButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && pressed_) {
        pressed_ = false;
        Invalidate();
    }
    TGraphicControl::MouseUp(button, shift, x, y);
}

void TSpeedButton::PaintControl(TCanvas& canvas) {
    // The button's own canvas state goes onto the form's canvas for the painting and comes
    // back afterwards, so a font grown by code before painting is the one drawn with, and one
    // changed inside Paint stays.
    TCanvas& own = *canvas_;
    canvas.Font.Assign(own.Font);
    canvas.Pen = own.Pen;
    canvas.Brush = own.Brush;
    painting_ = &canvas;
    try {
        Paint();
    } catch (...) {
        // Cleared on this path too, or Canvas() would go on handing out a canvas whose painting
        // has ended. The font, pen and brush are not copied back then.
        painting_ = nullptr;
        throw;
    }
    painting_ = nullptr;
    own.Font.Assign(canvas.Font);
    own.Pen = canvas.Pen;
    own.Brush = canvas.Brush;
}

void TSpeedButton::Paint() {
    TCanvas& c = *Canvas();
    // Starts from the control's font at each painting, so grey text left by a disabled painting is
    // replaced at the next one.
    c.Font.Assign(Font());
    TRect r = ClientRect();
    c.Brush.Style = bsSolid;
    c.Brush.Color = clBtnFace;
    c.FillRect(r);
    const bool sunk = pressed_ || down_;
    if (sunk) r = Frame3D(c, r, clBtnShadow, clBtnHighlight, 1);
    else if (!flat_) {
        r = Frame3D(c, r, clBtnHighlight, cl3DDkShadow, 1);
        r = Frame3D(c, r, cl3DLight, clBtnShadow, 1);
    }
    const AnsiString caption = StripAccelChars(Caption());
    const TPoint text = caption.IsEmpty() ? TPoint{0, 0} : c.TextExtent(caption);
    const int gap = (!glyph_.Empty() && !caption.IsEmpty()) ? 4 : 0;
    const int total = glyph_.Width() + gap + text.X;
    // A 16-pixel glyph and a 30-pixel caption make 16 + 4 + 30 = 50. In a width of 100 the glyph
    // starts at 25 and the caption at 45, each a pixel further on when the button is sunk.
    int x = (Width() - total) / 2 + (sunk ? 1 : 0);
    const int shift = sunk ? 1 : 0;
    if (!glyph_.Empty()) {
        c.Draw(x, (Height() - glyph_.Height()) / 2 + shift, glyph_);
        x += glyph_.Width() + gap;
    }
    if (!caption.IsEmpty()) {
        c.Brush.Style = bsClear;
        if (!EffectivelyEnabled()) c.Font.SetColor(clGrayText);
        c.TextOut(x, (Height() - text.Y) / 2 + shift, caption);
    }
}
