// The loop on virtual time: timers in due order, re-arming from handlers, late ticks, modal
// showing and how it ends, showing and placing forms, errors escaping handlers.
#include <string>
#include <utility>
#include <vector>

#include "ControlsFixture.h"

namespace {

// A timer that logs "name@ms" at each tick.
TTimer* LoggingTimer(TComponent* owner, unsigned interval, const char* name, std::vector<std::string>& log) {
    auto* t = new TTimer(owner);
    t->SetInterval(interval);
    // The log is held by reference and must outlive the timer's last tick; the name is a copied
    // pointer, which is enough for string literals.
    t->OnTimer = [&log, name](TObject*) { log.push_back(std::string(name) + "@" + std::to_string(CurrentClock().Milliseconds())); };
    return t;
}

}  // namespace

using LoopTest = ToolkitTest;

TEST_F(LoopTest, TimersFireInDueOrderWithTheClockAtEachDueMoment) {
    std::vector<std::string> log;
    LoggingTimer(app.get(), 300, "a", log);
    LoggingTimer(app.get(), 500, "b", log);
    EXPECT_EQ(app->TimeToNextTimer(), 300);
    app->AdvanceTime(1500);
    // Both timers are due at 1500, and a, which was created first, comes first.
    EXPECT_EQ(log, (std::vector<std::string>{"a@300", "b@500", "a@600", "a@900", "b@1000", "a@1200", "a@1500", "b@1500"}));
    EXPECT_EQ(clock.Milliseconds(), 1500);
    // At 1500 the next ticks are a at 1800 and b at 2000, so 300 ms remain.
    EXPECT_EQ(app->TimeToNextTimer(), 300);
}

TEST_F(LoopTest, EnablingDisablingAndChangingTheIntervalInsideAHandler) {
    std::vector<std::string> log;
    TTimer* a = LoggingTimer(app.get(), 1000, "a", log);
    TTimer* b = LoggingTimer(app.get(), 200, "b", log);
    b->SetEnabled(false);
    int ticks = 0;
    // Replaces the logging handler, so this one writes the "a@" entries itself.
    a->OnTimer = [&](TObject*) {
        log.push_back("a@" + std::to_string(clock.Milliseconds()));
        if (++ticks == 1) {
            a->SetInterval(15);   // re-armed from now
            b->SetEnabled(true);  // armed from now
        } else if (ticks == 3) {
            a->SetEnabled(false);
        }
    };
    app->AdvanceTime(1250);
    // Re-armed at 1000 with 15 ms, a ticks at 1015 and 1030 and then turns itself off. b, enabled
    // at 1000, ticks at 1200; its next tick at 1400 lies past the 1250 reached here.
    EXPECT_EQ(log, (std::vector<std::string>{"a@1000", "a@1015", "a@1030", "b@1200"}));
    // A timer that is off has no due time, reported as -1.
    EXPECT_EQ(a->DueAt(), -1);
}

TEST_F(LoopTest, ATickBlockedLongerThanTheIntervalIsFollowedByOneLateTickOnly) {
    // As with a synchronous sound: the handler takes 2.5 s of a 1 s timer.
    std::vector<std::int64_t> at;
    auto* t = new TTimer(app.get());
    t->SetInterval(1000);
    t->OnTimer = [&](TObject*) {
        at.push_back(clock.Milliseconds());
        // Moves the clock inside the first tick, from 1000 to 3500, past the moments 2000 and 3000
        // at which the timer would have ticked.
        if (at.size() == 1) clock.Advance(2500);
    };
    app->AdvanceTime(5000);
    // The missed ticks collapse into one at 3500, and the interval then counts from there: 4500,
    // with 5500 already beyond the end.
    EXPECT_EQ(at, (std::vector<std::int64_t>{1000, 3500, 4500}));
}

