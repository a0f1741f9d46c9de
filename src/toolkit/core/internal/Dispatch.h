// Delivering input to controls, and what the dispatcher remembers
// between events (the control holding the mouse, the open popup, the active form, the last
// press for double clicks, the hint under the pointer).
#pragma once

#include <memory>
#include <vector>

#include <cstdint>

#include "Backend.h"
#include "Graphics.h"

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
    // How many modal showings (forms and message boxes) have started; a handler that ran one
    // told the user something.
    unsigned modalRuns = 0;
    // A modal showing starts: the held mouse button is let go (the control hears of it) and
    // the hint goes.
    void ModalStarting();
    // Lets go of the mouse capture, telling the control that held it.
    void ReleaseCapture();

    // Double clicks: a second press of the same button on the same control within this time
    // and this distance (pixels each way).
    static constexpr std::int64_t kDoubleClickMs = 500;
    static constexpr int kDoubleClickDistance = 2;

    // Hints (TApplication::kHintPauseMs): the hint shown on `form`, if any: its text (lines split at "\n") and its rectangle in
    // form coordinates; the renderer draws it above everything.
    bool HintShown(const TForm& form) const;
    AnsiString HintText() const { return hintText_; }
    TRect HintRect() const { return hintRect_; }
    void CancelHint();

private:
    void MouseDown(TForm& form, const InputEvent& e);
    void MouseUp(TForm& form, const InputEvent& e);
    void MouseMove(TForm& form, const InputEvent& e);
    void KeyDown(TForm& form, const InputEvent& e);
    void KeyUp(TForm& form, const InputEvent& e);
    void KeyPress(TForm& form, const InputEvent& e);
    void PressDialogControl(TForm& form, TWinControl& control);
    void HoverMoved(TForm& form, int x, int y);
    void HintTimer();
    void HideHint();

    TControl* capture_ = nullptr;
    std::weak_ptr<const void> captureAlive_;
    TWinControl* popup_ = nullptr;
    std::weak_ptr<const void> popupAlive_;
    std::vector<TForm*> forms_;
    std::vector<TForm*> activation_;  // most recent last

    TControl* lastDown_ = nullptr;
    std::weak_ptr<const void> lastDownAlive_;
    TMouseButton lastButton_ = mbLeft;
    std::int64_t lastDownAt_ = 0;
    int lastX_ = 0, lastY_ = 0;

    TTimer* hintTimer_ = nullptr;          // made on first use, lives for the process
    TControl* hintControl_ = nullptr;      // whose hint waits or shows
    std::weak_ptr<const void> hintAlive_;
    TForm* hintForm_ = nullptr;
    std::weak_ptr<const void> hintFormAlive_;
    TPoint hintAt_;                        // the pointer, form coordinates
    bool hintShown_ = false;
    AnsiString hintText_;
    TRect hintRect_;
};
