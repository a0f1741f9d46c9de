// The SDL backend on SDL's offscreen video driver: real SDL windows and SDL events, no
// display. Input is pushed into SDL's queue as the window system would put it there.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "SdlBackend.h"
#include "Toolkit.h"

namespace {

// Each test gets its own application, screen and virtual clock, installed in the toolkit's globals
// together with the SDL backend. A test shows a form, pushes SDL events addressed to its window
// id, and calls Pump so that the backend turns them into toolkit events. Results are then read
// from handlers, form properties or SDL itself. SetUp and TearDown depend on their order: the
// driver is chosen before SDL starts, and forms are destroyed while their backend is still in
// place.
class SdlBackendTest : public ::testing::Test {
protected:
    void SetUp() override {
        // SDL reads this variable when its video part starts, so it must be set before the backend
        // is installed.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        // The previous globals are kept so that TearDown can put them back for tests elsewhere in
        // the same program.
        savedApplication = Application;
        savedScreen = Screen;
        app = std::make_unique<TApplication>();
        screen = std::make_unique<TScreen>();
        Application = app.get();
        Screen = screen.get();
        SetClock(&clock);
        // A fatal failure in SetUp makes the test body be skipped, so test bodies can use `sdl`
        // without a null check.
        ASSERT_TRUE(InstallSdlBackend());
        sdl = dynamic_cast<SdlBackend*>(&CurrentBackend());
        ASSERT_NE(sdl, nullptr);
        // SDL's queue belongs to the whole process. Emptying it keeps leftovers from an earlier
        // test out of this one's log.
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    void TearDown() override {
        // Destroying the application first lets its forms go while the backend and Screen still
        // exist; objects queued for deletion follow before the backend is taken away.
        app.reset();
        ProcessDeferredDeletes();
        SetBackend(nullptr);
        SetClock(nullptr);
        Application = savedApplication;
        Screen = savedScreen;
        screen.reset();
        // The modifier state is global in SDL, so a Shift or Alt set by one test would otherwise
        // leak into the next.
        SDL_SetModState(KMOD_NONE);
    }

    TForm* ShownForm(TFormBorderStyle border = bsSingle) {
        // The application is the owner, so tests hold a plain pointer and don't delete the form.
        auto* form = new TForm(app.get());
        form->SetBorderStyle(border);
        form->SetCaption("Ćwiczenie"_a);
        form->SetColor(clRed);
        form->SetClientWidth(200);
        form->SetClientHeight(120);
        // Shown last, so the window is created with its border, caption and size already set.
        form->Show();
        return form;
    }

    // Works only while the form is shown. A test that needs the id after hiding has to fetch it
    // beforehand, since there is no window to ask later.
    Uint32 IdOf(const TForm& form) { return SDL_GetWindowID(sdl->WindowOf(form)); }

    // Everything pushed so far, delivered as one loop pass would.
    bool Pump() { return sdl->WaitForEvents(0); }

    void PushMouse(Uint32 type, Uint32 window, Uint8 button, int x, int y) {
        // Zeroed first, so fields not set below hold no stray values. x and y are relative to the
        // window's client area.
        SDL_Event e{};
        e.type = type;
        e.button.windowID = window;
        e.button.button = button;
        e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.button.x = x;
        e.button.y = y;
        SDL_PushEvent(&e);
    }

    void PushKey(Uint32 type, Uint32 window, SDL_Keycode key, Uint16 mod = KMOD_NONE) {
        SDL_Event e{};
        e.type = type;
        e.key.windowID = window;
        e.key.state = type == SDL_KEYDOWN ? SDL_PRESSED : SDL_RELEASED;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        SDL_PushEvent(&e);
    }

    void PushText(Uint32 window, const char* utf8) {
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        e.text.windowID = window;
        // Copies at most what the event's fixed array holds, always with a terminating zero, so
        // only short texts fit into one event.
        SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
        SDL_PushEvent(&e);
    }

    void PushWindowEvent(Uint32 window, Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = window;
        e.window.event = what;
        // The two numbers depend on the event: width and height for a size change, x and y for a
        // move.
        e.window.data1 = data1;
        e.window.data2 = data2;
        SDL_PushEvent(&e);
    }

    // Pixel of the window's surface, as 0xRRGGBB.
    std::uint32_t ScreenPixel(const TForm& form, int x, int y) {
        SDL_Surface* s = SDL_GetWindowSurface(sdl->WindowOf(form));
        // The result is otherwise a 24-bit colour, so this value can't be mistaken for one and the
        // comparison fails visibly.
        if (!s) return 0xDEADBEEF;
        // Rows are `pitch` bytes apart, which may be more than width * 4. The step of 4 relies on
        // a surface with 32-bit pixels.
        Uint32 raw = *reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * 4);
        Uint8 r, g, b;
        // Goes through the surface's format, so the order of the channels in memory doesn't
        // matter.
        SDL_GetRGB(raw, s->format, &r, &g, &b);
        return static_cast<std::uint32_t>(r) << 16 | g << 8 | b;
    }