TEST_F(LoopTest, ATimerFreedByItsOwnHandlerStopsQuietly) {
    int ticks = 0;
    auto* t = new TTimer(app.get());
    t->SetInterval(100);
    t->OnTimer = [&](TObject* sender) {
        ++ticks;
        // The timer is gone while its tick is still being dispatched, so the loop must not touch
        // it or re-arm it after the handler returns.
        delete static_cast<TTimer*>(sender);
    };
    app->AdvanceTime(1000);
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(app->TimeToNextTimer(), -1);
}

TEST_F(LoopTest, ATimerNeverFiresInsideItsOwnHandlerWhileOthersGoOnInANestedLoop) {
    // The tick handler shows a modal form that a second timer closes 3.5 s later.
    std::vector<std::string> log;
    TForm* dialog = nullptr;
    app->CreateForm(dialog);
    auto* slow = new TTimer(app.get());
    slow->SetInterval(1000);
    auto* closer = new TTimer(app.get());
    closer->SetEnabled(false);
    closer->SetInterval(3500);
    closer->OnTimer = [&](TObject*) {
        log.push_back("close@" + std::to_string(clock.Milliseconds()));
        closer->SetEnabled(false);
        dialog->Close();
    };
    int depth = 0;
    slow->OnTimer = [&](TObject*) {
        // A tick that arrived while the first one was still waiting in ShowModal would be marked
        // "nested".
        log.push_back("tick@" + std::to_string(clock.Milliseconds()) + (depth ? " nested" : ""));
        if (log.size() == 1) {
            ++depth;
            // Armed at 1000, so it closes the dialog at 4500.
            closer->SetEnabled(true);
            dialog->ShowModal();
            --depth;
        }
    };
    app->AdvanceTime(6000);
    // The slow timer misses 2000, 3000 and 4000 while its handler waits. It ticks once, late, at
    // 4500 after the dialog has closed, then at 5500.
    EXPECT_EQ(log, (std::vector<std::string>{"tick@1000", "close@4500", "tick@4500", "tick@5500"}));
}

TEST_F(LoopTest, ModalShowingEndsWhenATimerClosesTheForm) {
    auto* other = ShownForm();
    TForm* dialog = nullptr;
    app->CreateForm(dialog);
    auto* timer = new TTimer(dialog);
    timer->SetInterval(1000);
    int ticks = 0, closes = 0;
    bool otherEnabledMeanwhile = true;
    timer->OnTimer = [&](TObject*) {
        // Sampled while the dialog is modal: the other window must be disabled then and enabled
        // again once ShowModal has returned.
        otherEnabledMeanwhile = other->Enabled();
        if (++ticks == 3) dialog->Close();
    };
    dialog->OnClose = [&](TObject*, TCloseAction&) { ++closes; };

    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(ticks, 3);
    EXPECT_EQ(closes, 1);
    EXPECT_EQ(clock.Milliseconds(), 3000);
    EXPECT_FALSE(otherEnabledMeanwhile);
    EXPECT_TRUE(other->Enabled());
    EXPECT_FALSE(dialog->Visible());
    EXPECT_FALSE(backend.IsShown(*dialog));
    // A form that is already visible cannot be shown modally.
    EXPECT_THROW({ dialog->Show(); dialog->ShowModal(); }, EInvalidOperation);
}

TEST_F(LoopTest, ModalFormClosedByItsOwnButtonAndFreedAfterwards) {
    auto* dialog = new TForm(app.get());
    dialog->SetBorderStyle(bsDialog);
    dialog->SetBounds(0, 0, 200, 100);
    auto* ok = Make<TButton>(dialog, 10, 10, 75, 25);
    ok->SetModalResult(mrOk);
    bool clickedWhileShown = false;
    // By the time OnClick runs, the button has already stored its modal result in the form, but
    // the form is still on screen.
    ok->OnClick = [&](TObject*) { clickedWhileShown = dialog->Visible() && dialog->ModalResult() == mrOk; };
    dialog->OnClose = [](TObject*, TCloseAction& action) { action = caFree; };
    // Expires when the form is destroyed, so the test can tell without touching the pointer.
    auto alive = dialog->LifeToken();
    backend.At(5000, [&] { backend.Click(dialog, 20, 20); });

    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(clickedWhileShown);
    EXPECT_EQ(clock.Milliseconds(), 5000);
    EXPECT_FALSE(alive.expired());  // not inside its own handler: freed by the loop
    // caFree only marks the form for freeing. ShowModal can still return its result, and the next
    // pass of the loop destroys it.
    app->ProcessMessages();
    EXPECT_TRUE(alive.expired());
}

