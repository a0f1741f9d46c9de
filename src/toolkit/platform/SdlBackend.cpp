#include "SdlBackend.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "Application.h"
#include "Cp1250.h"
#include "Form.h"
#include "MessageForm.h"
#include "Renderer.h"
#include "VirtualKeys.h"

namespace {

// Enough to empty the queue after a burst of mouse motion, few enough that timers due in
// the meantime are not held back behind a flood of input.
constexpr int kEventsPerWait = 64;

bool CoversDesktop(const TForm& form) { return form.BorderStyle() == bsNone && form.WindowState() == wsMaximized; }

TShiftState MouseButtons(Uint32 state) {
    unsigned bits = 0;
    if (state & SDL_BUTTON_LMASK) bits |= ssLeft;
    if (state & SDL_BUTTON_RMASK) bits |= ssRight;
    if (state & SDL_BUTTON_MMASK) bits |= ssMiddle;
    return TShiftState::FromBits(bits);
}

TShiftState CurrentShift() { return ShiftStateFromSdl(SDL_GetModState()) | MouseButtons(SDL_GetMouseState(nullptr, nullptr)); }

bool ButtonOf(Uint8 sdlButton, TMouseButton& out) {
    switch (sdlButton) {
    case SDL_BUTTON_LEFT: out = mbLeft; return true;
    case SDL_BUTTON_RIGHT: out = mbRight; return true;
    case SDL_BUTTON_MIDDLE: out = mbMiddle; return true;
    default: return false;
    }
}

// Keys go where the toolkit has its focus: while a modal form runs, the forms it disabled
// pass the keyboard on to it, whichever window the window system gave the focus (without a
// window manager the focus follows the pointer, which may rest on the form underneath);
// keys that reach no window at all go to the active form.
TForm* KeyboardForm(TForm* windowForm) {
    TForm* active = Screen ? Screen->ActiveForm() : nullptr;
    if (!windowForm) return active;
    return windowForm->Enabled() || !active ? windowForm : active;
}

}  // namespace

SdlBackend::SdlBackend() = default;

SdlBackend::~SdlBackend() { CloseAllWindows(); }

void SdlBackend::CloseAllWindows() {
    for (auto& w : windows_) Destroy(*w);
    windows_.clear();
}

SdlBackend::Window* SdlBackend::Find(const TForm& form) {
    for (auto& w : windows_)
        if (w->form == &form) return w.get();
    return nullptr;
}

SDL_Window* SdlBackend::WindowOf(const TForm& form) {
    Window* w = Find(form);
    return w ? w->window : nullptr;
}

SdlBackend::Window* SdlBackend::FindById(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window) return nullptr;
    for (auto& w : windows_)
        if (w->window == window) return w.get();
    return nullptr;
}

void SdlBackend::Destroy(Window& w) {
    if (w.window) SDL_DestroyWindow(w.window);
    w.window = nullptr;
}

void SdlBackend::ShowForm(TForm& form) {
    Window* w = Find(form);
    if (!w) {
        auto fresh = std::make_unique<Window>();
        fresh->form = &form;
        Uint32 flags = SDL_WINDOW_HIDDEN;
        if (form.BorderStyle() == bsNone) flags |= SDL_WINDOW_BORDERLESS;
        if (form.BorderStyle() == bsSizeable || form.BorderStyle() == bsSizeToolWin) flags |= SDL_WINDOW_RESIZABLE;
        if (form.BorderStyle() == bsToolWindow || form.BorderStyle() == bsSizeToolWin) flags |= SDL_WINDOW_UTILITY;
        const int cw = std::max(1, form.ClientWidth()), ch = std::max(1, form.ClientHeight());
        fresh->window = SDL_CreateWindow(form.Caption().ToUtf8().c_str(), SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, cw, ch, flags);
        if (!fresh->window) return;  // nothing on the screen; the form still works
        fresh->bordered = form.BorderStyle() != bsNone;
        windows_.push_back(std::move(fresh));
        w = windows_.back().get();
    }
    Place(*w);
    w->dirty = true;
    SDL_ShowWindow(w->window);
    SDL_RaiseWindow(w->window);
    Present(*w);
}

void SdlBackend::HideForm(TForm& form) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const auto& w) { return w->form == &form; });
    if (it == windows_.end()) return;
    const bool hadKeyboard = SDL_GetKeyboardFocus() == (*it)->window;
    // The window goes with the showing: the form may be destroyed right after this.
    Destroy(**it);
    windows_.erase(it);
    if (!hadKeyboard || windows_.empty()) return;
    // The keyboard goes back to the form that is active now (the one a closed dialog came
    // from), as a window manager would do; without one the focus would stay nowhere.
    TForm* active = Screen ? Screen->ActiveForm() : nullptr;
    Window* next = active && active != &form ? Find(*active) : nullptr;
    if (!next) next = windows_.back().get();
    SDL_RaiseWindow(next->window);
    SDL_SetWindowInputFocus(next->window);
}

void SdlBackend::FormChanged(TForm& form) {
    Window* w = Find(form);
    if (!w) return;
    Place(*w);
    w->dirty = true;
}

