#include "internal/Dispatch.h"

#include <algorithm>
#include <cstdlib>
#include <functional>

#include "Application.h"
#include "Clock.h"
#include "Control.h"
#include "Form.h"
#include "Timer.h"
#include "VirtualKeys.h"

EventDispatch& EventDispatch::Instance() {
    static EventDispatch instance;
    return instance;
}

namespace {

bool Alive(const std::weak_ptr<const void>& token) { return !token.expired(); }

TShiftState WithButton(TShiftState shift, TMouseButton button) {
    switch (button) {
    case mbLeft: return shift | ssLeft;
    case mbRight: return shift | ssRight;
    case mbMiddle: return shift | ssMiddle;
    }
    return shift;
}

// Point in form client coordinates -> the control's own coordinates.
TPoint Local(const TControl* control, int x, int y) {
    TPoint o = control->OriginInForm();
    return {x - o.X, y - o.Y};
}

// The control of `form` that a dialog key presses (a Default button for Enter, a Cancel one
// for Escape), first in child order. Only controls that are showing and enabled count.
TWinControl* DialogControl(TWinControl* parent, int key) {
    for (int i = 0; i < parent->ControlCount(); ++i) {
        TControl* c = parent->Controls(i);
        if (!c->Visible() || !c->Enabled()) continue;
        auto* w = dynamic_cast<TWinControl*>(c);
        if (!w) continue;
        if (w->AnswersDialogKey(key, false)) return w;
        if (TWinControl* found = DialogControl(w, key)) return found;
    }
    return nullptr;
}

}  // namespace

void EventDispatch::Deliver(const InputEvent& event) {
    TForm* form = event.form;
    if (!form) return;
    // A form may have gone between the window system's event and now.
    if (std::find(forms_.begin(), forms_.end(), form) == forms_.end()) return;
    try {
        switch (event.kind) {
        case InputEventKind::CloseRequest:
            if (form->Visible() && form->Enabled()) form->Close();
            return;
        case InputEventKind::Resized:
            form->SetBounds(form->Left(), form->Top(), std::max(0, event.width) + form->FrameWidth(),
                            std::max(0, event.height) + form->FrameHeight());
            return;
        case InputEventKind::Moved:
            // Where the user put it: a later change of size keeps that place.
            form->SetBounds(event.x, event.y, form->Width(), form->Height());
            return;
        case InputEventKind::MouseLeave:
            if (hintForm_ == form) CancelHint();
            return;
        default:
            break;
        }
        // Input goes only to shown forms that take it (a modal showing disables the others).
        if (!form->Visible() || !form->Enabled()) return;
        switch (event.kind) {
        case InputEventKind::MouseDown: MouseDown(*form, event); break;
        case InputEventKind::MouseUp: MouseUp(*form, event); break;
        case InputEventKind::MouseMove: MouseMove(*form, event); break;
        case InputEventKind::KeyDown: KeyDown(*form, event); break;
        case InputEventKind::KeyUp: KeyUp(*form, event); break;
        case InputEventKind::KeyPress: KeyPress(*form, event); break;
        default: break;
        }
    } catch (...) {
        if (Application) Application->HandleException(std::current_exception());
        else throw;
    }
}