TEST_F(LoopTest, OnCloseCanRefuseAndTheShowingGoesOn) {
    TForm* dialog = nullptr;
    app->CreateForm(dialog);
    int refusals = 0;
    dialog->OnClose = [&](TObject*, TCloseAction& action) {
        // Refuses the first attempt, mrYes at 100, and lets the second one through.
        if (++refusals < 2) action = caNone;
    };
    backend.At(100, [&] { dialog->SetModalResult(mrYes); });
    backend.At(200, [&] { backend.RequestClose(dialog); });
    // The refused mrYes must not linger: the result comes from the close request at 200.
    EXPECT_EQ(dialog->ShowModal(), mrCancel);
    EXPECT_EQ(refusals, 2);
    EXPECT_EQ(clock.Milliseconds(), 200);
}

TEST_F(LoopTest, AModalShowingNobodyEndsFailsInsteadOfHanging) {
    TForm* dialog = nullptr;
    app->CreateForm(dialog);
    EXPECT_THROW(dialog->ShowModal(), EHeadlessStall);  // no timer, no input: nothing can end it
    EXPECT_FALSE(dialog->Visible());

    auto* timer = new TTimer(dialog);
    timer->SetInterval(1000);
    // The budget is virtual time. The timer always leaves something to wait for, so only this
    // limit can end the showing.
    backend.SetStallBudgetMs(60 * 1000);
    EXPECT_THROW(dialog->ShowModal(), EHeadlessStall);  // ticks forever, nobody closes it
    // The exception must also undo the modal state, or the form would be left marked as showing.
    EXPECT_FALSE(dialog->Modal());
}

TEST_F(LoopTest, ShowingRunsOnShowWhileVisibleAndMaximisingGivesTheScreenSize) {
    backend.SetScreenSize(1280, 1024);
    TForm* form = nullptr;
    app->CreateForm(form);
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 528, 388);
    std::vector<std::string> log;
    form->OnShow = [&](TObject*) {
        log.push_back(form->Visible() ? "show visible" : "show hidden");
        form->SetWindowState(wsMaximized);
        log.push_back("maximised");
    };
    form->OnResize = [&](TObject*) { log.push_back("resize " + std::to_string(form->ClientWidth()) + "x" + std::to_string(form->ClientHeight())); };
    form->Show();
    // The resize entry stands between the other two because OnResize runs inside SetWindowState,
    // before that call returns.
    EXPECT_EQ(log, (std::vector<std::string>{"show visible", "resize 1280x1024", "maximised"}));
    EXPECT_TRUE(backend.IsShown(*form));

    // Shown again while already maximised: the size does not change, no resize.
    form->Hide();
    log.clear();
    form->Show();
    EXPECT_EQ(log, (std::vector<std::string>{"show visible", "maximised"}));
}

TEST_F(LoopTest, CentredDialogsAndTheirFrame) {
    TForm* form = nullptr;
    app->CreateForm(form);
    form->SetBorderStyle(bsDialog);
    form->SetPosition(poScreenCenter);
    form->SetClientHeight(100);  // from no size at all: the frame comes on top
    EXPECT_EQ(form->ClientHeight(), 100);
    form->SetBounds(0, 0, 200, 185);
    // The outer size includes a frame on both sides, and the height also includes the caption bar.
    // Setting a client size adds them, and setting bounds subtracts them.
    EXPECT_EQ(form->ClientWidth(), 200 - 2 * TForm::kFrame);
    EXPECT_EQ(form->ClientHeight(), 185 - 2 * TForm::kFrame - TForm::kCaption);
    form->SetClientWidth(300);
    EXPECT_EQ(form->Width(), 300 + 2 * TForm::kFrame);
    form->Show();
    // The position is computed when the form is shown, so it uses the final outer size and not the
    // one at the time of SetPosition.
    EXPECT_EQ(form->Left(), (1024 - form->Width()) / 2);
    EXPECT_EQ(form->Top(), (768 - form->Height()) / 2);
}

