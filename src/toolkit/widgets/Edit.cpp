/*
 * Edits a single line of text with a selection, a caret and sideways scrolling. selStart_ and
 * selLength_ give the selected range, caretAtStart_ tells at which end the caret is, and scroll_
 * is how many pixels of text are hidden on the left. Caret keys and the mouse go through Select;
 * typing, deleting, cutting and pasting go through ReplaceSelection, which applies the length
 * limit and sets modified_. After moving the caret or changing the text, ScrollToCaret must run to
 * bring the caret back into view. Handlers may destroy the edit, so methods that go on after such
 * calls check a life token.
 */
#include "Edit.h"

#include <algorithm>

#include "Backend.h"
#include "Form.h"
#include "Renderer.h"
#include "UpDown.h"
#include "VirtualKeys.h"

namespace {

// Control characters count as blanks too. The unsigned type matters: as a negative char, a letter
// above 127 would pass for a blank.
bool IsBlank(unsigned char c) { return c <= ' '; }

// The start of the word left of `from`, and the start of the next word right of it.
int WordLeft(const AnsiString& text, int from) {
    // Blanks are skipped first, then the word: in "ab cd" position 5 gives 3, and position 3 gives
    // 0.
    int i = from;
    while (i > 0 && IsBlank(text[i - 1])) --i;
    while (i > 0 && !IsBlank(text[i - 1])) --i;
    return i;
}

int WordRight(const AnsiString& text, int from) {
    // The other way round, the rest of the word and then the blanks: in "ab cd" position 0 gives
    // 3.
    int i = from;
    const int n = text.Length();
    while (i < n && !IsBlank(text[i])) ++i;
    while (i < n && IsBlank(text[i])) ++i;
    return i;
}

}  // namespace

TEdit::TEdit(TComponent* owner) : TWinControl(owner) {
    SetColor(clWindow);
    SetTabStop(true);
    SetBounds(0, 0, 121, 21);
}

TEdit::~TEdit() {
    // The up-down points back at this edit, and that pointer must not outlive it.
    if (upDown_) upDown_->associate_ = nullptr;
}

void TEdit::SetBorderStyle(TBorderStyle style) {
    if (style == borderStyle_) return;
    borderStyle_ = style;
    ScrollToCaret();
    Invalidate();
}

void TEdit::SetSelStart(int position) {
    const int p = std::clamp(position, 0, Text().Length());
    Select(p, p);
}

void TEdit::SetSelLength(int length) {
    // The length is cut to what follows selStart_, so the start has to be set before the length.
    // The caret goes to the right end.
    selLength_ = std::clamp(length, 0, Text().Length() - selStart_);
    caretAtStart_ = false;
    ScrollToCaret();
    Invalidate();
}

void TEdit::SelectAll() { Select(0, Text().Length()); }

AnsiString TEdit::SelText() const { return Text().SubString(selStart_, selLength_); }

// The two ends may come in either order and out of range: Select(5, 2) stores start 2, length 3
// and the caret at the left end, so a further Shift+Left goes on from 2 while 5 stays put.
void TEdit::Select(int anchor, int caret) {
    const int n = Text().Length();
    anchor = std::clamp(anchor, 0, n);
    caret = std::clamp(caret, 0, n);
    selStart_ = std::min(anchor, caret);
    selLength_ = std::abs(caret - anchor);
    caretAtStart_ = caret < anchor;
    ScrollToCaret();
    Invalidate();
}

void TEdit::TextChanged() {
    // Code that sets the text keeps the selection where it still fits.
    selStart_ = std::min(selStart_, Text().Length());
    // Uses the start already cut to the new text: start 4 and length 2 in a text now 5 long leave
    // length 1.
    selLength_ = std::min(selLength_, Text().Length() - selStart_);
    ScrollToCaret();
    Invalidate();
    auto alive = LifeToken();
    // The up-down hears of the new text before OnChange runs; the token covers the case that its
    // work destroys the edit.
    if (upDown_) upDown_->EditTextChanged(Text());
    if (!alive.expired()) Change();
}

void TEdit::Change() {
    if (OnChange) OnChange(this);
}

void TEdit::Resize() {
    TWinControl::Resize();
    ScrollToCaret();
}

void TEdit::ReplaceSelection(const AnsiString& with) {
    const AnsiString text = Text();
    AnsiString replacement = with;
    if (maxLength_ > 0) {
        // The selected characters make room for the new ones: with a limit of 10, 9 characters and
        // 3 of them selected, 10 - (9 - 3) = 4 may be inserted.
        const int room = maxLength_ - (text.Length() - selLength_);
        if (room <= 0) return;
        replacement = replacement.SubString(0, room);
    }
    const AnsiString next = text.SubString(0, selStart_) + replacement + text.SubString(selStart_ + selLength_, text.Length());
    const int caret = selStart_ + replacement.Length();
    modified_ = true;
    // Set before SetText, so that code run by the change already finds the caret behind the
    // inserted text.
    selStart_ = caret;
    selLength_ = 0;
    caretAtStart_ = false;
    auto alive = LifeToken();
    SetText(next);
    if (alive.expired()) return;
    // A handler may have put in a shorter text of its own, so the caret is limited again.
    selStart_ = std::min(caret, Text().Length());
    ScrollToCaret();
}