    // Declared before the application and screen, so it is destroyed after them.
    VirtualClock clock;
    std::unique_ptr<TApplication> app;
    std::unique_ptr<TScreen> screen;
    TApplication* savedApplication = nullptr;
    TScreen* savedScreen = nullptr;
    SdlBackend* sdl = nullptr;
};

TEST_F(SdlBackendTest, AShownFormGetsAWindowShowingItsDrawing) {
    TForm* form = ShownForm();
    SDL_Window* window = sdl->WindowOf(*form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(std::string(SDL_GetWindowTitle(window)), "Ćwiczenie");
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 200);
    EXPECT_EQ(h, 120);
    // Read without a Flush here, so showing the form must already have put its drawing on the
    // window.
    EXPECT_EQ(ScreenPixel(*form, 100, 60), 0xFF0000u);

    // Drawn again only when something changed.
    sdl->Flush();
    // Counted after a Flush, when nothing is pending, so the next Flush has no reason to present
    // again.
    const long long presents = sdl->Presents();
    sdl->Flush();
    EXPECT_EQ(sdl->Presents(), presents);
    form->SetColor(clBlue);
    sdl->Flush();
    EXPECT_EQ(sdl->Presents(), presents + 1);
    EXPECT_EQ(ScreenPixel(*form, 100, 60), 0x0000FFu);

    const Uint32 id = IdOf(*form);
    form->Hide();
    EXPECT_EQ(sdl->WindowOf(*form), nullptr);
    // The window is really destroyed, not just hidden: SDL no longer knows its id.
    EXPECT_EQ(SDL_GetWindowFromID(id), nullptr);
}

TEST_F(SdlBackendTest, ABorderlessMaximisedFormCoversTheDesktop) {
    auto* form = new TForm(app.get());
    form->SetBorderStyle(bsNone);
    form->SetWindowState(wsMaximized);
    form->Show();
    Uint32 flags = SDL_GetWindowFlags(sdl->WindowOf(*form));
    // The constant is made of more than one bit, so the masked value is compared with all of it; a
    // nonzero test would also accept ordinary fullscreen.
    EXPECT_EQ(flags & SDL_WINDOW_FULLSCREEN_DESKTOP, static_cast<Uint32>(SDL_WINDOW_FULLSCREEN_DESKTOP));
    EXPECT_TRUE(flags & SDL_WINDOW_BORDERLESS);
    SDL_DisplayMode mode;
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &mode), 0);
    EXPECT_EQ(sdl->ScreenSize(), (TPoint{mode.w, mode.h}));
    EXPECT_EQ(form->ClientWidth(), mode.w);
}

TEST_F(SdlBackendTest, MouseEventsReachTheControlUnderThePointer) {
    TForm* form = ShownForm();
    auto* panel = new TPanel(form);
    panel->SetParent(form);
    // Window point (60, 30) is (10, 10) inside the panel, which is what the handler must receive.
    panel->SetBounds(50, 20, 100, 60);
    std::vector<std::string> log;
    panel->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        log.push_back("down " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y) + (s.Contains(ssShift) ? " shift" : ""));
    };
    panel->OnMouseUp = [&](TObject*, TMouseButton b, TShiftState, int x, int y) {
        log.push_back("up " + std::to_string(b) + " " + std::to_string(x) + "," + std::to_string(y));
    };
    // SDL's mouse events carry no modifiers, so Shift has to come from the global keyboard state.
    SDL_SetModState(KMOD_LSHIFT);
    PushMouse(SDL_MOUSEBUTTONDOWN, IdOf(*form), SDL_BUTTON_RIGHT, 60, 30);
    PushMouse(SDL_MOUSEBUTTONUP, IdOf(*form), SDL_BUTTON_RIGHT, 61, 31);
    PushMouse(SDL_MOUSEBUTTONDOWN, IdOf(*form), SDL_BUTTON_X1, 60, 30);  // a button the platform has no name for
    EXPECT_TRUE(Pump());
    // Button 1 is the right one. The X1 press leaves no entry.
    EXPECT_EQ(log, (std::vector<std::string>{"down 1 10,10 shift", "up 1 11,11"}));
    EXPECT_FALSE(Pump());  // nothing left
}

