/*
 * Steps a whole number with two arrows and mirrors it in a bound edit. A press lets the edit
 * finish, takes one step and starts the repeat timer if the arrow is still held; ticks then step
 * on until the button is released or the capture is lost. Control and edit point at each other,
 * and SetAssociate and the destructor keep those pointers in agreement.
 */
#include "UpDown.h"

#include <algorithm>

#include "Edit.h"
#include "Form.h"
#include "Renderer.h"
#include "Timer.h"

TUpDown::TUpDown(TComponent* owner) : TWinControl(owner) {
    SetBounds(0, 0, 17, 24);
    repeat_ = new TTimer(this);
    repeat_->SetEnabled(false);
    repeat_->OnTimer = [this](TObject*) { RepeatTick(); };
}

TUpDown::~TUpDown() {
    // The edit may live longer than this control, so its pointer back is cleared.
    if (associate_) associate_->upDown_ = nullptr;
}

// std::clamp needs its lower bound first, so the two are sorted: with Min 10 and Max 0, a value of
// 15 becomes 10.
int TUpDown::Clamp(int v) const { return std::clamp(v, std::min(min_, max_), std::max(min_, max_)); }

void TUpDown::SetAssociate(TEdit* edit) {
    if (edit == associate_) return;
    // Both old ties are cut before the new one is made, that of this control to its former edit
    // and that of the new edit to its former arrows.
    if (associate_) associate_->upDown_ = nullptr;
    if (edit && edit->upDown_) edit->upDown_->associate_ = nullptr;
    associate_ = edit;
    if (edit) {
        edit->upDown_ = this;
        WriteToEdit();
    }
}

void TUpDown::SetPosition(int v) {
    v = Clamp(v);
    const bool same = v == position_;
    position_ = v;
    // The edit shows the position even when only its text had drifted.
    if (associate_ && (!same || associate_->Text() != AnsiString::IntToStr(position_))) WriteToEdit();
    if (!same) Invalidate();
}

void TUpDown::WriteToEdit() {
    if (!associate_) return;
    // While this is set EditTextChanged does nothing, so the text written here is not read back as
    // typed.
    writing_ = true;
    associate_->SetText(AnsiString::IntToStr(position_));
    writing_ = false;
}

void TUpDown::EditTextChanged(const AnsiString& text) {
    if (writing_) return;
    int v = 0;
    if (text.Trim().TryToInt(v)) position_ = Clamp(v);
}

void TUpDown::Step(TUDBtnType button) {
    // What the edit shows is the position (a number typed there counts).
    if (associate_) EditTextChanged(associate_->Text());
    const int lo = std::min(min_, max_), hi = std::max(min_, max_);
    // With Min above Max the arrows run the other way, as the range itself does.
    const int direction = (button == btNext ? 1 : -1) * (min_ <= max_ ? 1 : -1);
    // Worked out in 64 bits, so a large increment cannot overflow before the range check. In a
    // range of 0 to 100, position 95 with increment 10 gives 105, which becomes 100, or 0 with
    // Wrap.
    long long next = static_cast<long long>(position_) + static_cast<long long>(direction) * increment_;
    if (next > hi) next = wrap_ ? lo : hi;
    if (next < lo) next = wrap_ ? hi : lo;
    position_ = static_cast<int>(next);
    WriteToEdit();
    Invalidate();
    DoClick(button);
}

void TUpDown::DoClick(TUDBtnType button) {
    if (OnClick) OnClick(this, button);
}

bool TUpDown::FinishEdit() {
    if (!associate_ || !associate_->Focused()) return true;
    TForm* form = GetParentForm(associate_);
    return !form || form->ValidateActiveControl();
}

int TUpDown::ArrowAt(int x, int y) const {
    // At a height of 24, y 0 to 11 is the upper arrow. Lying flat, the right half is the one that
    // steps up.
    const bool first = orientation_ == udVertical ? y < Height() / 2 : x >= Width() / 2;
    return first ? 1 : -1;
}

