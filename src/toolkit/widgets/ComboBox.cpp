/*
 * Keeps a list of items, the chosen one and the text in step, and runs the drop-down list.
 * itemIndex_ is the choice and hot_ the highlight while the list is open; keys move one or the
 * other through MoveTo. Choices by the user go through Choose, which may run OnChange, while
 * SetItemIndex, TextChanged and ItemsChanged update the state without it. Closing the list resets
 * hot_, so whatever depends on the highlight must be read before SetDroppedDown(false).
 */
#include "ComboBox.h"

#include <algorithm>

#include "Form.h"
#include "Renderer.h"
#include "VirtualKeys.h"

namespace {
constexpr int kButtonWidth = 17;
}

TComboBox::TComboBox(TComponent* owner) : TWinControl(owner) {
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 145, 21);
    items_.OnChange = [this] { ItemsChanged(); };
}

TComboBox::~TComboBox() {
    // The callback captures this, so it is detached before the members are destroyed.
    items_.OnChange = nullptr;
    SetPopupOpen(false);
}

void TComboBox::SetStyle(TComboBoxStyle style) {
    if (style == style_) return;
    style_ = style;
    // Free text has no place in a csDropDownList, so it gives way to the chosen item's text, or to
    // none.
    if (style_ == csDropDownList) StoreText(itemIndex_ >= 0 ? items_[itemIndex_] : AnsiString());
    Invalidate();
}

void TComboBox::SetItemIndex(int index) {
    // Brought to -1 before the comparison, so an index out of range does nothing when there is no
    // choice already.
    if (index < -1 || index >= items_.Count()) index = -1;
    if (index == itemIndex_) return;
    itemIndex_ = index;
    StoreText(index >= 0 ? items_[index] : AnsiString());
    Invalidate();
}

void TComboBox::TextChanged() {
    // Text set in code: a drop-down list can only show one of its items.
    const int index = items_.IndexOf(Text());
    itemIndex_ = index;
    if (style_ == csDropDownList) StoreText(index >= 0 ? items_[index] : AnsiString());
    Invalidate();
}

void TComboBox::ItemsChanged() {
    // The choice is kept by position, not by text: with itemIndex_ 2 a drop-down list shows
    // whatever item 2 is now. Only an index past the new end is dropped.
    if (itemIndex_ >= items_.Count()) {
        itemIndex_ = -1;
        if (style_ == csDropDownList) StoreText({});
    } else if (itemIndex_ >= 0 && style_ == csDropDownList) {
        StoreText(items_[itemIndex_]);
    }
    Invalidate();
}

void TComboBox::Choose(int index) {
    if (index < 0 || index >= items_.Count()) return;
    const AnsiString before = Text();
    const int beforeIndex = itemIndex_;
    itemIndex_ = index;
    StoreText(items_[index]);
    Invalidate();
    // Both are compared: two items with equal text still count as a change, and so does choosing
    // the same item again after the text was edited. The handler runs last, when index and text
    // already agree.
    if (index != beforeIndex || Text() != before) Change();
}

void TComboBox::Change() {
    if (OnChange) OnChange(this);
}

void TComboBox::SetDroppedDown(bool on) {
    if (on == droppedDown_) return;
    if (on && items_.Count() == 0) return;
    droppedDown_ = on;
    // The highlight starts on the current choice, and closing puts it back there.
    hot_ = itemIndex_;
    SetPopupOpen(on);
    // The open list lies below the control's own rectangle, so the whole form is repainted.
    if (TForm* form = GetParentForm(this)) form->Invalidate();
}

int TComboBox::ItemHeight() const { return fonts::Measure(Font(), " ").Y + 2; }

TRect TComboBox::DropDownRect() const {
    const TPoint o = OriginInForm();
    const int rows = std::min(items_.Count(), dropDownCount_);
    // The extra 2 is the one-pixel frame above and below: three rows of 17 pixels make a height of
    // 53.
    return TRect{o.X, o.Y + Height(), o.X + Width(), o.Y + Height() + rows * ItemHeight() + 2};
}

int TComboBox::FirstVisibleRow() const {
    const int shown = droppedDown_ ? hot_ : itemIndex_;
    // Keeps the shown item in view, on the bottom row once it is past the first page: with 20
    // items, 8 rows and item 10, the first row is 10 - 8 + 1 = 3. The inner max keeps the upper
    // bound from falling below 0 in a short list, as std::clamp requires.
    return std::clamp(shown - dropDownCount_ + 1, 0, std::max(0, items_.Count() - dropDownCount_));
}

void TComboBox::MoveTo(int index) {
    if (items_.Count() == 0) return;
    // Callers may pass an index one past the end; it stays on the last item.
    index = std::clamp(index, 0, items_.Count() - 1);
    if (droppedDown_) {
        hot_ = index;
        if (TForm* form = GetParentForm(this)) form->Invalidate();
    } else {
        Choose(index);
    }
}

void TComboBox::DropDownClick(int formX, int formY) {
    const TRect r = DropDownRect();
    if (!r.Contains(formX, formY)) return;
    // Read before the list closes, because FirstVisibleRow depends on droppedDown_ and hot_.
    const int first = FirstVisibleRow();
    // The 1 skips the frame: with r.Top 100 and rows of 17 pixels, formY 120 gives 19 / 17 = row
    // 1. On the top frame line -1 / 17 truncates to row 0.
    const int row = (formY - r.Top - 1) / ItemHeight();
    SetDroppedDown(false);
    Choose(std::min(first + row, items_.Count() - 1));
}

void TComboBox::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    auto alive = LifeToken();
    TWinControl::MouseDown(button, shift, x, y);
    if (alive.expired() || button != mbLeft) return;
    SetDroppedDown(!droppedDown_);
}