void SdlBackend::Place(Window& w) {
    TForm& form = *w.form;
    SDL_SetWindowTitle(w.window, form.Caption().ToUtf8().c_str());
    const bool bordered = form.BorderStyle() != bsNone;
    if (bordered != w.bordered) {
        SDL_SetWindowBordered(w.window, bordered ? SDL_TRUE : SDL_FALSE);
        w.bordered = bordered;
    }
    SDL_SetWindowResizable(w.window, form.BorderStyle() == bsSizeable || form.BorderStyle() == bsSizeToolWin ? SDL_TRUE : SDL_FALSE);
    const bool desktop = CoversDesktop(form);
    if (desktop) {
        // The training window: the whole desktop, above panels and task bars.
        if (!w.fullScreen) SDL_SetWindowFullscreen(w.window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        w.fullScreen = true;
        return;
    }
    if (w.fullScreen) {
        SDL_SetWindowFullscreen(w.window, 0);
        w.fullScreen = false;
    }
    // Left/Top are the outer corner; a bordered form's client area lies inside its frame.
    const int inset = bordered ? TForm::kFrame : 0;
    const int caption = bordered ? TForm::kCaption : 0;
    SDL_SetWindowSize(w.window, std::max(1, form.ClientWidth()), std::max(1, form.ClientHeight()));
    SDL_SetWindowPosition(w.window, form.Left() + inset, form.Top() + inset + caption);
}

void SdlBackend::Invalidate(TForm& form) {
    if (Window* w = Find(form)) w->dirty = true;
}

void SdlBackend::Update(TForm& form) {
    if (Window* w = Find(form)) {
        w->dirty = true;
        Present(*w);
    }
}

void SdlBackend::Flush() {
    for (auto& w : windows_)
        if (w->dirty || w->exposed) Present(*w);
}

void SdlBackend::Present(Window& w) {
    if (w.dirty) {
        RenderForm(*w.form, w.frame);
        w.dirty = false;
    }
    w.exposed = false;
    // The window's own surface: on X11 one shared-memory copy per change. A GL renderer
    // costs several times that in CPU where GL is software (virtual displays, remote desktops).
    SDL_Surface* screen = SDL_GetWindowSurface(w.window);
    if (!screen) {
        // A video driver without a plain framebuffer (Wayland) builds the surface on its renderer.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "1");
        screen = SDL_GetWindowSurface(w.window);
    }
    if (!screen || w.frame.Empty()) return;
    SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormatFrom(w.frame.Pixels().data(), w.frame.Width(), w.frame.Height(), 32,
                                                            w.frame.Width() * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!frame) return;
    // Drawn 1:1 from the top-left corner: a window larger than the form shows the rest black.
    SDL_SetSurfaceBlendMode(frame, SDL_BLENDMODE_NONE);
    if (screen->w > frame->w || screen->h > frame->h) SDL_FillRect(screen, nullptr, SDL_MapRGB(screen->format, 0, 0, 0));
    SDL_BlitSurface(frame, nullptr, screen, nullptr);
    SDL_FreeSurface(frame);
    SDL_UpdateWindowSurface(w.window);
    ++presents_;
}

TPoint SdlBackend::ScreenSize() const {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) != 0 || mode.w <= 0 || mode.h <= 0) return {1024, 768};
    return {mode.w, mode.h};
}

void SdlBackend::SetCursorVisible(bool visible) { SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE); }

bool SdlBackend::WaitForEvents(int timeoutMs) {
    SDL_Event e;
    int got;
    if (timeoutMs < 0) got = SDL_WaitEvent(&e);
    else if (timeoutMs == 0) got = SDL_PollEvent(&e);
    else got = SDL_WaitEventTimeout(&e, timeoutMs);
    bool delivered = false;
    for (int n = 0; got && n < kEventsPerWait; ++n) {
        delivered |= Translate(e);
        got = SDL_PollEvent(&e);
    }
    if (got) SDL_PushEvent(&e);  // taken one too many: it goes first next time
    return delivered;
}