TEST_F(SdlBackendTest, KeysAndTypedTextBecomeVirtualKeysAndCodePageCharacters) {
    TForm* form = ShownForm();
    // With the preview on, the form's own key handlers see the input.
    form->SetKeyPreview(true);
    std::vector<std::string> log;
    form->OnKeyDown = [&](TObject*, int& key, TShiftState s) { log.push_back("down " + std::to_string(key) + (s.Contains(ssCtrl) ? " ctrl" : "")); };
    form->OnKeyUp = [&](TObject*, int& key, TShiftState) { log.push_back("up " + std::to_string(key)); };
    // Letters beyond ASCII are negative where char is signed; without the cast 191 would be logged
    // as -65.
    form->OnKeyPress = [&](TObject*, char& c) { log.push_back("press " + std::to_string(static_cast<unsigned char>(c))); };
    // Ctrl is given in the event alone while the global state stays empty. SDL's code for g is the
    // lower-case 103, and the expected virtual key is 71, the capital.
    PushKey(SDL_KEYDOWN, IdOf(*form), SDLK_g, KMOD_LCTRL);
    PushKey(SDL_KEYUP, IdOf(*form), SDLK_g);
    PushKey(SDL_KEYDOWN, IdOf(*form), SDLK_PAUSE);
    PushText(IdOf(*form), "żA€");  // Windows-1250: 0xBF, 'A', 0x80
    PushText(IdOf(*form), "中");   // not in the code page: not typed
    PushKey(SDL_KEYDOWN, 0, SDLK_ESCAPE);  // no window had the keyboard: the active form takes it
    Pump();
    // Key events add no "press" entries here; those come from the text events, one for each
    // character.
    EXPECT_EQ(log, (std::vector<std::string>{"down 71 ctrl", "up 71", "down 19", "press 191", "press 65", "press 128", "down 27"}));
}

TEST_F(SdlBackendTest, FormsDisabledByAModalFormPassTheKeyboardOn) {
    // As a modal showing leaves them: the dialog active, the form beneath disabled. Keys
    // reach the window beneath when the pointer rests there and no window manager moves
    // the focus.
    TForm* main = ShownForm();
    auto* dialog = new TForm(app.get());
    dialog->SetBorderStyle(bsDialog);
    dialog->SetClientWidth(100);
    dialog->SetClientHeight(60);
    dialog->SetKeyPreview(true);
    dialog->Show();
    // Disabled only after the dialog is up, the order in which a modal showing would do it.
    main->SetEnabled(false);
    ASSERT_EQ(Screen->ActiveForm(), dialog);
    std::vector<int> keys;
    dialog->OnKeyDown = [&](TObject*, int& key, TShiftState) { keys.push_back(key); };
    main->OnKeyDown = [&](TObject*, int&, TShiftState) { ADD_FAILURE() << "a disabled form took a key"; };
    bool closedMain = false;
    main->OnClose = [&](TObject*, TCloseAction&) { closedMain = true; };
    PushKey(SDL_KEYDOWN, IdOf(*main), SDLK_a);
    PushWindowEvent(IdOf(*main), SDL_WINDOWEVENT_CLOSE);
    PushKey(SDL_KEYDOWN, IdOf(*main), SDLK_ESCAPE);
    Pump();
    // Both keys went to the lower window's id, yet the dialog gets them in order, with the ignored
    // close request between them.
    EXPECT_EQ(keys, (std::vector<int>{'A', VK_ESCAPE}));
    EXPECT_FALSE(closedMain);  // nor is a disabled form closed from its title bar
}

TEST_F(SdlBackendTest, CloseRequestsAndResizesFromTheWindowSystem) {
    TForm* form = ShownForm(bsSizeable);
    int resized = 0;
    form->OnResize = [&](TObject*) { ++resized; };
    // Both size events are delivered in one pass, so a count of 1 shows that the first caused no
    // OnResize.
    PushWindowEvent(IdOf(*form), SDL_WINDOWEVENT_SIZE_CHANGED, 200, 120);  // the size it has: no resize
    PushWindowEvent(IdOf(*form), SDL_WINDOWEVENT_SIZE_CHANGED, 300, 150);
    Pump();
    EXPECT_EQ(resized, 1);
    EXPECT_EQ(form->ClientWidth(), 300);
    EXPECT_EQ(form->ClientHeight(), 150);

    bool closed = false;
    form->OnClose = [&](TObject*, TCloseAction&) { closed = true; };
    PushWindowEvent(IdOf(*form), SDL_WINDOWEVENT_CLOSE);
    EXPECT_TRUE(Pump());
    EXPECT_TRUE(closed);
    // The handler leaves the close action as it is, and the default then hides the form and takes
    // its window away.
    EXPECT_FALSE(form->Visible());
    EXPECT_EQ(sdl->WindowOf(*form), nullptr);
}

