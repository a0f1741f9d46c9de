// The backend for tests and for running without a display.
//
// Nothing reaches a screen. Shown forms are listed, repaint requests only mark a form dirty,
// and any form can be drawn into a PNG file. Input is what the test posts (Post, Click,
// MouseMove, PressKey, TypeText) or schedules at a virtual moment (At). The clipboard is the
// backend's own text (Backend::SetClipboardText). Message boxes are recorded and
// answered by the test's responder.
//
// Waiting: with a VirtualClock installed, WaitForEvents(timeout) does what a real wait would
// do in that time: it moves the virtual clock to the first scheduled input within the timeout
// (and delivers it) or by the whole timeout. So the application's loop, a modal showing
// included, runs a training on virtual time at full speed. With the real clock it sleeps.
// A wait that could never end (no timeout, nothing scheduled) throws EHeadlessStall, and so
// does waiting through more virtual time than the stall budget with no input from the test
// in between: a test that forgot to close a modal form fails instead of hanging.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <set>
#include <vector>

#include "Backend.h"

class HeadlessBackend : public Backend {
public:
    HeadlessBackend();
    ~HeadlessBackend() override;

    // --- Backend
    void ShowForm(TForm& form) override;
    void HideForm(TForm& form) override;
    void FormChanged(TForm& form) override;
    void Invalidate(TForm& form) override;
    void Update(TForm& form) override;
    void Flush() override;
    TPoint ScreenSize() const override { return screen_; }
    void SetCursorVisible(bool visible) override { cursorVisible_ = visible; }
    bool WaitForEvents(int timeoutMs) override;
    TModalResult ShowMessageBox(const MessageRequest& request) override;

    // --- Screen and state, for tests
    void SetScreenSize(int width, int height) { screen_ = {width, height}; }
    bool CursorVisible() const { return cursorVisible_; }
    bool IsShown(const TForm& form) const;
    const std::vector<TForm*>& ShownForms() const { return shown_; }
    bool IsDirty(const TForm& form) const;
    void ClearDirty() { dirty_.clear(); }
    int UpdateCount() const { return updates_; }   // synchronous repaints asked for

    // Draws the form as a display backend would and writes a PNG; false when it could not be
    // written.
    bool RenderFormToPng(TForm& form, const AnsiString& path);

    // --- Input. Post queues an event for the next WaitForEvents; the helpers below deliver at
    // once (each as a display would: down, then up) to `form`, or to the active form when null.
    void Post(const InputEvent& event);
    void Click(TForm* form, int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
    void MouseDown(TForm* form, int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
    void MouseUp(TForm* form, int x, int y, TMouseButton button = mbLeft, TShiftState shift = {});
    // The pointer moved to (x, y); `shift` holds the buttons still down (ssLeft while dragging).
    void MouseMove(TForm* form, int x, int y, TShiftState shift = {});
    void PressKey(TForm* form, int key, TShiftState shift = {});   // key down, then key up
    void KeyDown(TForm* form, int key, TShiftState shift = {});
    void KeyUp(TForm* form, int key, TShiftState shift = {});
    void TypeText(TForm* form, const AnsiString& text);            // one KeyPress per character
    void RequestClose(TForm* form);

    // Runs `action` from inside the loop's wait when the virtual clock reaches `atMs`
    // (CurrentClock().Milliseconds()). Actions due at the same moment run in the order given,
    // before the timers due then fire.
    void At(std::int64_t atMs, std::function<void()> action);
    void After(std::int64_t delayMs, std::function<void()> action);
    std::size_t PendingActions() const { return actions_.size(); }

    // Virtual time that waits may take without any input or scheduled action in between
    // before waiting throws EHeadlessStall (default: two days).
    void SetStallBudgetMs(std::int64_t ms) { stallBudgetMs_ = ms; }

    // --- Message boxes
    struct RecordedMessage {
        AnsiString text;
        AnsiString caption;
        TMsgDlgType type;
        TMsgDlgButtons buttons;
        TModalResult answer;
    };
    std::vector<RecordedMessage> messages;
    // Chooses the answer; without one every box gets its default button's result.
    std::function<TModalResult(const MessageRequest&)> responder;

private:
    TForm* Target(TForm* form) const;
    void DeliverNow(InputEvent event, TForm* form);

    TPoint screen_{1024, 768};
    bool cursorVisible_ = true;
    std::vector<TForm*> shown_;
    std::set<const TForm*> dirty_;
    int updates_ = 0;
    std::deque<InputEvent> queue_;
    std::multimap<std::int64_t, std::function<void()>> actions_;
    void Waited(std::int64_t ms);
    std::int64_t stallBudgetMs_ = 2LL * 24 * 3600 * 1000;
    std::int64_t idleMs_ = 0;
};
