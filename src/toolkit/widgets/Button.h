// Push buttons.
//
// A click sets the form's ModalResult to the button's (when it has one), then runs OnClick:
// a button with ModalResult mrOk ends a modal showing by itself. On its form, Enter presses
// the Default button (or the focused button) and Escape the Cancel button; both finish the
// focused control first (TForm::ValidateActiveControl). Alt with the caption's "&" letter
// presses it the same way. The focused button wears a dotted focus frame; a pressed one
// looks pressed only while the mouse button is held on it.
#pragma once

#include "Control.h"

class TButton : public TWinControl {
public:
    explicit TButton(TComponent* owner);
    AnsiString ClassName() const override { return "TButton"; }

    TModalResult ModalResult() const { return modalResult_; }
    void SetModalResult(TModalResult result) { modalResult_ = result; }
    bool Default() const { return default_; }
    void SetDefault(bool on);
    bool Cancel() const { return cancel_; }
    void SetCancel(bool on) { cancel_ = on; }

    void Click() override;
    // Enter when focused; otherwise Enter when Default, Escape when Cancel.
    bool AnswersDialogKey(int key, bool focused) const override;
    void PaintControl(TCanvas& canvas) override;
    bool WantsAccelerator(int key) const override;
    void AcceleratorPressed() override;

protected:
    bool Focusable() const override { return true; }
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;
    void KeyUp(int& key, TShiftState shift) override;
    void MouseCaptureLost() override;

private:
    TModalResult modalResult_ = mrNone;
    bool default_ = false;
    bool cancel_ = false;
    bool pressed_ = false;
};