// One SDL event to what the toolkit understands. Delivering runs handlers that may show,
// hide or destroy forms, so no Window pointer is kept across a Deliver.
bool SdlBackend::Translate(const SDL_Event& e) {
    InputEvent ev;
    switch (e.type) {
    case SDL_WINDOWEVENT: {
        Window* w = FindById(e.window.windowID);
        if (!w) return false;
        switch (e.window.event) {
        case SDL_WINDOWEVENT_EXPOSED: w->exposed = true; return false;
        case SDL_WINDOWEVENT_MOVED: {
            // The form keeps the place the user gave it (its outer corner).
            const bool bordered = w->form->BorderStyle() != bsNone;
            const int x = e.window.data1 - (bordered ? TForm::kFrame : 0);
            const int y = e.window.data2 - (bordered ? TForm::kFrame + TForm::kCaption : 0);
            if (w->fullScreen || (x == w->form->Left() && y == w->form->Top())) return false;
            ev.kind = InputEventKind::Moved;
            ev.form = w->form;
            ev.x = x;
            ev.y = y;
            Deliver(ev);
            return true;
        }
        case SDL_WINDOWEVENT_LEAVE:
            ev.kind = InputEventKind::MouseLeave;
            ev.form = w->form;
            Deliver(ev);
            return true;
        case SDL_WINDOWEVENT_CLOSE:
            ev.kind = InputEventKind::CloseRequest;
            ev.form = w->form;
            Deliver(ev);
            return true;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            if (e.window.data1 == w->form->ClientWidth() && e.window.data2 == w->form->ClientHeight()) {
                w->exposed = true;
                return false;
            }
            ev.kind = InputEventKind::Resized;
            ev.form = w->form;
            ev.width = e.window.data1;
            ev.height = e.window.data2;
            w->dirty = true;
            Deliver(ev);
            return true;
        default: return false;
        }
    }
    case SDL_MOUSEMOTION: {
        Window* w = FindById(e.motion.windowID);
        if (!w || e.motion.which == SDL_TOUCH_MOUSEID) return false;
        ev.kind = InputEventKind::MouseMove;
        ev.form = w->form;
        ev.x = e.motion.x;
        ev.y = e.motion.y;
        ev.shift = ShiftStateFromSdl(SDL_GetModState()) | MouseButtons(e.motion.state);
        Deliver(ev);
        return true;
    }
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        Window* w = FindById(e.button.windowID);
        if (!w || !ButtonOf(e.button.button, ev.button)) return false;
        ev.kind = e.type == SDL_MOUSEBUTTONDOWN ? InputEventKind::MouseDown : InputEventKind::MouseUp;
        ev.form = w->form;
        ev.x = e.button.x;
        ev.y = e.button.y;
        ev.shift = CurrentShift();
        Deliver(ev);
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        Window* w = FindById(e.key.windowID);
        TForm* form = KeyboardForm(w ? w->form : nullptr);
        const int key = VirtualKeyFromSdl(e.key.keysym.sym);
        if (!form || !Find(*form) || key == 0) return false;
        ev.kind = e.type == SDL_KEYDOWN ? InputEventKind::KeyDown : InputEventKind::KeyUp;
        ev.form = form;
        ev.key = key;
        ev.shift = ShiftStateFromSdl(e.key.keysym.mod) | MouseButtons(SDL_GetMouseState(nullptr, nullptr));
        Deliver(ev);
        return true;
    }
    case SDL_TEXTINPUT: {
        Window* w = FindById(e.text.windowID);
        TForm* form = KeyboardForm(w ? w->form : nullptr);
        if (!form || !Find(*form)) return false;
        // Left Alt with a letter is an accelerator, not typing (X11 still sends the letter as
        // text); the right Alt stays free for the Polish letters it types as AltGr.
        const SDL_Keymod mods = SDL_GetModState();
        if ((mods & KMOD_LALT) && !(mods & KMOD_CTRL)) return false;
        auto alive = form->LifeToken();
        // One character at a time, each in the code page; what it lacks is not typed at all.
        const std::string text = cp1250::FromUtf8(e.text.text, '\0');
        bool any = false;
        for (char c : text) {
            if (alive.expired() || !Find(*form)) break;
            if (c == '\0') continue;
            InputEvent press;
            press.kind = InputEventKind::KeyPress;
            press.form = form;
            press.ch = c;
            press.shift = CurrentShift();
            Deliver(press);
            any = true;
        }
        return any;
    }
    default: return false;
    }
}

bool InstallSdlBackend() {
    static SdlBackend* installed = nullptr;
    if (installed) {
        SetBackend(installed);
        return true;
    }
    auto set = [](const char* name) {
        const char* v = std::getenv(name);
        return v && *v;
    };
    if (!set("SDL_VIDEODRIVER") && !set("DISPLAY") && !set("WAYLAND_DISPLAY")) return false;
    // Ctrl+C in a terminal ends the program as it does any other, instead of turning into a
    // quit event; a full-screen training window stays when a message box takes the focus.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Window surfaces without a GL renderer behind them (see Present); the environment may
    // still ask otherwise.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return false;
    installed = new SdlBackend;  // stays installed for the life of the process
    SetBackend(installed);
    // At exit the windows go and SDL gives back what it holds (its D-Bus connection among
    // them); forms destroyed later find no window and need none.
    std::atexit([] {
        installed->CloseAllWindows();
        SDL_Quit();
    });
    return true;
}

void SdlBackend::SetClipboardText(const AnsiString& text) { SDL_SetClipboardText(text.ToUtf8().c_str()); }

AnsiString SdlBackend::ClipboardText() const {
    char* utf8 = SDL_GetClipboardText();
    if (!utf8) return {};
    // What the code page lacks becomes "?".
    const std::string bytes = cp1250::FromUtf8(utf8, '?');
    AnsiString text(bytes.data(), bytes.size());
    SDL_free(utf8);
    return text;
}

TModalResult SdlBackend::ShowMessageBox(const MessageRequest& request) { return RunMessageForm(request); }
