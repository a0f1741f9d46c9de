#include "Edit.h"

#include <algorithm>

#include "Renderer.h"
#include "UpDown.h"
#include "VirtualKeys.h"

namespace {
constexpr int kTextInset = 3;  // from the field's left edge to the first character
}

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
}

TEdit::~TEdit() {
    if (upDown_) upDown_->associate_ = nullptr;
}

void TEdit::SetBorderStyle(TBorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    Invalidate();
}

void TEdit::SetSelStart(int position) {
    selStart_ = std::clamp(position, 0, Text().Length());
    selLength_ = 0;
    Invalidate();
}

void TEdit::SetSelLength(int length) {
    selLength_ = std::clamp(length, 0, Text().Length() - selStart_);
    Invalidate();
}

void TEdit::SelectAll() {
    selStart_ = 0;
    selLength_ = Text().Length();
    Invalidate();
}

AnsiString TEdit::SelText() const { return Text().SubString(selStart_, selLength_); }

void TEdit::TextChanged() {
    // Code that sets the text leaves the caret at its end.
    selStart_ = std::min(selStart_, Text().Length());
    selLength_ = std::min(selLength_, Text().Length() - selStart_);
    Invalidate();
    auto alive = LifeToken();
    if (upDown_) upDown_->EditTextChanged(Text());
    if (!alive.expired()) Change();
}

void TEdit::Change() {
    if (OnChange) OnChange(this);
}

void TEdit::ReplaceSelection(const AnsiString& with) {
    const AnsiString text = Text();
    AnsiString replacement = with;
    if (maxLength_ > 0) {
        const int room = maxLength_ - (text.Length() - selLength_);
        if (room <= 0) return;
        replacement = replacement.SubString(0, room);
    }
    const AnsiString next = text.SubString(0, selStart_) + replacement + text.SubString(selStart_ + selLength_, text.Length());
    const int caret = selStart_ + replacement.Length();
    modified_ = true;
    selStart_ = caret;
    selLength_ = 0;
    SetText(next);
    selStart_ = std::min(caret, Text().Length());
}

void TEdit::KeyDown(int& key, TShiftState shift) {
    auto alive = LifeToken();
    TWinControl::KeyDown(key, shift);
    if (key == 0 || alive.expired()) return;
    const int length = Text().Length();
    switch (key) {
    case VK_LEFT:
        if (selLength_ > 0) selLength_ = 0;
        else if (selStart_ > 0) --selStart_;
        Invalidate();
        key = 0;
        break;
    case VK_RIGHT:
        if (selLength_ > 0) { selStart_ += selLength_; selLength_ = 0; }
        else if (selStart_ < length) ++selStart_;
        Invalidate();
        key = 0;
        break;
    case VK_HOME:
        selStart_ = 0;
        selLength_ = 0;
        Invalidate();
        key = 0;
        break;
    case VK_END:
        selStart_ = length;
        selLength_ = 0;
        Invalidate();
        key = 0;
        break;
    case VK_BACK:
        if (!readOnly_) {
            if (selLength_ == 0 && selStart_ > 0) { --selStart_; selLength_ = 1; }
            if (selLength_ > 0) ReplaceSelection({});
        }
        key = 0;
        break;
    case VK_DELETE:
        if (!readOnly_) {
            if (selLength_ == 0 && selStart_ < length) selLength_ = 1;
            if (selLength_ > 0) ReplaceSelection({});
        }
        key = 0;
        break;
    case VK_UP:
    case VK_DOWN:
        if (upDown_ && upDown_->ArrowKeys() && upDown_->EffectivelyEnabled()) {
            upDown_->Step(key == VK_UP ? btNext : btPrev);
            key = 0;
        }
        break;
    default:
        break;
    }
}

void TEdit::KeyPress(char& key) {
    auto alive = LifeToken();
    TWinControl::KeyPress(key);
    if (key == 0 || alive.expired()) return;
    if (static_cast<unsigned char>(key) < 32 || readOnly_) return;  // controls keys come as KeyDown
    ReplaceSelection(AnsiString(&key, 1));
    key = 0;
}

void TEdit::DoEnter() {
    if (autoSelect_) SelectAll();
    TWinControl::DoEnter();
}

void TEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    if (button == mbLeft) {
        // The caret goes to the character boundary nearest the click.
        const AnsiString text = Text();
        int best = text.Length();
        int prev = 0;
        for (int i = 1; i <= text.Length(); ++i) {
            const int w = fonts::Measure(Font(), text.SubString(0, i)).X;
            if (x - kTextInset < (prev + w) / 2) { best = i - 1; break; }
            prev = w;
        }
        selStart_ = best;
        selLength_ = 0;
        Invalidate();
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TEdit::PaintControl(TCanvas& canvas) {
    TRect r = ClientRect();
    if (borderStyle_ == bsSingle) {
        r = Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
        r = Frame3D(canvas, r, cl3DDkShadow, cl3DLight, 1);
    }
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = EffectivelyEnabled() ? Color() : clBtnFace;
    canvas.FillRect(r);
    const AnsiString text = Text();
    const int lineHeight = fonts::Measure(canvas.Font, " ").Y;
    const int x = r.Left + (borderStyle_ == bsSingle ? 1 : kTextInset - 2);
    const int y = r.Top + (r.Height() - lineHeight) / 2;
    if (!EffectivelyEnabled()) canvas.Font.SetColor(clGrayText);
    // Text stays inside the field, within what the control may draw on anyway.
    ClipTo(canvas, r);
    canvas.Brush.Style = bsClear;
    const bool focused = Focused();
    if (focused && selLength_ > 0) {
        const int a = fonts::Measure(canvas.Font, text.SubString(0, selStart_)).X;
        const int b = fonts::Measure(canvas.Font, text.SubString(0, selStart_ + selLength_)).X;
        canvas.TextOut(x, y, text.SubString(0, selStart_));
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = clHighlight;
        canvas.FillRect(TRect{x + a, y, x + b, y + lineHeight});
        TFont normal;
        normal.Assign(canvas.Font);
        canvas.Font.SetColor(clHighlightText);
        canvas.Brush.Style = bsClear;
        canvas.TextOut(x + a, y, SelText());
        canvas.Font.Assign(normal);
        canvas.TextOut(x + b, y, text.SubString(selStart_ + selLength_, text.Length()));
    } else {
        canvas.TextOut(x, y, text);
    }
    if (focused && selLength_ == 0 && !readOnly_) {
        const int cx = x + fonts::Measure(canvas.Font, text.SubString(0, selStart_)).X;
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = clWindowText;
        canvas.FillRect(TRect{cx, y, cx + 1, y + lineHeight});
    }
}