void EventDispatch::MouseDown(TForm& form, const InputEvent& e) {
    CancelHint();
    Activate(&form);
    // An open popup takes the click; a click elsewhere only closes it (a click on its own
    // control too, which would otherwise open it again).
    if (TWinControl* owner = OpenPopup()) {
        if (GetParentForm(owner) == &form && owner->PopupRect().Contains(e.x, e.y)) {
            if (e.button == mbLeft) owner->PopupClick(e.x, e.y);
            return;
        }
        owner->ClosePopup();
        TPoint o = owner->OriginInForm();
        if (TRect{o.X, o.Y, o.X + owner->Width(), o.Y + owner->Height()}.Contains(e.x, e.y)) return;
    }
    TControl* target = form.ControlAtPos(e.x, e.y);
    if (!target) target = &form;
    auto alive = target->LifeToken();
    // Pressing a control that takes the focus gives it the focus first (its OnExit/OnEnter
    // handlers run before the mouse handlers). When the control left refuses to go (its
    // handler told the user so in a message box, or kept the focus), the press is spent:
    // the button was released on the box meanwhile.
    if (auto* w = dynamic_cast<TWinControl*>(target); w && w != &form && w->CanFocus() && !w->Focused()) {
        const unsigned runs = modalRuns;
        w->SetFocus();
        if (!Alive(alive)) return;
        if (modalRuns != runs || !w->Focused()) {
            lastDown_ = nullptr;
            return;
        }
    }
    // A second press of the same button on the same control, soon and near enough.
    const std::int64_t now = CurrentClock().Milliseconds();
    const bool isDouble = lastDown_ == target && Alive(lastDownAlive_) && lastButton_ == e.button &&
                          now - lastDownAt_ <= kDoubleClickMs && std::abs(e.x - lastX_) <= kDoubleClickDistance &&
                          std::abs(e.y - lastY_) <= kDoubleClickDistance;
    if (isDouble) {
        lastDown_ = nullptr;  // a third press starts again
    } else {
        lastDown_ = target;
        lastDownAlive_ = alive;
        lastButton_ = e.button;
        lastDownAt_ = now;
        lastX_ = e.x;
        lastY_ = e.y;
    }
    capture_ = target;
    captureAlive_ = alive;
    TPoint p = Local(target, e.x, e.y);
    TShiftState shift = WithButton(e.shift, e.button);
    if (isDouble) {
        shift |= ssDouble;
        if (e.button == mbLeft) {
            target->DblClick();
            if (!Alive(alive)) return;
        }
    }
    target->MouseDown(e.button, shift, p.X, p.Y);
}

void EventDispatch::MouseUp(TForm& form, const InputEvent& e) {
    TControl* target = Captured();
    if (!target || GetParentForm(target) != &form) {
        target = form.ControlAtPos(e.x, e.y);
        if (!target) target = &form;
    }
    TPoint p = Local(target, e.x, e.y);
    auto alive = target->LifeToken();
    target->MouseUp(e.button, e.shift, p.X, p.Y);
    // Released after the handlers, so that MouseUp still sees the capture.
    if (capture_ == target || !Alive(alive)) {
        capture_ = nullptr;
        captureAlive_.reset();
    }
}

void EventDispatch::MouseMove(TForm& form, const InputEvent& e) {
    TControl* target = Captured();
    if (!target || GetParentForm(target) != &form) {
        target = form.ControlAtPos(e.x, e.y);
        if (!target) target = &form;
    }
    TPoint p = Local(target, e.x, e.y);
    auto alive = form.LifeToken();
    target->MouseMove(e.shift, p.X, p.Y);
    if (Alive(alive) && !Captured()) HoverMoved(form, e.x, e.y);
}

namespace {

// Hands a key to the focused control (or the form when nothing can take focus), the form
// first when it previews keys. Returns the control that got it, or null when a handler
// swallowed the key (set it to 0) or freed the form or the target on the way.
template <class Value, class Call>
TWinControl* RouteKey(TForm& form, Value& value, Call call) {
    TWinControl* target = form.ActiveControl();
    if (!target || !target->CanFocus()) target = &form;
    auto formAlive = form.LifeToken();
    auto targetAlive = target->LifeToken();
    if (form.KeyPreview() && target != &form) {
        call(form, value);
        if (value == 0 || !Alive(formAlive) || !Alive(targetAlive)) return nullptr;
    }
    call(*target, value);
    if (value == 0 || !Alive(formAlive)) return nullptr;
    return target;
}

}  // namespace

