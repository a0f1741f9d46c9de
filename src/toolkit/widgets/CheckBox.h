// Check boxes.
//
// A click (mouse, Space, or Click()) toggles Checked first and then runs OnClick, so the
// handler sees the new state. Setting Checked in code runs OnClick as well when the state
// changes; SetChecked(v, AllowCallback::No) sets it silently.
#pragma once

#include "Control.h"

enum TCheckBoxState { cbUnchecked, cbChecked, cbGrayed };

class TCheckBox : public TWinControl {
public:
    explicit TCheckBox(TComponent* owner);
    AnsiString ClassName() const override { return "TCheckBox"; }

    bool Checked() const { return checked_; }
    void SetChecked(bool checked, AllowCallback callback = AllowCallback::Yes);
    TCheckBoxState State() const { return checked_ ? cbChecked : cbUnchecked; }
    // taRightJustify (default): box on the left, caption to its right.
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);

    void Click() override;
    void PaintControl(TCanvas& canvas) override;
    // Alt with the caption's "&" letter focuses and toggles it.
    bool WantsAccelerator(int key) const override;
    void AcceleratorPressed() override;

protected:
    bool Focusable() const override { return true; }
    void KeyUp(int& key, TShiftState shift) override;

private:
    bool checked_ = false;
    TAlignment alignment_ = taRightJustify;
};

// Side of the square box (and of the radio button's circle).
constexpr int kCheckMarkSize = 13;
