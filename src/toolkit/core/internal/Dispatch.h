// Internal to the toolkit: delivering input to controls, and what the dispatcher remembers
// between events (the control holding the mouse, the open drop-down list, the active form).
#pragma once

#include <memory>
#include <vector>

#include "Backend.h"

class TControl;
class TComboBox;
class TForm;

class EventDispatch : public EventSink {
public:
    static EventDispatch& Instance();

    void Deliver(const InputEvent& event) override;

    // The control that the pressed mouse button went down on, or null.
    TControl* Captured() const;
    // A control leaves the tree (destroyed, re-parented, hidden): forget it.
    void ControlLeaving(const TControl* control);

    // The open drop-down list (one at a time).
    void SetOpenDropDown(TComboBox* combo);
    TComboBox* OpenDropDown() const;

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
    TComboBox* dropDown_ = nullptr;
    std::weak_ptr<const void> dropDownAlive_;
    std::vector<TForm*> forms_;
    std::vector<TForm*> activation_;  // most recent last
};