void TUpDown::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    auto alive = LifeToken();
    // The bound edit is finished first, as leaving it would: a number it refuses is no place
    // to step from.
    if (button == mbLeft && !FinishEdit()) return;
    if (alive.expired()) return;
    TWinControl::MouseDown(button, shift, x, y);
    // The base call may run handlers that take the capture away; no press is recorded then.
    if (alive.expired() || button != mbLeft || !MouseCaptured()) return;
    pressed_ = ArrowAt(x, y);
    over_ = true;
    Invalidate();
    Step(pressed_ == 1 ? btNext : btPrev);
    if (alive.expired()) return;
    // Held on (the step's handlers ran no modal box that took the button away): repeat.
    if (pressed_ != 0 && MouseCaptured()) {
        repeat_->SetInterval(kRepeatDelayMs);
        repeat_->SetEnabled(true);
    }
}

void TUpDown::MouseMove(TShiftState shift, int x, int y) {
    if (pressed_ != 0) {
        const bool over = HitTest(x, y) && ArrowAt(x, y) == pressed_;
        if (over != over_) {
            over_ = over;
            Invalidate();
        }
    }
    TWinControl::MouseMove(shift, x, y);
}

void TUpDown::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) Release();
    TWinControl::MouseUp(button, shift, x, y);
}

void TUpDown::MouseCaptureLost() { Release(); }

void TUpDown::Release() {
    repeat_->SetEnabled(false);
    if (pressed_ == 0) return;
    pressed_ = 0;
    over_ = false;
    Invalidate();
}

void TUpDown::RepeatTick() {
    if (pressed_ == 0 || !MouseCaptured()) {
        Release();
        return;
    }
    // The first tick comes after the long delay and switches to the short one, so steps fall at
    // the press and then at about 400, 500 and 600 ms.
    if (repeat_->Interval() != kRepeatIntervalMs) repeat_->SetInterval(kRepeatIntervalMs);
    // Off the arrow the repeat waits; back on it, it goes on.
    if (over_ && EffectivelyEnabled()) Step(pressed_ == 1 ? btNext : btPrev);
}

void TUpDown::PaintControl(TCanvas& canvas) {
    const int w = Width(), h = Height();
    const bool vertical = orientation_ == udVertical;
    // Entry 0 is the arrow that steps up, upper or right, in agreement with ArrowAt.
    const TRect halves[2] = {vertical ? TRect{0, 0, w, h / 2} : TRect{w / 2, 0, w, h},
                             vertical ? TRect{0, h / 2, w, h} : TRect{0, 0, w / 2, h}};
    const bool enabled = EffectivelyEnabled();
    for (int i = 0; i < 2; ++i) {
        TRect r = halves[i];
        const bool down = PressedArrow() == (i == 0 ? 1 : -1);
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = clBtnFace;
        canvas.FillRect(r);
        if (down) r = Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
        else {
            r = Frame3D(canvas, r, cl3DLight, cl3DDkShadow, 1);
            r = Frame3D(canvas, r, clBtnHighlight, clBtnShadow, 1);
        }
        // A small filled triangle pointing the arrow's way.
        canvas.Brush.Color = enabled ? clBtnText : clGrayText;
        // Pressed, the arrow sinks by a pixel with its face.
        const int cx = (r.Left + r.Right) / 2 + (down ? 1 : 0), cy = (r.Top + r.Bottom) / 2 + (down ? 1 : 0);
        // A raised upright control of 17 by 24 has halves of 17 by 12, which the two frames cut to
        // 13 by 8. The size is then 8 / 3 = 2, and row k is 2k + 1 pixels wide: 1, then 3.
        const int size = std::max(1, std::min(r.Width(), r.Height()) / 3);
        for (int k = 0; k < size; ++k) {
            if (vertical) {
                const int row = i == 0 ? cy - size / 2 + k : cy + size / 2 - k;
                canvas.FillRect(TRect{cx - k, row, cx + k + 1, row + 1});
            } else {
                const int col = i == 0 ? cx + size / 2 - k : cx - size / 2 + k;
                canvas.FillRect(TRect{col, cy - k, col + 1, cy + k + 1});
            }
        }
    }
}
