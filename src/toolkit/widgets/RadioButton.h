// Radio buttons: checking one unchecks the other radio buttons of the same parent.
//
// A click checks the button and runs OnClick. Setting Checked to true in code runs OnClick
// when the state changes; SetChecked(v, AllowCallback::No) sets it silently. Buttons that
// get unchecked because a sibling was checked run no handler.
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

protected:
    bool Focusable() const override { return true; }
    void KeyUp(int& key, TShiftState shift) override;

private:
    void UncheckSiblings();
    bool checked_ = false;
    TAlignment alignment_ = taRightJustify;
};
