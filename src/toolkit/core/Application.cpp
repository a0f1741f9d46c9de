/*
 * Drives the main loop on the installed backend and clock, and shows errors that escape handlers.
 * RunPass makes one pass; ProcessMessages and HandleMessage differ only in the wait they ask of
 * it, and Run repeats HandleMessage. AdvanceTime has its own loop of the same steps, which walks a
 * virtual clock to a target. Timers live in TimerQueue, while forms and the modal level live in
 * EventDispatch, so replacing the application object leaves them alone. TScreen mostly forwards to
 * the backend and EventDispatch.
 */
#include "Application.h"

#include <algorithm>
#include <climits>

#include "Backend.h"
#include "Clock.h"
#include "internal/Dispatch.h"
#include "Timer.h"
#include "internal/TimerQueue.h"

// The toolkit's own objects live for the whole process (never destroyed, so nothing at exit
// depends on the order in which static objects go).
TApplication* Application = new TApplication();
TScreen* Screen = new TScreen();

// ---------------------------------------------------------------------------------------------
// TApplication

TApplication::TApplication() : TComponent(nullptr) {}
TApplication::TApplication(TComponent* owner) : TComponent(owner) {}

TApplication::~TApplication() {
    if (Application == this) Application = nullptr;
}

void TApplication::FormCreated(TForm* form) {
    if (!mainForm_) mainForm_ = form;
    // CreateForm has stored the caller's pointer and the main form is set by now, so code run from
    // here can use both.
    form->AfterConstruction();
}

void TApplication::Run() {
    if (mainForm_ && !mainForm_->Visible()) mainForm_->Show();
    while (!terminated_) {
        // Tested on every pass because a handler may call SetMainForm(nullptr), which ends the
        // loop without Terminate.
        if (mainForm_ == nullptr) break;
        HandleMessage();
    }
}

void TApplication::ProcessMessages() { RunPass(0); }

void TApplication::HandleMessage() { RunPass(-1); }

void TApplication::RunPass(int timeoutMs) {
    Backend& backend = CurrentBackend();
    // Deletions run before the timers and again after them, since timer handlers may schedule
    // more; Flush then presents a tree without the deleted components.
    ProcessDeferredDeletes();
    FireDueTimers();
    ProcessDeferredDeletes();
    backend.Flush();
    int wait = 0;
    if (timeoutMs != 0) {
        wait = TimeToNextTimer();
        // A positive limit caps the wait: with a limit of 50, a timer due in 20 gives 20, and one
        // due in 200, or none (-1), gives 50. A negative limit keeps the timer's own value, so
        // with no timer the wait is unlimited.
        if (timeoutMs > 0 && (wait < 0 || wait > timeoutMs)) wait = timeoutMs;
    }
    const std::int64_t before = CurrentClock().Milliseconds();
    const bool got = backend.WaitForEvents(wait);
    // A display backend waits in real time; on a virtual clock nothing would move, so the
    // wait is taken on the virtual clock here (the headless backend does that itself).
    if (auto* clock = dynamic_cast<VirtualClock*>(&CurrentClock()); clock && !got && wait > 0 && clock->Milliseconds() == before)
        clock->Advance(wait);
    FireDueTimers();
    ProcessDeferredDeletes();
}

int TApplication::ModalLevel() const { return EventDispatch::Instance().modalLevel; }

int TApplication::TimeToNextTimer() const {
    const std::int64_t due = TimerQueue::Instance().NextDue();
    if (due < 0) return -1;
    const std::int64_t left = due - CurrentClock().Milliseconds();
    // An overdue timer gives 0, because a negative result would be read as having no timer.
    if (left <= 0) return 0;
    return left > INT_MAX ? INT_MAX : static_cast<int>(left);
}

void TApplication::AdvanceTime(std::int64_t ms) {
    auto* virtualClock = dynamic_cast<VirtualClock*>(&CurrentClock());
    if (!virtualClock) throw std::logic_error("AdvanceTime needs the virtual clock installed");
    VirtualClock& clock = *virtualClock;
    const std::int64_t target = clock.Milliseconds() + std::max<std::int64_t>(0, ms);
    Backend& backend = CurrentBackend();
    for (;;) {
        ProcessDeferredDeletes();
        FireDueTimers();
        ProcessDeferredDeletes();
        backend.Flush();
        const std::int64_t now = clock.Milliseconds();
        if (now >= target) {
            backend.WaitForEvents(0);  // input scheduled for this very moment
            FireDueTimers();
            ProcessDeferredDeletes();
            break;
        }
        std::int64_t step = target - now;
        const int next = TimeToNextTimer();
        // Never step past a due timer. With 100 ms to go and timers due after 30 and 70 ms, the
        // steps are 30, 40 and 30, so the handlers run with the clock at their due times.
        if (next >= 0 && next < step) step = next;
        const int wait = static_cast<int>(std::min<std::int64_t>(step, INT_MAX));
        // The clock is moved here only if no input came and the backend did not move it; otherwise
        // the next round works out a new step.
        if (!backend.WaitForEvents(wait) && clock.Milliseconds() == now && wait > 0) clock.Advance(wait);
    }
}

void TApplication::FireDueTimers() { TimerQueue::Instance().FireDue(); }

void TApplication::HandleException(std::exception_ptr error) {
    if (!error) return;
    try {
        // Rethrown so that the catch clauses can sort it by type. EHeadlessStall derives from
        // std::exception, so its clause has to come first.
        std::rethrow_exception(error);
    } catch (const EHeadlessStall&) {
        throw;  // a test that cannot go on: not something to show and carry on from
    } catch (const std::exception& e) {
        try {
            if (OnException) OnException(this, e);
            else ShowException(e);
        } catch (const EHeadlessStall&) {
            throw;
        } catch (...) {
            // Showing the error failed too; there is nothing left to tell it with.
        }
    } catch (...) {
        try {
            ShowException(AnsiString());
        } catch (const EHeadlessStall&) {
            throw;
        } catch (...) {
        }
    }
}

void TApplication::ShowException(const std::exception& error) { ShowException(AnsiString(error.what())); }

void TApplication::ShowException(const AnsiString& message) { MessageBox(message, title_, MB_OK | MB_ICONERROR); }

int TApplication::MessageBox(const AnsiString& text, const AnsiString& caption, unsigned flags) {
    return ShowMessageRequest(MessageRequestFromFlags(text, caption.IsEmpty() ? title_ : caption, flags));
}

// The :: picks the free function; without it the method would call itself.
void TApplication::SetBackend(Backend* backend) { ::SetBackend(backend); }

Backend& TApplication::GetBackend() const { return CurrentBackend(); }

// ---------------------------------------------------------------------------------------------
// TScreen

TScreen::TScreen() : TComponent(nullptr) {}
TScreen::TScreen(TComponent* owner) : TComponent(owner) {}

int TScreen::Width() const { return CurrentBackend().ScreenSize().X; }
int TScreen::Height() const { return CurrentBackend().ScreenSize().Y; }

void TScreen::SetCursor(TCursor cursor) {
    cursor_ = cursor;
    CurrentBackend().SetCursorVisible(cursor != crNone);
}

int TScreen::FormCount() const { return static_cast<int>(EventDispatch::Instance().Forms().size()); }

// An index out of range throws, and a negative one does too, as it turns into a huge unsigned
// value.
TForm* TScreen::Forms(int index) const { return EventDispatch::Instance().Forms().at(static_cast<std::size_t>(index)); }

TForm* TScreen::ActiveForm() const { return EventDispatch::Instance().ActiveForm(); }
