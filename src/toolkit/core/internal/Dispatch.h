// Delivering input to controls, and what the dispatcher remembers
// between events (the control holding the mouse, the open popup, the active form).
#pragma once

#include <memory>
#include <vector>

#include "Backend.h"

#include "ToolkitFwd.h"

class EventDispatch : public EventSink {
public:
    static EventDispatch& Instance();

    void Deliver(const InputEvent& event) override;

    // The control that the pressed mouse button went down on, or null.
    TControl* Captured() const;
    // A control leaves the tree (destroyed, re-parented, hidden): forget it.
    void ControlLeaving(const TControl* control);

    // The open popup (one at a time): opening one asks the one open before to close; null
    // says the owner closed its own.
    void SetOpenPopup(TWinControl* owner);
    TWinControl* OpenPopup() const;

    // Forms: all that exist, in creation order, and the activation history.
    std::vector<TForm*>& Forms() { return forms_; }
    void FormCreated(TForm* form);
    void FormDestroyed(TForm* form);
    void Activate(TForm* form);
    TForm* ActiveForm() const;
    int modalLevel = 0;

private:
    void MouseDown(TForm& form, const InputEvent& e);
    void MouseUp(TForm& form, const InputEvent& e);
    void MouseMove(TForm& form, const InputEvent& e);
    void KeyDown(TForm& form, const InputEvent& e);
    void KeyUp(TForm& form, const InputEvent& e);
    void KeyPress(TForm& form, const InputEvent& e);

    TControl* capture_ = nullptr;
    std::weak_ptr<const void> captureAlive_;
    TWinControl* popup_ = nullptr;
    std::weak_ptr<const void> popupAlive_;
    std::vector<TForm*> forms_;
    std::vector<TForm*> activation_;  // most recent last
};
