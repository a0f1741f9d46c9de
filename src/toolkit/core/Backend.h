// The seam between the toolkit and a window system.
//
// The toolkit keeps the whole control tree, the focus, the timers and the drawing (Renderer.h)
// to itself; a backend only puts top-level forms on the screen, shows what the renderer drew
// and turns the window system's input into InputEvents. Two backends exist: HeadlessBackend
// (tests, no display) and the SDL one (real windows).
//
// Threads: everything here runs on the loop's thread, the one that runs TApplication's loop.
// A backend never calls into the toolkit from another thread and never from inside the
// toolkit's calls into it, except where said below (the sink, during WaitForEvents).
//
// Calling sequence:
//  1. SetBackend(&backend) installs it (before forms are shown). The toolkit then gives it
//     the event sink with SetSink. The caller keeps ownership and keeps the backend alive
//     until another one is installed (SetBackend(nullptr) puts the default headless back).
//  2. TForm::Show / Visible=true  -> ShowForm(form); Hide / close -> HideForm(form).
//     While shown: FormChanged(form) when caption, bounds, border style or window state
//     change; Invalidate(form) when anything on it needs drawing; Update(form) when the form
//     must be on the screen now (a synchronous repaint, e.g. before a blocking sound).
//     A backend draws a form with RenderForm (Renderer.h) into a bitmap of the form's
//     client size and presents that.
//  3. The loop: Flush() (present what was invalidated), then WaitForEvents(timeout) with the
//     time until the next timer. WaitForEvents delivers the translated events through the
//     sink, synchronously, on the loop's thread; the toolkit dispatches each one to controls
//     (handlers may show and hide forms, run nested modal loops, change anything) before
//     Deliver returns.
//  4. Message boxes: ShowMessageBox(request), called from inside handlers; returns the answer.
//  5. A form that is destroyed is hidden first (HideForm); the backend drops every pointer
//     to it there.
#pragma once

#include <stdexcept>

#include "Events.h"
#include "Graphics.h"
#include "MessageBox.h"
#include "ToolkitFwd.h"

// A wait that can never end: a backend without a display throws it when the loop would wait
// for input nobody can give (a test that forgot to close a modal form). The loop lets it
// through instead of showing it like a handler's error.
class EHeadlessStall : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

enum class InputEventKind {
    MouseDown,     // button, x, y, shift
    MouseUp,       // button, x, y, shift
    MouseMove,     // x, y, shift
    KeyDown,       // key (virtual-key code), shift
    KeyUp,         // key, shift
    KeyPress,      // ch: one typed character, Windows-1250 (text input, not key codes)
    CloseRequest,  // the user asked the window to close (title bar button, Alt+F4)
    Resized,       // the window system gave the form a new client size: width, height
    Moved,         // the user moved the window: x, y of the form's outer corner on the screen
    MouseLeave,    // the pointer left the form's window
};

struct InputEvent {
    InputEventKind kind = InputEventKind::MouseMove;
    TForm* form = nullptr;          // the form whose window received the event
    TMouseButton button = mbLeft;
    int x = 0, y = 0;               // form client coordinates
    int key = 0;                    // virtual-key code (VirtualKeys.h)
    char ch = 0;
    int width = 0, height = 0;
    TShiftState shift;
};

// Provided by the toolkit. Deliver dispatches one event completely before it returns; it
// catches what event handlers throw (and shows it through the application), so a backend
// never sees a handler's exception.
class EventSink {
public:
    virtual ~EventSink() = default;
    virtual void Deliver(const InputEvent& event) = 0;
};

class Backend {
public:
    virtual ~Backend() = default;

    virtual void ShowForm(TForm& form) = 0;
    virtual void HideForm(TForm& form) = 0;
    virtual void FormChanged(TForm& form) = 0;
    virtual void Invalidate(TForm& form) = 0;
    virtual void Update(TForm& form) = 0;
    virtual void Flush() = 0;

    // Size of the screen (the desktop work area a maximised form fills), in pixels.
    virtual TPoint ScreenSize() const = 0;
    virtual void SetCursorVisible(bool visible) = 0;

    // Waits up to timeoutMs (0: only take what is pending; negative: no limit) for input and
    // delivers it through the sink. Returns true when at least one event was delivered.
    virtual bool WaitForEvents(int timeoutMs) = 0;

    // A message box, modal: returns when it was answered. A display backend shows the
    // toolkit's own modal form (RunMessageForm, which runs a nested loop through this
    // backend); headless records instead.
    virtual TModalResult ShowMessageBox(const MessageRequest& request) = 0;

    // The clipboard's text (edits cut, copy and paste through it). The default keeps it in
    // the backend, which is what the headless one uses; a display backend shares it with
    // the other programs.
    virtual void SetClipboardText(const AnsiString& text) { clipboard_ = text; }
    virtual AnsiString ClipboardText() const { return clipboard_; }

    void SetSink(EventSink* sink) { sink_ = sink; }
    EventSink* Sink() const { return sink_; }

protected:
    void Deliver(const InputEvent& event) { if (sink_) sink_->Deliver(event); }

private:
    EventSink* sink_ = nullptr;
    AnsiString clipboard_;
};

// The installed backend: the default one until another is installed.
Backend& CurrentBackend();
// The backend in use while none is installed (the headless one), living for the process.
// Declared here, defined by the platform layer.
Backend& DefaultBackend();
// Installs `backend` (null: the default headless one) and hands it the toolkit's sink.
// Forms already shown are shown again on the new backend.
void SetBackend(Backend* backend);
