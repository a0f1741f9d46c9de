/*
 * Paints check marks with their captions and toggles the check box. Space and the accelerator both
 * end in Click, which hands the opposite state to SetChecked; that stores it, repaints and then
 * lets the handler run. PaintCheckControl keeps no state of its own: the caller passes the mark,
 * the shape and the focus, so one routine draws both the square box and the round radio mark.
 */
#include "CheckBox.h"

#include <algorithm>

#include "internal/ButtonPaint.h"
#include "Label.h"
#include "Renderer.h"
#include "VirtualKeys.h"

// Fills every second pixel along the four edges; Right and Bottom are exclusive, so Left 0 and
// Right 5 give dots at x 0, 2 and 4. The caller's brush is put back at the end.
void DrawFocusFrame(TCanvas& canvas, const TRect& f) {
    const TBrush saved = canvas.Brush;
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clWindowText;
    for (int x = f.Left; x < f.Right; x += 2) {
        canvas.FillRect(TRect{x, f.Top, x + 1, f.Top + 1});
        canvas.FillRect(TRect{x, f.Bottom - 1, x + 1, f.Bottom});
    }
    for (int y = f.Top; y < f.Bottom; y += 2) {
        canvas.FillRect(TRect{f.Left, y, f.Left + 1, y + 1});
        canvas.FillRect(TRect{f.Right - 1, y, f.Right, y + 1});
    }
    canvas.Brush = saved;
}

void PaintCheckControl(TCanvas& canvas, const TControl& control, bool checked, bool radio, TAlignment alignment, bool focused) {
    const int w = control.Width(), h = control.Height();
    const bool enabled = control.EffectivelyEnabled();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = control.Color();
    canvas.FillRect(TRect{0, 0, w, h});
    const int size = kCheckMarkSize;
    const int top = (h - size) / 2;
    // With taLeftJustify the caption is on the left and the box at the right end: a width of 97
    // puts it at 97 - 13 = 84, and the caption then ends at 80.
    const int boxLeft = alignment == taLeftJustify ? w - size : 0;
    const TRect box{boxLeft, top, boxLeft + size, top + size};
    if (radio) {
        canvas.Pen.Color = clBtnShadow;
        canvas.Pen.Width = 1;
        canvas.Brush.Color = enabled ? clWindow : clBtnFace;
        canvas.Ellipse(box);
        if (checked) {
            canvas.Pen.Color = enabled ? clWindowText : clGrayText;
            canvas.Brush.Color = enabled ? clWindowText : clGrayText;
            canvas.Ellipse(TRect{box.Left + 4, box.Top + 4, box.Right - 4, box.Bottom - 4});
        }
    } else {
        TRect inside = Frame3D(canvas, box, clBtnShadow, clBtnHighlight, 1);
        inside = Frame3D(canvas, inside, cl3DDkShadow, cl3DLight, 1);
        canvas.Brush.Color = enabled ? clWindow : clBtnFace;
        canvas.FillRect(inside);
        if (checked) {
            // A tick: down-right from the left, then up to the top right, three pixels thick.
            canvas.Brush.Color = enabled ? clWindowText : clGrayText;
            const int x0 = inside.Left + 1, y0 = inside.Top + 3;
            // Three columns whose tops go down by one, y0 to y0 + 2; the next loop adds four whose
            // tops rise from y0 + 1 to y0 - 2, which makes a tick seven pixels wide.
            for (int i = 0; i < 3; ++i) canvas.FillRect(TRect{x0 + i, y0 + i, x0 + i + 1, y0 + i + 3});
            for (int i = 0; i < 4; ++i) canvas.FillRect(TRect{x0 + 3 + i, y0 + 1 - i, x0 + 4 + i, y0 + 4 - i});
        }
    }
    const AnsiString caption = StripAccelChars(control.Caption());
    if (caption.IsEmpty()) return;
    const int gap = 4;
    TRect text = alignment == taLeftJustify ? TRect{0, 0, boxLeft - gap, h} : TRect{size + gap, 0, w, h};
    canvas.Brush.Style = bsClear;
    if (!enabled) canvas.Font.SetColor(clGrayText);
    TextRectWithAccel(canvas, text, control.Caption(), taLeftJustify, true);
    if (focused) {
        // The focus mark: a dotted frame around the caption.
        const TPoint size2 = canvas.TextExtent(caption);
        const int y = (h - size2.Y) / 2;
        // The frame follows the measured caption but stops at the text area's right edge when the
        // caption is too long.
        DrawFocusFrame(canvas, TRect{text.Left - 1, y - 1, std::min(text.Right, text.Left + size2.X + 1), y + size2.Y + 1});
    }
}

TCheckBox::TCheckBox(TComponent* owner) : TWinControl(owner) {
    SetParentColor(true);
    SetTabStop(true);
    SetBounds(0, 0, 97, 17);
}

void TCheckBox::SetChecked(bool checked, AllowCallback callback) {
    if (checked == checked_) return;
    checked_ = checked;
    Invalidate();
    // The qualified call goes past the override below; a virtual Click would toggle the state
    // again.
    if (callback == AllowCallback::Yes) TControl::Click();
}

void TCheckBox::SetAlignment(TAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    Invalidate();
}

void TCheckBox::Click() {
    // The state changes first, so the handler sees the new one.
    SetChecked(!checked_, AllowCallback::Yes);
}

bool TCheckBox::WantsAccelerator(int key) const { return key != 0 && AccelKeyOf(Caption()) == key; }

void TCheckBox::AcceleratorPressed() {
    // Focused first (the control left runs its exit rules), then toggled.
    auto alive = LifeToken();
    if (CanFocus()) {
        SetFocus();
        // If the focus did not arrive, for instance because the control being left kept it, the
        // state stays as it was. A box that cannot take the focus is toggled without it.
        if (alive.expired() || !Focused()) return;
    }
    Click();
}

void TCheckBox::KeyUp(int& key, TShiftState shift) {
    auto alive = LifeToken();
    TWinControl::KeyUp(key, shift);
    if (key == VK_SPACE && !alive.expired()) {
        key = 0;
        Click();
    }
}

void TCheckBox::PaintControl(TCanvas& canvas) { PaintCheckControl(canvas, *this, checked_, false, alignment_, Focused()); }
