/*
 * Stands in for a display by keeping lists in memory and passing input straight to forms. Events
 * reach a form through Deliver by two paths: Post queues them for the next WaitForEvents, while
 * the input helpers go through DeliverNow at once. Scheduled actions sit in a map ordered by due
 * time, and WaitForEvents runs them, moving a virtual clock forward when one is installed. Queued
 * events, direct input and actions all reset one idle counter, which turns an endless wait into an
 * exception.
 */
#include "HeadlessBackend.h"

#include <algorithm>
#include <thread>

#include "Application.h"
#include "Clock.h"
#include "Form.h"
#include "Renderer.h"

HeadlessBackend::HeadlessBackend() = default;

HeadlessBackend::~HeadlessBackend() = default;

void HeadlessBackend::ShowForm(TForm& form) {
    // A form shown again keeps its first place in the list, so HideForm has one entry to remove.
    if (std::find(shown_.begin(), shown_.end(), &form) == shown_.end()) shown_.push_back(&form);
    dirty_.insert(&form);
}

void HeadlessBackend::HideForm(TForm& form) {
    shown_.erase(std::remove(shown_.begin(), shown_.end(), &form), shown_.end());
    dirty_.erase(&form);
    // Input queued for a form that is going away must not reach it later.
    queue_.erase(std::remove_if(queue_.begin(), queue_.end(), [&](const InputEvent& e) { return e.form == &form; }), queue_.end());
}

void HeadlessBackend::FormChanged(TForm& form) { dirty_.insert(&form); }

void HeadlessBackend::Invalidate(TForm& form) { dirty_.insert(&form); }

// Draws nothing: it counts the request and clears the mark, as if the repaint had been done.
void HeadlessBackend::Update(TForm& form) {
    ++updates_;
    dirty_.erase(&form);
}

void HeadlessBackend::Flush() {}

bool HeadlessBackend::IsShown(const TForm& form) const {
    return std::find(shown_.begin(), shown_.end(), &form) != shown_.end();
}

bool HeadlessBackend::IsDirty(const TForm& form) const { return dirty_.count(&form) != 0; }

bool HeadlessBackend::RenderFormToPng(TForm& form, const AnsiString& path) {
    TBitmap bitmap;
    RenderForm(form, bitmap);
    return SavePng(bitmap, path);
}

// Tries one source per call: the queue, then due actions, then the passing of time. True means
// that events or actions ran, false that the wait brought nothing.
bool HeadlessBackend::WaitForEvents(int timeoutMs) {
    // Queued input first, as a display would have it waiting.
    if (!queue_.empty()) {
        idleMs_ = 0;
        // Handlers may post more events while the batch is delivered. Those land in the emptied
        // queue_ for the next call, so the loop never walks a container that is growing.
        std::deque<InputEvent> batch;
        batch.swap(queue_);
        for (const InputEvent& e : batch) Deliver(e);
        return true;
    }
    Clock& clock = CurrentClock();
    auto* virtualClock = dynamic_cast<VirtualClock*>(&clock);
    const std::int64_t now = clock.Milliseconds();
    // The first scheduled action that the wait reaches.
    if (!actions_.empty()) {
        auto first = actions_.begin();
        const std::int64_t at = first->first;
        // An overdue action runs with either clock; a future one is taken here only on virtual
        // time. With now 1000 and timeout 50, an action at 1030 moves the clock by 30 and runs,
        // while one at 1100 is left and the clock moves by the full 50 further down.
        if (at <= now || (timeoutMs != 0 && (timeoutMs < 0 || at <= now + timeoutMs) && virtualClock)) {
            if (at > now) virtualClock->Advance(at - now);
            idleMs_ = 0;
            // Every action due at that moment, in the order given.
            while (!actions_.empty() && actions_.begin()->first <= clock.Milliseconds()) {
                // Taken out of the map before it runs, because the action may schedule others or
                // wait again itself. An action it adds for the present moment still runs in this
                // loop.
                auto action = std::move(actions_.begin()->second);
                actions_.erase(actions_.begin());
                action();
            }
            return true;
        }
    }
    if (timeoutMs == 0) return false;
    if (timeoutMs < 0) {
        if (!actions_.empty() && !virtualClock) {
            // Real clock: sleep until the action is due.
            std::this_thread::sleep_for(std::chrono::milliseconds(actions_.begin()->first - now));
            return WaitForEvents(0);
        }
        // On virtual time a pending action was already taken above, so this is reached only when
        // nothing is scheduled.
        throw EHeadlessStall("headless loop: waiting for input that can never come (no timer, nothing scheduled)");
    }
    if (virtualClock) {
        // Charged before the clock moves, so a wait that exceeds the budget throws with the time
        // unchanged.
        Waited(timeoutMs);
        virtualClock->Advance(timeoutMs);
    } else {
        std::this_thread::sleep_for(std::chrono::milliseconds(timeoutMs));
    }
    return false;
}

