#include "RadioButton.h"

#include "internal/ButtonPaint.h"
#include "VirtualKeys.h"

TRadioButton::TRadioButton(TComponent* owner) : TWinControl(owner) {
    SetParentColor(true);
    SetTabStop(true);
    SetBounds(0, 0, 113, 17);
}

void TRadioButton::UncheckSiblings() {
    TWinControl* parent = Parent();
    if (!parent) return;
    for (int i = 0; i < parent->ControlCount(); ++i) {
        auto* other = dynamic_cast<TRadioButton*>(parent->Controls(i));
        if (other && other != this && other->checked_) {
            other->checked_ = false;
            other->Invalidate();
        }
    }
}

void TRadioButton::SetChecked(bool checked, AllowCallback callback) {
    if (checked == checked_) return;
    checked_ = checked;
    Invalidate();
    if (!checked) return;
    UncheckSiblings();
    if (callback == AllowCallback::Yes) TControl::Click();
}

void TRadioButton::SetAlignment(TAlignment alignment) {
    if (alignment == alignment_) return;
    alignment_ = alignment;
    Invalidate();
}

void TRadioButton::Click() {
    // A click always selects; the handler runs even when it was selected already, since the
    // user did click it.
    if (!checked_) SetChecked(true, AllowCallback::Yes);
    else TControl::Click();
}

void TRadioButton::KeyUp(int& key, TShiftState shift) {
    auto alive = LifeToken();
    TWinControl::KeyUp(key, shift);
    if (key == VK_SPACE && !alive.expired()) {
        key = 0;
        Click();
    }
}

void TRadioButton::PaintControl(TCanvas& canvas) { PaintCheckControl(canvas, *this, checked_, true, alignment_, Focused()); }