TEST_F(SdlBackendTest, TextTypedWithTheLeftAltHeldIsAnAcceleratorNotTyping) {
    TForm* form = ShownForm();
    auto* edit = new TEdit(form);
    edit->SetParent(form);
    edit->SetFocus();
    SDL_SetModState(KMOD_LALT);
    // Only the text event is pushed, so it is the held left Alt that keeps the letter out of the
    // edit.
    PushText(IdOf(*form), "q");
    Pump();
    EXPECT_EQ(edit->Text(), "");
    SDL_SetModState(KMOD_RALT);  // AltGr on a Polish keyboard
    PushText(IdOf(*form), "ą");
    Pump();
    // The edit holds this letter alone, which also shows that the earlier q was not merely
    // delayed.
    EXPECT_EQ(edit->Text(), "ą"_a);
}

TEST_F(SdlBackendTest, AWindowTheUserMovedStaysThereWhenItsSizeChanges) {
    TForm* form = ShownForm(bsSizeable);
    // A position different from the reported one below, so a form that jumped back to it would be
    // noticed.
    form->SetLeft(100);
    form->SetTop(50);
    // The window system reports where the client area went; the form keeps its outer corner.
    PushWindowEvent(IdOf(*form), SDL_WINDOWEVENT_MOVED, 400 + TForm::kFrame, 250 + TForm::kFrame + TForm::kCaption);
    Pump();
    EXPECT_EQ(form->Left(), 400);
    EXPECT_EQ(form->Top(), 250);
    PushWindowEvent(IdOf(*form), SDL_WINDOWEVENT_SIZE_CHANGED, 300, 150);
    Pump();
    int x = 0, y = 0;
    // A pushed event tells the toolkit about a move but moves no SDL window, so the position read
    // here is one the toolkit has set.
    SDL_GetWindowPosition(sdl->WindowOf(*form), &x, &y);
    EXPECT_EQ(x, 400 + TForm::kFrame);
    EXPECT_EQ(y, 250 + TForm::kFrame + TForm::kCaption);
    EXPECT_EQ(form->Left(), 400);
}

TEST_F(SdlBackendTest, TheClipboardIsSdlsInTheCodePage) {
    sdl->SetClipboardText("Poziom trudności"_a);
    char* raw = SDL_GetClipboardText();
    ASSERT_NE(raw, nullptr);
    EXPECT_EQ(std::string(raw), "Poziom trudności");
    // SDL hands over a copy that the caller must release with SDL_free.
    SDL_free(raw);
    // The escapes are the UTF-8 bytes of a right arrow. It becomes one question mark, not three,
    // because conversion goes by character.
    SDL_SetClipboardText("żółw \xE2\x86\x92 1");
    EXPECT_EQ(sdl->ClipboardText(), "żółw ? 1"_a);  // an arrow has no place in the code page
}

TEST_F(SdlBackendTest, EventsForAWindowThatIsGoneAreDropped) {
    TForm* form = ShownForm();
    const Uint32 id = IdOf(*form);
    int downs = 0;
    form->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { ++downs; };
    form->OnClick = [&](TObject*) { form->Hide(); };
    // All four events are queued before the first is handled, so the last two are still waiting
    // when the click destroys their window.
    PushMouse(SDL_MOUSEBUTTONDOWN, id, SDL_BUTTON_LEFT, 5, 5);
    PushMouse(SDL_MOUSEBUTTONUP, id, SDL_BUTTON_LEFT, 5, 5);  // the click hides the form
    PushMouse(SDL_MOUSEBUTTONDOWN, id, SDL_BUTTON_LEFT, 5, 5);
    PushText(id, "x");
    Pump();
    EXPECT_EQ(downs, 1);
}

TEST_F(SdlBackendTest, AMessageBoxIsTheToolkitsOwnFormInAWindowOfItsOwn) {
    ShownForm();
    // Compared with null only once MessageDlg has returned, because the form it pointed to is gone
    // by then.
    TForm* box = nullptr;
    AnsiString caption;
    TTimer timer(nullptr);
    timer.SetInterval(10);
    // MessageDlg doesn't return until it is answered, so the answer has to come from a timer that
    // fires inside its own event loop.
    timer.OnTimer = [&](TObject*) {
        // Switched off at once, so Escape is pushed only a single time.
        timer.SetEnabled(false);
        box = Screen->ActiveForm();
        if (!box || !sdl->WindowOf(*box)) return;
        caption = AnsiString::FromUtf8(SDL_GetWindowTitle(sdl->WindowOf(*box)));
        PushKey(SDL_KEYDOWN, IdOf(*box), SDLK_ESCAPE);
    };
    timer.SetEnabled(true);
    // Escape in a Yes/No box gives No.
    EXPECT_EQ(MessageDlg("Zakończyć?"_a, mtConfirmation, mbYes | mbNo), mrNo);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(caption, "Potwierdzenie"_a);
    // The one form left is the one shown at the start of the test.
    EXPECT_EQ(Screen->FormCount(), 1);  // the box's form is gone again
}

}  // namespace
