// One-line text edits.
//
// Text changes, by typing or by code, run OnChange. Typing inserts at the caret and replaces
// the selection; Backspace and Delete remove the selection or one character. The caret
// moves with Left, Right (Ctrl: by words), Home and End; with Shift held these extend the
// selection from where it started, and so does dragging with the mouse or a Shift+click. A
// double click selects the word under the pointer, Ctrl+A the whole text. Ctrl+C (or
// Ctrl+Insert) copies the selection to the clipboard, Ctrl+X (Shift+Delete) cuts it, Ctrl+V
// (Shift+Insert) pastes the clipboard's first line over it. The text scrolls sideways so the
// caret stays in view. Entering by Tab selects the whole text (AutoSelect), so typing
// replaces it. A read-only edit takes the focus and shows its caret but takes no typing,
// cutting or pasting. An edit bound to an up-down (TUpDown::SetAssociate) hands every new
// text to it, and Up/Down keys step it.
#pragma once

#include "Control.h"


class TEdit : public TWinControl {
public:
    explicit TEdit(TComponent* owner);
    ~TEdit() override;
    AnsiString ClassName() const override { return "TEdit"; }

    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool on) { readOnly_ = on; }
    TBorderStyle BorderStyle() const { return borderStyle_; }  // bsSingle: sunken 3-D border
    void SetBorderStyle(TBorderStyle style);
    int MaxLength() const { return maxLength_; }  // 0: no limit
    void SetMaxLength(int length) { maxLength_ = length < 0 ? 0 : length; }
    bool AutoSelect() const { return autoSelect_; }
    void SetAutoSelect(bool on) { autoSelect_ = on; }
    bool Modified() const { return modified_; }
    void SetModified(bool on) { modified_ = on; }

    int SelStart() const { return selStart_; }
    void SetSelStart(int position);
    int SelLength() const { return selLength_; }
    void SetSelLength(int length);
    void SelectAll();
    AnsiString SelText() const;
    // Where the caret stands (one end of the selection).
    int CaretPos() const { return caretAtStart_ ? selStart_ : selStart_ + selLength_; }
    // The clipboard actions of the keys above.
    void CopyToClipboard();
    void CutToClipboard();
    void PasteFromClipboard();
    // How far the text is scrolled to the left, in pixels (0: its start is in view).
    int ScrollOffset() const { return scroll_; }

    TNotifyEvent OnChange;

    TUpDown* UpDown() const { return upDown_; }
    void PaintControl(TCanvas& canvas) override;

protected:
    bool Focusable() const override { return true; }
    void TextChanged() override;
    void KeyDown(int& key, TShiftState shift) override;
    void KeyPress(char& key) override;
    void DoEnter() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseMove(TShiftState shift, int x, int y) override;
    void DblClick() override;
    void Resize() override;
    virtual void Change();

private:
    friend class TUpDown;
    void ReplaceSelection(const AnsiString& with);
    // Selects from `anchor` to `caret` (either order) and scrolls the caret into view.
    void Select(int anchor, int caret);
    int AnchorPos() const { return caretAtStart_ ? selStart_ + selLength_ : selStart_; }
    // The text's rectangle inside the border, and the character boundary nearest x.
    TRect TextArea() const;
    int PositionAt(int x) const;
    void ScrollToCaret();

    bool readOnly_ = false;
    TBorderStyle borderStyle_ = bsSingle;
    int maxLength_ = 0;
    bool autoSelect_ = true;
    bool modified_ = false;
    int selStart_ = 0;
    int selLength_ = 0;
    bool caretAtStart_ = false;
    int scroll_ = 0;
    bool enteringByTab_ = false;
    TUpDown* upDown_ = nullptr;
};
