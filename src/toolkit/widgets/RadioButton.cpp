/*
 * Turns clicks, Space, arrow keys and accelerators into the selection of one radio button among
 * its siblings. They meet in Click, which goes to SetChecked for a button not yet checked; that
 * stores the state and unchecks the siblings before it runs the handler, so the handler sees the
 * group settled. Base key handling and focus changes can run code that destroys a button, so life
 * tokens are tested before members are used again.
 */
#include "RadioButton.h"

#include <algorithm>
#include <vector>

#include "Label.h"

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

void TRadioButton::KeyDown(int& key, TShiftState shift) {
    auto alive = LifeToken();
    TWinControl::KeyDown(key, shift);
    if (key == 0 || alive.expired() || !shift.Keys().Empty()) return;
    int step = 0;
    if (key == VK_UP || key == VK_LEFT) step = -1;
    else if (key == VK_DOWN || key == VK_RIGHT) step = 1;
    TWinControl* parent = Parent();
    if (step == 0 || !parent) return;
    // The arrow is used up even when the group has no second member to go to.
    key = 0;
    // The group: the radio buttons of this parent that can take the focus, in child order.
    std::vector<TRadioButton*> group;
    // This button joins the group even if it cannot take the focus, so the search below finds it.
    for (int i = 0; i < parent->ControlCount(); ++i)
        if (auto* r = dynamic_cast<TRadioButton*>(parent->Controls(i)); r && (r == this || r->CanFocus())) group.push_back(r);
    if (group.size() < 2) return;
    const auto self = static_cast<int>(std::find(group.begin(), group.end(), this) - group.begin());
    const int n = static_cast<int>(group.size());
    // Adding n keeps the index from going negative: in a group of 3, Up from 0 gives (0 - 1 + 3) %
    // 3 = 2, and Down from 2 gives (2 + 1 + 3) % 3 = 0.
    TRadioButton* next = group[static_cast<std::size_t>((self + step + n) % n)];
    auto nextAlive = next->LifeToken();
    next->SetFocus();
    // Where the focus did not arrive, the neighbour stays unchecked.
    if (!nextAlive.expired() && next->Focused()) next->Click();
}

bool TRadioButton::WantsAccelerator(int key) const { return key != 0 && AccelKeyOf(Caption()) == key; }

void TRadioButton::AcceleratorPressed() {
    auto alive = LifeToken();
    if (CanFocus()) {
        SetFocus();
        if (alive.expired() || !Focused()) return;
    }
    Click();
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
