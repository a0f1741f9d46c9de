// The application and the screen: form creation, the main loop, modal loops, timers on the
// installed clock, the exception display, and the screen's size and mouse cursor.
//
// The module works with the host's objects: `Application` and `Screen` are plain global
// pointers that start at the toolkit's own objects and that the module may point at the
// objects the host hands over (and back). The loop machinery (timer queue, scheduled
// deletions, the backend's event sink) belongs to the process, not to one object, so
// swapping the pointers changes nothing of what runs.
//
// The loop, one pass: deliver pending input (Backend::WaitForEvents), fire the timers that
// are due, in due order, run scheduled deletions, present what changed (Backend::Flush).
// Waiting lasts exactly until the next timer (TimeToNextTimer). Handlers that throw are
// caught by the loop and shown by HandleException; the loop goes on.
#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <stdexcept>

#include "Clock.h"
#include "Component.h"
#include "Control.h"
#include "Form.h"
#include "MessageBox.h"


class TApplication : public TComponent {
public:
    TApplication();
    explicit TApplication(TComponent* owner);
    ~TApplication() override;

    AnsiString ClassName() const override { return "TApplication"; }

    // Creates a form of class T owned by the application, stores it in `reference` and runs
    // its OnCreate. The first form created becomes the main form. If construction throws,
    // `reference` stays null and the exception goes on to the caller.
    template <class T>
    void CreateForm(T*& reference) {
        reference = nullptr;
        T* form = new T(this);
        reference = form;
        FormCreated(form);
    }

    TForm* MainForm() const { return mainForm_; }
    void SetMainForm(TForm* form) { mainForm_ = form; }
    AnsiString Title() const { return title_; }
    void SetTitle(const AnsiString& title) { title_ = title; }

    // --- The loop
    // Shows the main form and runs the loop until Terminate or until the main form closes.
    void Run();
    // One pass without waiting: pending input, due timers, deletions, repaints.
    void ProcessMessages();
    // One pass that waits for something to happen (input or the next timer) first.
    void HandleMessage();
    void Terminate() { terminated_ = true; }
    bool Terminated() const { return terminated_; }
    // How many modal loops are running.
    int ModalLevel() const;

    // --- Time
    // Milliseconds until the next timer is due (0 when one is due now), -1 with no timer.
    int TimeToNextTimer() const;
    // Virtual clock only (throws std::logic_error otherwise): runs the loop for `ms` of
    // virtual time, as the real loop would: every timer due in that time fires in due order
    // with the clock stepped to its due moment first; input the headless backend has
    // scheduled arrives at its moment. On return the clock stands at the end of the span (or
    // later, if a handler itself took virtual time, e.g. a synchronous sound).
    void AdvanceTime(std::int64_t ms);
    // Fires the timers that are due now; the loop calls it.
    void FireDueTimers();

    // --- Hints
    // The pointer resting this long on a control with a hint (its own or, failing that, the
    // nearest parent's) shows the hint below the pointer, inside the form, above everything
    // drawn there; it goes when the pointer moves to another control or leaves the window,
    // when a mouse button or a key goes down, when a modal box opens, or after the second
    // time. Lines break at "\n".
    static constexpr int kHintPauseMs = 500;
    static constexpr int kHintHideMs = 5000;

    // --- Errors and messages
    // What the loop does with an exception escaping a handler: OnException if set, else
    // ShowException.
    void HandleException(std::exception_ptr error);
    std::function<void(TObject* Sender, const std::exception& error)> OnException;
    // A message box with the error's message (an error without one shows an empty text).
    void ShowException(const std::exception& error);
    void ShowException(const AnsiString& message);
    // A message box by the platform's flag words (MB_OK | MB_ICONERROR, ...); returns the
    // modal result (mrOk, mrCancel, mrYes, ...). An empty caption gives the title.
    int MessageBox(const AnsiString& text, const AnsiString& caption = {}, unsigned flags = MB_OK);

    // --- The window system
    // Installs a backend for the whole process (null: the default headless one).
    void SetBackend(Backend* backend);
    Backend& GetBackend() const;

private:
    void FormCreated(TForm* form);
    void RunPass(int timeoutMs);

    TForm* mainForm_ = nullptr;
    AnsiString title_;
    bool terminated_ = false;
};

class TScreen : public TComponent {
public:
    TScreen();
    explicit TScreen(TComponent* owner);
    AnsiString ClassName() const override { return "TScreen"; }

    int Width() const;
    int Height() const;
    int PixelsPerInch() const { return pixelsPerInch_; }
    void SetPixelsPerInch(int ppi) { pixelsPerInch_ = ppi; }
    // crNone hides the mouse pointer everywhere; anything else shows it again.
    TCursor Cursor() const { return cursor_; }
    void SetCursor(TCursor cursor);

    // Every form that exists, in creation order.
    int FormCount() const;
    TForm* Forms(int index) const;
    // The form that takes keyboard input: the innermost modal form, else the last form
    // activated that is still shown; null when none is shown.
    TForm* ActiveForm() const;

private:
    int pixelsPerInch_ = 96;
    TCursor cursor_ = crDefault;
};

extern TApplication* Application;
extern TScreen* Screen;
