/*
 * Turns mouse, key and accelerator input into presses of a push button and paints it. pressed_
 * only steers the look: the mouse handlers and the loss of capture change it and repaint, and
 * PaintControl reads it. Space and the accelerator call Click directly and leave pressed_ alone.
 * KeyUp and AcceleratorPressed hold a life token across calls that may run handlers, since a
 * handler may destroy the button.
 */
#include "Button.h"

#include "Form.h"
#include "internal/ButtonPaint.h"
#include "Label.h"
#include "Renderer.h"
#include "VirtualKeys.h"

TButton::TButton(TComponent* owner) : TWinControl(owner) {
    SetTabStop(true);
    SetBounds(0, 0, 75, 25);
}

void TButton::SetDefault(bool on) {
    if (on == default_) return;
    default_ = on;
    Invalidate();
}

void TButton::Click() {
    // The form's result first: a handler that looks at it sees what the button gives.
    if (modalResult_ != mrNone)
        if (TForm* form = GetParentForm(this)) form->SetModalResult(modalResult_);
    TWinControl::Click();
}

bool TButton::AnswersDialogKey(int key, bool focused) const {
    // With the focus the button takes Enter even when it is not Default, while Escape gives false
    // here even when it is Cancel.
    if (focused) return key == VK_RETURN;
    return key == VK_RETURN ? default_ : key == VK_ESCAPE && cancel_;
}

void TButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        pressed_ = true;
        Invalidate();
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft && pressed_) {
        pressed_ = false;
        Invalidate();
    }
    TWinControl::MouseUp(button, shift, x, y);
}

void TButton::MouseCaptureLost() {
    // A MouseUp that comes after this finds pressed_ false and does not repaint again.
    if (!pressed_) return;
    pressed_ = false;
    Invalidate();
}

bool TButton::WantsAccelerator(int key) const { return key != 0 && AccelKeyOf(Caption()) == key; }

void TButton::AcceleratorPressed() {
    // As Enter on a default button: the focused control is finished first.
    auto alive = LifeToken();
    TForm* form = GetParentForm(this);
    if (form && form->ActiveControl() != this && !form->ValidateActiveControl()) return;
    // Validation may destroy, hide or disable the button, so the token is tested before any member
    // is used.
    if (!alive.expired() && Showing() && EffectivelyEnabled()) Click();
}

void TButton::KeyUp(int& key, TShiftState shift) {
    auto alive = LifeToken();
    TWinControl::KeyUp(key, shift);
    // The base call comes first, so whoever sets key to 0 in it stops the press.
    if (key == VK_SPACE && !alive.expired()) {
        key = 0;
        Click();
    }
}

void TButton::PaintControl(TCanvas& canvas) {
    TRect r = ClientRect();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect(r);
    // The button Enter presses wears a black outline: the focused one, else the default one
    // while no other button has the focus.
    TForm* form = GetParentForm(this);
    auto* focusedButton = form ? dynamic_cast<TButton*>(form->ActiveControl()) : nullptr;
    if (Focused() || (default_ && (!focusedButton || focusedButton == this))) {
        canvas.Brush.Color = cl3DDkShadow;
        canvas.FrameRect(r);
        // Moved in by one pixel so that the bevels below do not paint over the outline.
        r = TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1};
    }
    if (pressed_) {
        r = Frame3D(canvas, r, clBtnShadow, clBtnShadow, 1);
    } else {
        r = Frame3D(canvas, r, clBtnHighlight, cl3DDkShadow, 1);
        r = Frame3D(canvas, r, cl3DLight, clBtnShadow, 1);
    }
    if (Focused()) DrawFocusFrame(canvas, TRect{r.Left + 1, r.Top + 1, r.Right - 1, r.Bottom - 1});
    if (StripAccelChars(Caption()).IsEmpty()) return;
    canvas.Brush.Style = bsClear;
    if (!EffectivelyEnabled()) canvas.Font.SetColor(clGrayText);
    const int shift = pressed_ ? 1 : 0;
    TextRectWithAccel(canvas, TRect{r.Left + shift, r.Top + shift, r.Right + shift, r.Bottom + shift}, Caption(), taCenter, true);
}