TEST_F(LoopTest, CreateFormRunsOnCreateAndTheFirstFormIsTheMainForm) {
    struct Created : TForm {
        explicit Created(TComponent* owner) : TForm(owner) {
            // Set in the constructor, so CreateForm can only find it if it runs OnCreate after
            // construction has finished.
            OnCreate = [this](TObject*) { createdSeen = true; };
        }
        AnsiString ClassName() const override { return "TCreated"; }
        bool createdSeen = false;
    };
    Created* first = nullptr;
    Created* second = nullptr;
    app->CreateForm(first);
    app->CreateForm(second);
    EXPECT_TRUE(first->createdSeen);
    EXPECT_EQ(app->MainForm(), first);
    EXPECT_EQ(second->ClassName(), "TCreated");

    struct Failing : TForm {
        // The TForm part is already built when this throws, so its destructor has to take the form
        // off the application's and the screen's lists again.
        explicit Failing(TComponent* owner) : TForm(owner) { throw std::runtime_error("no resources"); }
    };
    Failing* failing = nullptr;
    const int owned = app->ComponentCount(), forms = screen->FormCount();
    EXPECT_THROW(app->CreateForm(failing), std::runtime_error);
    // The caller's pointer stays null, so it never refers to the half-built form.
    EXPECT_EQ(failing, nullptr);
    EXPECT_EQ(app->ComponentCount(), owned);
    EXPECT_EQ(screen->FormCount(), forms);
}

TEST_F(LoopTest, AnErrorEscapingAHandlerIsShownAndTheLoopGoesOn) {
    int ticks = 0;
    auto* t = new TTimer(app.get());
    t->SetInterval(100);
    t->OnTimer = [&](TObject*) {
        if (++ticks == 1) throw std::runtime_error("Błąd funkcji."_a.str());
    };
    app->AdvanceTime(300);
    // The first tick threw, yet the timer went on to tick at 200 and 300.
    EXPECT_EQ(ticks, 3);
    ASSERT_EQ(backend.messages.size(), 1u);
    EXPECT_EQ(backend.messages[0].text, "Błąd funkcji."_a);
    EXPECT_EQ(backend.messages[0].type, mtError);

    // The same for input handlers, through OnException when one is set.
    TForm* form = ShownForm();
    auto* button = Make<TButton>(form, 0, 0, 50, 20);
    button->OnClick = [](TObject*) { throw std::logic_error("kaput"); };
    std::string caught;
    app->OnException = [&](TObject*, const std::exception& e) { caught = e.what(); };
    backend.Click(form, 5, 5);
    // With OnException set, the error goes to that handler.
    EXPECT_EQ(caught, "kaput");
}

TEST_F(LoopTest, RunEndsWhenTheMainFormCloses) {
    TForm* main = nullptr;
    app->CreateForm(main);
    backend.At(250, [&] { main->Close(); });
    auto* t = new TTimer(main);
    // Keeps the loop supplied with ticks, so that Run has to end because of the close at 250 and
    // not for lack of work.
    t->SetInterval(100);
    app->Run();
    EXPECT_TRUE(app->Terminated());
    EXPECT_FALSE(main->Visible());
    EXPECT_EQ(clock.Milliseconds(), 250);
}

TEST_F(LoopTest, ScreenCursorNoneHidesThePointer) {
    screen->SetCursor(crNone);
    EXPECT_FALSE(backend.CursorVisible());
    screen->SetCursor(crDefault);
    EXPECT_TRUE(backend.CursorVisible());
}