void TEdit::CopyToClipboard() {
    if (selLength_ > 0) CurrentBackend().SetClipboardText(SelText());
}

void TEdit::CutToClipboard() {
    // A read-only edit does not even copy on a cut.
    if (readOnly_ || selLength_ == 0) return;
    CopyToClipboard();
    ReplaceSelection({});
}

void TEdit::PasteFromClipboard() {
    if (readOnly_) return;
    // One line: the text up to its first line break, without other control characters.
    const AnsiString clip = CurrentBackend().ClipboardText();
    std::string line;
    for (int i = 0; i < clip.Length(); ++i) {
        const unsigned char c = clip[i];
        if (c == '\r' || c == '\n') break;
        // Tabs and other control characters are dropped, not turned into blanks.
        if (c >= ' ') line += static_cast<char>(c);
    }
    // With nothing to insert and nothing selected, the text and modified_ stay untouched.
    if (!line.empty() || selLength_ > 0) ReplaceSelection(AnsiString(line.data(), line.size()));
}

void TEdit::KeyDown(int& key, TShiftState shift) {
    auto alive = LifeToken();
    TWinControl::KeyDown(key, shift);
    if (key == 0 || alive.expired()) return;
    const AnsiString text = Text();
    const int length = text.Length();
    const bool extend = shift.Contains(ssShift);
    const bool ctrl = shift.Contains(ssCtrl);
    // Moves the caret: with Shift the selection grows from its anchor, else it collapses.
    auto moveTo = [&](int caret) { Select(extend ? AnchorPos() : caret, caret); };
    switch (key) {
    // Without Shift or Ctrl a selection collapses to the side of the arrow and the caret goes no
    // further: with 2 to 5 selected, Left gives 2 and Right gives 5. Steps past either end of the
    // text are caught by the clamping in Select.
    case VK_LEFT:
        if (ctrl) moveTo(WordLeft(text, CaretPos()));
        else if (!extend && selLength_ > 0) Select(selStart_, selStart_);
        else moveTo(CaretPos() - 1);
        key = 0;
        break;
    case VK_RIGHT:
        if (ctrl) moveTo(WordRight(text, CaretPos()));
        else if (!extend && selLength_ > 0) Select(selStart_ + selLength_, selStart_ + selLength_);
        else moveTo(CaretPos() + 1);
        key = 0;
        break;
    case VK_HOME:
        moveTo(0);
        key = 0;
        break;
    case VK_END:
        moveTo(length);
        key = 0;
        break;
    case VK_BACK:
        if (!readOnly_) {
            // With no selection, the characters to delete are selected first and then removed like
            // any other selection: the caret at 4 becomes start 3, length 1. The length must be
            // worked out before selStart_ moves.
            if (selLength_ == 0 && selStart_ > 0) {
                const int from = ctrl ? WordLeft(text, selStart_) : selStart_ - 1;
                selLength_ = selStart_ - from;
                selStart_ = from;
            }
            if (selLength_ > 0) ReplaceSelection({});
        }
        key = 0;
        break;
    case VK_DELETE:
        // The whole set of shift keys is compared, so Ctrl+Shift+Delete is not a cut and deletes
        // up to the next word.
        if (shift.Keys() == ssShift) {
            CutToClipboard();
        } else if (!readOnly_) {
            if (selLength_ == 0 && selStart_ < length) selLength_ = ctrl ? WordRight(text, selStart_) - selStart_ : 1;
            if (selLength_ > 0) ReplaceSelection({});
        }
        key = 0;
        break;
    case VK_INSERT:
        if (shift.Keys() == ssCtrl) CopyToClipboard();
        else if (shift.Keys() == ssShift) PasteFromClipboard();
        key = 0;
        break;
    case 'A':
    case 'C':
    case 'X':
    case 'V':
        // Only Ctrl alone counts. With Ctrl+Alt, which is how Windows reports AltGr, the key
        // passes on and can still type a character.
        if (shift.Keys() == ssCtrl) {
            if (key == 'A') SelectAll();
            else if (key == 'C') CopyToClipboard();
            else if (key == 'X') CutToClipboard();
            else PasteFromClipboard();
            key = 0;
        }
        break;
    case VK_UP:
    case VK_DOWN:
        if (upDown_ && upDown_->ArrowKeys() && upDown_->EffectivelyEnabled()) {
            // Taken before key is cleared, because the direction comes from it.
            const TUDBtnType button = key == VK_UP ? btNext : btPrev;
            key = 0;
            // What the edit holds is finished first, as an arrow click would.
            TUpDown* ud = upDown_;
            // FinishEdit can destroy the edit or the up-down. From here on only the local pointer
            // is used, and Step runs only while its token is alive.
            auto udAlive = ud->LifeToken();
            if (ud->FinishEdit() && !udAlive.expired()) ud->Step(button);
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
    // Selected before the base call, so a handler run by it can still set another selection.
    if (autoSelect_) SelectAll();
    TWinControl::DoEnter();
}

TRect TEdit::TextArea() const {
    const int border = borderStyle_ == bsSingle ? 2 : 0;
    // A control smaller than its borders gets an empty area, not one with negative width.
    return TRect{border, border, std::max(border, Width() - border), std::max(border, Height() - border)};
}

int TEdit::PositionAt(int x) const {
    // The character boundary nearest the point.
    const AnsiString text = Text();
    // Undoes the offset PaintControl draws with: one pixel of margin, less scroll_.
    const int at = x - (TextArea().Left + 1) + scroll_;
    int prev = 0;
    for (int i = 1; i <= text.Length(); ++i) {
        const int w = fonts::Measure(Font(), text.SubString(0, i)).X;
        // Compares with the middle of each character: with boundaries at 0, 6 and 12, point 8 is
        // past 3 but before 9 and gives position 1. A point beyond the last middle gives the end
        // of the text.
        if (at < (prev + w) / 2) return i - 1;
        prev = w;
    }
    return text.Length();
}

void TEdit::ScrollToCaret() {
    const TRect area = TextArea();
    const int room = std::max(1, area.Width() - 3);  // what the text may fill, caret included
    const AnsiString text = Text();
    if (text.IsEmpty()) {
        scroll_ = 0;
        return;
    }
    const int total = fonts::Measure(Font(), text).X;
    const int caret = fonts::Measure(Font(), text.SubString(0, CaretPos())).X;
    // No empty space after the end while the start is out of view.
    scroll_ = std::min(scroll_, std::max(0, total - room));
    // With a text of 200 pixels, room for 100 and the caret at 150, scroll_ goes from 0 to 50;
    // moving the caret to the start then brings it back to 0 by the next test. In between, the
    // view stays still.
    if (caret - scroll_ > room) scroll_ = caret - room;
    if (caret < scroll_) scroll_ = caret;
    scroll_ = std::max(0, scroll_);
}

void TEdit::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    // The second press of a double click keeps the word its DblClick selected.
    if (button == mbLeft && !shift.Contains(ssDouble)) {
        const int at = PositionAt(x);
        // Shift keeps the old anchor and moves only the caret end; a plain press puts both at the
        // same place.
        Select(shift.Contains(ssShift) ? AnchorPos() : at, at);
    }
    TWinControl::MouseDown(button, shift, x, y);
}

void TEdit::MouseMove(TShiftState shift, int x, int y) {
    // Dragging with the button held selects from where it went down.
    if (MouseCaptured() && shift.Contains(ssLeft)) Select(AnchorPos(), PositionAt(x));
    TWinControl::MouseMove(shift, x, y);
}

void TEdit::DblClick() {
    // The word at the press (the first press put the caret there); a run of blanks counts
    // as one word.
    const AnsiString text = Text();
    const int n = text.Length();
    if (n > 0) {
        // With the caret behind the last character, that character decides which run is taken.
        const int at = std::min(CaretPos(), n - 1);
        const bool blank = IsBlank(text[at]);
        int from = at, to = at + 1;
        while (from > 0 && IsBlank(text[from - 1]) == blank) --from;
        while (to < n && IsBlank(text[to]) == blank) ++to;
        Select(from, to);
    }
    TWinControl::DblClick();
}

void TEdit::PaintControl(TCanvas& canvas) {
    // Scrolled again with the current text, font and size, since the drawing offset below depends
    // on scroll_.
    ScrollToCaret();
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
    const int x = r.Left + 1 - scroll_;
    const int y = r.Top + (r.Height() - lineHeight) / 2;
    if (!EffectivelyEnabled()) canvas.Font.SetColor(clGrayText);
    // Text stays inside the field, within what the control may draw on anyway.
    ClipTo(canvas, r);
    canvas.Brush.Style = bsClear;
    const bool focused = Focused();
    // The highlight is drawn only with the focus; without it the selection is kept but the text
    // looks plain. The line is drawn in three pieces, placed by the measured widths of the text
    // before the selection and up to its end.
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
        // The normal colour comes back for the text after the selection.
        canvas.Font.Assign(normal);
        canvas.TextOut(x + b, y, text.SubString(selStart_ + selLength_, text.Length()));
    } else {
        canvas.TextOut(x, y, text);
    }
    // The caret shows where the focus is, in a read-only edit too.
    if (focused) {
        const int cx = x + fonts::Measure(canvas.Font, text.SubString(0, CaretPos())).X;
        canvas.Brush.Style = bsSolid;
        canvas.Brush.Color = clWindowText;
        canvas.FillRect(TRect{cx, y, cx + 1, y + lineHeight});
    }
}