void TComboBox::KeyDown(int& key, TShiftState shift) {
    auto alive = LifeToken();
    TWinControl::KeyDown(key, shift);
    if (key == 0 || alive.expired()) return;
    const int current = droppedDown_ ? hot_ : itemIndex_;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        if (shift.Contains(ssAlt)) SetDroppedDown(!droppedDown_);
        else if (current > 0) MoveTo(current - 1);
        else if (current < 0) MoveTo(0);
        key = 0;
        break;
    case VK_DOWN:
    case VK_RIGHT:
        if (shift.Contains(ssAlt)) SetDroppedDown(!droppedDown_);
        else MoveTo(current + 1);
        key = 0;
        break;
    case VK_F1 + 3:  // F4
        SetDroppedDown(!droppedDown_);
        key = 0;
        break;
    case VK_HOME:
        MoveTo(0);
        key = 0;
        break;
    case VK_END:
        MoveTo(items_.Count() - 1);
        key = 0;
        break;
    case VK_RETURN:
        if (droppedDown_) {
            // Copied first, since closing sets hot_ back to the former choice.
            const int chosen = hot_;
            SetDroppedDown(false);
            if (chosen >= 0) Choose(chosen);
            key = 0;
        }
        break;
    case VK_ESCAPE:
        // Only an open list uses up the key; when it is closed, Escape, like Enter above, is left
        // for others to handle.
        if (droppedDown_) {
            SetDroppedDown(false);  // the former choice stays
            key = 0;
        }
        break;
    default:
        break;
    }
}

void TComboBox::KeyPress(char& key) {
    auto alive = LifeToken();
    TWinControl::KeyPress(key);
    if (key == 0 || alive.expired() || static_cast<unsigned char>(key) < 32 || items_.Count() == 0) return;
    // The next item after the current one that starts with the character, round the list.
    const AnsiString typed = AnsiString(&key, 1).LowerCase();
    const int n = items_.Count();
    const int current = droppedDown_ ? hot_ : itemIndex_;
    for (int k = 1; k <= n; ++k) {
        // With 5 items and item 3 current this tries 4, 0, 1, 2 and then 3 itself; with no current
        // item it starts at 0.
        const int i = ((current < 0 ? -1 : current) + k + n) % n;
        if (items_[i].SubString(0, 1).LowerCase() == typed) {
            MoveTo(i);
            break;
        }
    }
    key = 0;
}

void TComboBox::DoExit() {
    // Closed before the base call, so exit handlers find the list shut and the former choice in
    // place.
    SetDroppedDown(false);
    TWinControl::DoExit();
}

void TComboBox::PaintControl(TCanvas& canvas) {
    TRect r = ClientRect();
    r = Frame3D(canvas, r, clBtnShadow, clBtnHighlight, 1);
    r = Frame3D(canvas, r, cl3DDkShadow, cl3DLight, 1);
    const bool enabled = EffectivelyEnabled();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = enabled ? Color() : clBtnFace;
    canvas.FillRect(r);
    // The arrow button at the right end.
    TRect button{std::max(r.Left, r.Right - kButtonWidth), r.Top, r.Right, r.Bottom};
    canvas.Brush.Color = clBtnFace;
    canvas.FillRect(button);
    TRect face = Frame3D(canvas, button, cl3DLight, cl3DDkShadow, 1);
    face = Frame3D(canvas, face, clBtnHighlight, clBtnShadow, 1);
    canvas.Brush.Color = enabled ? clBtnText : clGrayText;
    const int cx = (face.Left + face.Right) / 2, cy = (face.Top + face.Bottom) / 2;
    // Four rows 7, 5, 3 and 1 pixels wide form a triangle pointing down.
    for (int k = 0; k < 4; ++k) canvas.FillRect(TRect{cx - 3 + k, cy - 1 + k, cx + 4 - k, cy + k});
    // The text, highlighted while the list has the focus.
    TRect text{r.Left, r.Top, button.Left, r.Bottom};
    ClipTo(canvas, text);
    if (Focused() && !droppedDown_) {
        canvas.Brush.Color = clHighlight;
        canvas.FillRect(TRect{text.Left + 1, text.Top + 1, text.Right - 1, text.Bottom - 1});
        canvas.Font.SetColor(clHighlightText);
    }
    if (!enabled) canvas.Font.SetColor(clGrayText);
    canvas.Brush.Style = bsClear;
    canvas.TextRect(TRect{text.Left + 2, text.Top, text.Right, text.Bottom}, Text(), taLeftJustify, true);
}

void TComboBox::PaintDropDown(TCanvas& canvas) {
    const TRect r = DropDownRect();
    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = clWindow;
    canvas.FillRect(r);
    canvas.Brush.Color = clWindowFrame;
    canvas.FrameRect(r);
    const int rows = std::min(items_.Count(), dropDownCount_);
    const int first = FirstVisibleRow();
    const int h = ItemHeight();
    TFont normal;
    // The highlighted row changes the font colour, so each row starts again from this copy.
    normal.Assign(canvas.Font);
    for (int i = 0; i < rows; ++i) {
        const int index = first + i;
        const TRect row{r.Left + 1, r.Top + 1 + i * h, r.Right - 1, r.Top + 1 + (i + 1) * h};
        canvas.Font.Assign(normal);
        if (index == hot_) {
            canvas.Brush.Style = bsSolid;
            canvas.Brush.Color = clHighlight;
            canvas.FillRect(row);
            canvas.Font.SetColor(clHighlightText);
        }
        canvas.Brush.Style = bsClear;
        canvas.TextRect(TRect{row.Left + 2, row.Top, row.Right, row.Bottom}, items_[index], taLeftJustify, true);
    }
}