TModalResult HeadlessBackend::ShowMessageBox(const MessageRequest& request) {
    // The answer is found before the box is recorded, so the responder does not yet see this box
    // in messages.
    TModalResult answer = responder ? responder(request) : DefaultAnswer(request);
    messages.push_back({request.text, request.caption, request.type, request.buttons, answer});
    return answer;
}

void HeadlessBackend::Waited(std::int64_t ms) {
    idleMs_ += ms;
    // Reaching the budget exactly is still allowed. After a throw the total stays above it, so
    // further timed waits throw too until input or an action resets it.
    if (idleMs_ > stallBudgetMs_)
        throw EHeadlessStall("headless loop: virtual time runs on and on with no input (a modal form nobody closes?)");
}

void HeadlessBackend::Post(const InputEvent& event) { queue_.push_back(event); }

TForm* HeadlessBackend::Target(TForm* form) const {
    if (form) return form;
    return Screen ? Screen->ActiveForm() : nullptr;
}

// Overtakes whatever is still in queue_. With neither a given nor an active form the event is
// dropped, yet the idle count is reset.
void HeadlessBackend::DeliverNow(InputEvent event, TForm* form) {
    idleMs_ = 0;
    event.form = Target(form);
    if (event.form) Deliver(event);
}

namespace {
InputEvent MouseEvent(InputEventKind kind, int x, int y, TMouseButton button, TShiftState shift) {
    InputEvent e;
    e.kind = kind;
    e.x = x;
    e.y = y;
    e.button = button;
    e.shift = shift;
    return e;
}
}  // namespace

void HeadlessBackend::MouseDown(TForm* form, int x, int y, TMouseButton button, TShiftState shift) {
    DeliverNow(MouseEvent(InputEventKind::MouseDown, x, y, button, shift), form);
}

void HeadlessBackend::MouseUp(TForm* form, int x, int y, TMouseButton button, TShiftState shift) {
    DeliverNow(MouseEvent(InputEventKind::MouseUp, x, y, button, shift), form);
}

void HeadlessBackend::MouseMove(TForm* form, int x, int y, TShiftState shift) {
    DeliverNow(MouseEvent(InputEventKind::MouseMove, x, y, mbLeft, shift), form);
}

void HeadlessBackend::Click(TForm* form, int x, int y, TMouseButton button, TShiftState shift) {
    TForm* target = Target(form);
    MouseDown(target, x, y, button, shift);
    MouseUp(target, x, y, button, shift);
}

void HeadlessBackend::KeyDown(TForm* form, int key, TShiftState shift) {
    InputEvent e;
    e.kind = InputEventKind::KeyDown;
    e.key = key;
    e.shift = shift;
    DeliverNow(e, form);
}

void HeadlessBackend::KeyUp(TForm* form, int key, TShiftState shift) {
    InputEvent e;
    e.kind = InputEventKind::KeyUp;
    e.key = key;
    e.shift = shift;
    DeliverNow(e, form);
}

void HeadlessBackend::PressKey(TForm* form, int key, TShiftState shift) {
    // The target is taken once: a key that closes its form must not send the release to
    // another form.
    TForm* target = Target(form);
    if (!target) return;
    // The token tells whether the key handler destroyed the form; a form merely hidden still gets
    // its KeyUp.
    auto alive = target->LifeToken();
    KeyDown(target, key, shift);
    if (!alive.expired()) KeyUp(target, key, shift);
}

// Sends KeyPress alone, with no KeyDown or KeyUp around each character.
void HeadlessBackend::TypeText(TForm* form, const AnsiString& text) {
    TForm* target = Target(form);
    for (int i = 0; i < text.Length(); ++i) {
        InputEvent e;
        e.kind = InputEventKind::KeyPress;
        e.ch = static_cast<char>(text[i]);
        DeliverNow(e, target);
    }
}

void HeadlessBackend::RequestClose(TForm* form) {
    InputEvent e;
    e.kind = InputEventKind::CloseRequest;
    DeliverNow(e, form);
}

void HeadlessBackend::At(std::int64_t atMs, std::function<void()> action) {
    // A multimap keeps equal keys in insertion order, which gives actions due together their
    // order.
    actions_.emplace(atMs, std::move(action));
}

void HeadlessBackend::After(std::int64_t delayMs, std::function<void()> action) {
    // The due time is fixed now: 200 ms asked for at 5000 means 5200, however the waits in between
    // are split.
    At(CurrentClock().Milliseconds() + delayMs, std::move(action));
}
