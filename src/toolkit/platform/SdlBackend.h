// The backend with a display: one SDL window per shown top-level form.
//
// A form without a border that is maximised gets a borderless window covering the desktop
// (the exercise window); other forms get a titled window of their client size at their
// place (the toolkit centres dialogs itself). What the renderer draws is copied into the
// window's surface and presented, only when something changed or the window system lost it.
//
// Input: SDL's mouse, key, text and window events become InputEvents for the form whose
// window got them, with virtual-key codes and the shift state; typed text arrives as
// Windows-1250 characters. WaitForEvents sleeps in SDL_WaitEventTimeout until input comes or
// the timeout (the time to the toolkit's next timer) runs out, so an idle window costs no
// CPU. Timers stay the toolkit's own: SDL's timer callbacks would run on another thread.
//
// Threads: everything on the loop's thread, the one that called InstallSdlBackend.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "Backend.h"
#include "Picture.h"

class SdlBackend final : public Backend {
public:
    // Expects SDL's video subsystem to be running (InstallSdlBackend starts it).
    SdlBackend();
    ~SdlBackend() override;
    SdlBackend(const SdlBackend&) = delete;
    SdlBackend& operator=(const SdlBackend&) = delete;

    void ShowForm(TForm& form) override;
    void HideForm(TForm& form) override;
    void FormChanged(TForm& form) override;
    void Invalidate(TForm& form) override;
    void Update(TForm& form) override;
    void Flush() override;
    TPoint ScreenSize() const override;
    void SetCursorVisible(bool visible) override;
    bool WaitForEvents(int timeoutMs) override;
    // The toolkit's own message box form.
    TModalResult ShowMessageBox(const MessageRequest& request) override;
    // The system clipboard (SDL_SetClipboardText / SDL_GetClipboardText).
    void SetClipboardText(const AnsiString& text) override;
    AnsiString ClipboardText() const override;

    // The window showing `form`, or null when it is not shown.
    SDL_Window* WindowOf(const TForm& form);

    // Closes every window (the forms stay as they are); used at exit.
    void CloseAllWindows();

    // How many times a form was drawn and presented (for the idle benchmark).
    long long Presents() const { return presents_; }

private:
    struct Window {
        TForm* form = nullptr;
        SDL_Window* window = nullptr;
        TBitmap frame;
        bool dirty = true;     // the form must be drawn again
        bool exposed = false;  // the drawing is current, but the screen lost it
        bool fullScreen = false;
        bool bordered = false;
    };

    Window* Find(const TForm& form);
    Window* FindById(Uint32 windowId);
    void Place(Window& w);
    void Present(Window& w);
    bool Translate(const SDL_Event& e);
    void Destroy(Window& w);

    std::vector<std::unique_ptr<Window>> windows_;
    long long presents_ = 0;
};

// Installs the SDL backend when a display is there: SDL_VIDEODRIVER, DISPLAY or
// WAYLAND_DISPLAY set and SDL's video starting. Returns false (and leaves the headless
// backend in place) otherwise. The backend lives until the process ends.
bool InstallSdlBackend();
