// Radio buttons: checking one unchecks the other radio buttons of the same parent.
//
// A click checks the button and runs OnClick. Setting Checked to true in code runs OnClick
// when the state changes; SetChecked(v, AllowCallback::No) sets it silently. Buttons that
// get unchecked because a sibling was checked run no handler. The arrow keys move the focus
// to the previous (Up, Left) or next (Down, Right) radio button of the same parent, round
// the group, and check it; Alt with the caption's "&" letter focuses and checks one.
#pragma once

#include "Control.h"

class TRadioButton : public TWinControl {
public:
    explicit TRadioButton(TComponent* owner);
    AnsiString ClassName() const override { return "TRadioButton"; }

    bool Checked() const { return checked_; }
    void SetChecked(bool checked, AllowCallback callback = AllowCallback::Yes);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

    void Click() override;
    void PaintControl(TCanvas& canvas) override;
    bool WantsAccelerator(int key) const override;
    void AcceleratorPressed() override;

protected:
    bool Focusable() const override { return true; }
    void KeyUp(int& key, TShiftState shift) override;
    void KeyDown(int& key, TShiftState shift) override;

private:
    void UncheckSiblings();
    bool checked_ = false;
    TAlignment alignment_ = taRightJustify;
};
