// One-line text edits.
//
// Text changes, by typing or by code, run OnChange. Typing inserts at the caret and replaces
// the selection; Backspace and Delete remove; Left, Right, Home and End move the caret.
// Entering by Tab selects the whole text (AutoSelect), so typing replaces it. A read-only
// edit takes the focus but no typing. An edit bound to an up-down (TUpDown::SetAssociate)
// hands every new text to it, and Up/Down keys step it.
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
    virtual void Change();

private:
    friend class TUpDown;
    void ReplaceSelection(const AnsiString& with);

    bool readOnly_ = false;
    TBorderStyle borderStyle_ = bsSingle;
    int maxLength_ = 0;
    bool autoSelect_ = true;
    bool modified_ = false;
    int selStart_ = 0;
    int selLength_ = 0;
    bool enteringByTab_ = false;
    TUpDown* upDown_ = nullptr;
};