void EventDispatch::KeyDown(TForm& form, const InputEvent& e) {
    CancelHint();
    int key = e.key;
    TWinControl* target = RouteKey(form, key, [&](TWinControl& c, int& k) { c.KeyDown(k, e.shift); });
    if (!target) return;
    // Dialog keys the focused control left alone.
    const TShiftState mods = e.shift.Keys();
    if (key == VK_TAB && !mods.Contains(ssCtrl) && !mods.Contains(ssAlt)) {
        form.SelectNext(!mods.Contains(ssShift));
    } else if (key == VK_RETURN && mods.Empty()) {
        // Enter presses the focused button, or else the form's default button.
        if (target->AnswersDialogKey(VK_RETURN, true)) target->Click();
        else if (TWinControl* c = DialogControl(&form, VK_RETURN)) PressDialogControl(form, *c);
    } else if (key == VK_ESCAPE && mods.Empty()) {
        if (TWinControl* c = DialogControl(&form, VK_ESCAPE)) PressDialogControl(form, *c);
    } else if (mods == ssAlt && ((key >= 'A' && key <= 'Z') || (key >= '0' && key <= '9'))) {
        std::function<TControl*(TWinControl*)> find = [&](TWinControl* parent) -> TControl* {
            for (int i = 0; i < parent->ControlCount(); ++i) {
                TControl* c = parent->Controls(i);
                if (!c->Visible() || !c->Enabled()) continue;
                if (c->WantsAccelerator(key)) return c;
                if (auto* w = dynamic_cast<TWinControl*>(c))
                    if (TControl* found = find(w)) return found;
            }
            return nullptr;
        };
        if (TControl* c = find(&form)) c->AcceleratorPressed();
    }
}

void EventDispatch::PressDialogControl(TForm& form, TWinControl& control) {
    // The focused control is finished first, as leaving it would: what it refuses (a wrong
    // number, say) is not taken along by the key.
    auto alive = control.LifeToken();
    if (&control != form.ActiveControl() && !form.ValidateActiveControl()) return;
    if (!Alive(alive) || !control.Showing() || !control.EffectivelyEnabled()) return;
    control.Click();
}

void EventDispatch::KeyUp(TForm& form, const InputEvent& e) {
    int key = e.key;
    RouteKey(form, key, [&](TWinControl& c, int& k) { c.KeyUp(k, e.shift); });
}

void EventDispatch::KeyPress(TForm& form, const InputEvent& e) {
    char ch = e.ch;
    RouteKey(form, ch, [](TWinControl& c, char& k) { c.KeyPress(k); });
}

TControl* EventDispatch::Captured() const { return Alive(captureAlive_) ? capture_ : nullptr; }

void EventDispatch::ReleaseCapture() {
    TControl* c = Captured();
    capture_ = nullptr;
    captureAlive_.reset();
    if (c) c->MouseCaptureLost();
}

void EventDispatch::ModalStarting() {
    ++modalRuns;
    lastDown_ = nullptr;
    CancelHint();
    ReleaseCapture();
}

// --- Hints

bool EventDispatch::HintShown(const TForm& form) const {
    return hintShown_ && hintForm_ == &form && Alive(hintFormAlive_);
}

void EventDispatch::HideHint() {
    if (!hintShown_) return;
    hintShown_ = false;
    if (Alive(hintFormAlive_)) hintForm_->Invalidate();
}

void EventDispatch::CancelHint() {
    HideHint();
    hintControl_ = nullptr;
    hintAlive_.reset();
    hintForm_ = nullptr;
    hintFormAlive_.reset();
    if (hintTimer_) hintTimer_->SetEnabled(false);
}

void EventDispatch::HoverMoved(TForm& form, int x, int y) {
    // The control whose hint counts: the one under the pointer, or its nearest parent that
    // has a hint.
    TControl* c = form.ControlAtPos(x, y);
    if (!c) c = &form;
    while (c && c->Hint().IsEmpty()) c = c->Parent();
    if (c && GetParentForm(c) != &form) c = nullptr;
    hintAt_ = {x, y};
    if (c == hintControl_ && Alive(hintAlive_) && hintForm_ == &form) return;
    CancelHint();
    if (!c || !Application) return;
    hintControl_ = c;
    hintAlive_ = c->LifeToken();
    hintForm_ = &form;
    hintFormAlive_ = form.LifeToken();
    if (!hintTimer_) {
        hintTimer_ = new TTimer(nullptr);  // for the life of the process
        hintTimer_->SetEnabled(false);
        hintTimer_->OnTimer = [this](TObject*) { HintTimer(); };
    }
    hintTimer_->SetInterval(static_cast<unsigned>(TApplication::kHintPauseMs));
    hintTimer_->SetEnabled(true);
}

void EventDispatch::HintTimer() {
    if (hintShown_ || !Alive(hintAlive_) || !Alive(hintFormAlive_) || !hintControl_->Showing() ||
        !hintForm_->Visible() || !hintForm_->Enabled()) {
        CancelHint();
        return;
    }
    // Below the pointer, kept inside the form.
    hintText_ = hintControl_->Hint();
    TFont font;
    int w = 0, h = 0;
    const AnsiString text = hintText_;
    int start = 0;
    for (int i = 0; i <= text.Length(); ++i) {
        if (i < text.Length() && text[i] != '\n') continue;
        const AnsiString line = text.SubString(start, i - start);
        const TPoint size = fonts::Measure(font, line.IsEmpty() ? AnsiString(" ") : line);
        w = std::max(w, size.X);
        h += size.Y;
        start = i + 1;
    }
    w += 8;
    h += 4;
    int left = hintAt_.X, top = hintAt_.Y + 20;
    const int fw = hintForm_->ClientWidth(), fh = hintForm_->ClientHeight();
    if (left + w > fw) left = std::max(0, fw - w);
    if (top + h > fh) top = std::max(0, hintAt_.Y - h - 2);
    hintRect_ = TRect{left, top, left + w, top + h};
    hintShown_ = true;
    hintForm_->Invalidate();
    hintTimer_->SetInterval(static_cast<unsigned>(TApplication::kHintHideMs));
    hintTimer_->SetEnabled(true);
}

void EventDispatch::ControlLeaving(const TControl* control) {
    auto inside = [control](const TControl* c) {
        for (; c; c = c->Parent())
            if (c == control) return true;
        return false;
    };
    if (TControl* c = Captured(); c && inside(c)) {
        capture_ = nullptr;
        captureAlive_.reset();
    }
    if (TWinControl* owner = OpenPopup(); owner && inside(owner)) {
        popup_ = nullptr;
        popupAlive_.reset();
    }
    if (Alive(hintAlive_) && inside(hintControl_)) CancelHint();
}

void EventDispatch::SetOpenPopup(TWinControl* owner) {
    // Only another control's opening asks the open one to close; its owner closing it
    // (null) is not asked back.
    if (TWinControl* open = OpenPopup(); open && owner && open != owner) {
        popup_ = nullptr;
        open->ClosePopup();
    }
    popup_ = owner;
    popupAlive_ = owner ? owner->LifeToken() : std::weak_ptr<const void>();
}

TWinControl* EventDispatch::OpenPopup() const { return Alive(popupAlive_) ? popup_ : nullptr; }

void EventDispatch::FormCreated(TForm* form) { forms_.push_back(form); }

void EventDispatch::FormDestroyed(TForm* form) {
    if (hintForm_ == form) CancelHint();
    forms_.erase(std::remove(forms_.begin(), forms_.end(), form), forms_.end());
    activation_.erase(std::remove(activation_.begin(), activation_.end(), form), activation_.end());
}

void EventDispatch::Activate(TForm* form) {
    TForm* before = ActiveForm();
    // Hidden forms drop out of the history; `form` (if any) goes to its end.
    activation_.erase(std::remove_if(activation_.begin(), activation_.end(),
                                     [form](TForm* f) { return f == form || !f->Visible(); }),
                      activation_.end());
    if (form && form->Visible()) activation_.push_back(form);
    TForm* after = ActiveForm();
    if (after == before) return;
    if (before && before->OnDeactivate) before->OnDeactivate(before);
    if (after && after->OnActivate) after->OnActivate(after);
}

TForm* EventDispatch::ActiveForm() const {
    // The innermost modal form wins: it is the one that was shown last among the modal ones.
    for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
        if ((*it)->Visible() && (*it)->Modal()) return *it;
    for (auto it = activation_.rbegin(); it != activation_.rend(); ++it)
        if ((*it)->Visible()) return *it;
    return nullptr;
}
