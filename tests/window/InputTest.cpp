// Keys, mouse and bar buttons: what each does, when it is taken and when it is not.
#include <functional>
#include <string>
#include <vector>

#include "WindowFixture.h"

namespace window_test {
namespace {

// Drives the shown window with simulated keys, clicks and clock steps, then reads the outcome from
// the engine's current task, chiefly its phase and cursorIndex. ToFirstTask brings the window to
// phase 0, where answers are taken. Switches and times are set on the settings form before the
// window is shown. A test that needs a second window deletes the first and clears the pointer,
// since Started makes a new one only when the pointer is null.
class InputTest : public WindowTest {
protected:
    // A task of n items of one letter each, shown as the window shows a drawn one.
    void ShowItems(int n) {
        CCwiczenie& t = Task();
        const char* letters[] = {"a", "b", "c", "d"};
        t.itemCount = n;
        // Places past n are cleared, so a three-item case keeps no fourth letter from the
        // four-item case before it.
        for (int i = 0; i < 4; ++i) t.items[i] = i < n ? AnsiString(letters[i]) : AnsiString();
        window->ShowTask(t);
        window->SelectAnswer(2, 0);
    }
};

TEST_F(InputTest, ArrowsAndSpaceMoveTheFrameWithinTheItemsOfTheTask) {
    Started();
    ToFirstTask();
    struct Case {
        int items;
        int from;
        int key;
        int to;
    };
    // The panels form two columns, 0 and 1 above 2 and 3. An arrow stays put at an edge or where
    // no item exists: with three items, Down from 1 would reach 3, so it stays at 1. Space steps
    // through the indices and wraps to 0, from 2 with three items and from 3 with four.
    const Case cases[] = {
        {4, 0, VK_DOWN, 2},  {4, 1, VK_DOWN, 3},  {4, 2, VK_DOWN, 2},  {4, 3, VK_UP, 1},   {4, 0, VK_UP, 0},
        {4, 0, VK_RIGHT, 1}, {4, 1, VK_RIGHT, 1}, {4, 3, VK_LEFT, 2},  {4, 2, VK_LEFT, 2}, {4, 3, VK_SPACE, 0},
        {4, 1, VK_SPACE, 2}, {3, 0, VK_DOWN, 2},  {3, 1, VK_DOWN, 1},  {3, 1, VK_RIGHT, 1}, {3, 2, VK_SPACE, 0}, {3, 1, VK_SPACE, 2},
        {2, 0, VK_DOWN, 0},  {2, 0, VK_RIGHT, 1}, {2, 1, VK_SPACE, 0}, {2, 0, VK_SPACE, 1}, {2, 1, VK_LEFT, 0},
    };
    for (const Case& c : cases) {
        ShowItems(c.items);
        window->SelectAnswer(2, c.from);
        // Without this pause the key of the previous case would still hold off this one.
        PassDebounce();
        Key(c.key);
        EXPECT_EQ(Task().cursorIndex, c.to) << c.items << " items, from " << c.from << ", key " << c.key;
        EXPECT_TRUE(window->SKursor->Visible());
        EXPECT_EQ(window->SKursor->BoundsRect().Left, window->itemPanels[2][c.to]->Left() - 8);
    }
    // Tab (on release) moves like Space and needs no pause between presses.
    ShowItems(4);
    backend.KeyUp(window, VK_TAB);
    backend.KeyUp(window, VK_TAB);
    EXPECT_EQ(Task().cursorIndex, 2);
}

TEST_F(InputTest, KeyCommandsWithin200MillisecondsOfEachOtherCountOnce) {
    Started();
    ToFirstTask();
    Key(VK_RIGHT);
    app->AdvanceTime(150);
    Key(VK_DOWN);
    EXPECT_EQ(Task().cursorIndex, 1);
    app->AdvanceTime(60);
    // This comes 210 ms after Right but only 60 ms after the dropped Down. The wait runs from the
    // last key taken, so a refused press does not lengthen it, and Down moves 1 to 3.
    Key(VK_DOWN);
    EXPECT_EQ(Task().cursorIndex, 3);
    // The confirmation too: Space then Enter at once leaves the task waiting.
    PassDebounce();
    Key(VK_SPACE);
    Key(VK_RETURN);
    EXPECT_EQ(Task().phase, 0);
    PassDebounce();
    Key('G');
    EXPECT_EQ(Task().phase, 5);
}

TEST_F(InputTest, ClicksSelectOnlyAndGotoweConfirms) {
    Started();
    ToFirstTask();
    ClickAnswer(3);
    EXPECT_EQ(Task().cursorIndex, 3);
    EXPECT_EQ(Task().clickIndex, 3);
    EXPECT_EQ(Task().phase, 0);
    ClickAnswer(1, mbMiddle);
    EXPECT_EQ(Task().cursorIndex, 1);
    // A right click notes the item and moves nothing.
    ClickAnswer(2, mbRight);
    EXPECT_EQ(Task().clickIndex, 2);
    EXPECT_EQ(Task().cursorIndex, 1);
    // A click on a panel's edge, outside its label's text, is a click on the panel.
    const TPoint at = window->Panel21->OriginInForm();
    backend.Click(window, at.X + 1, at.Y + 1);
    EXPECT_EQ(Task().cursorIndex, 0);
    ASSERT_TRUE(ButtonShown(window->Bar()->PGotowe));
    ClickGotowe();
    EXPECT_EQ(Task().phase, 5);
    EXPECT_FALSE(ButtonShown(window->Bar()->PGotowe));
    EXPECT_FALSE(window->SKursor->Visible());
    // Outside phase 0 a click changes nothing.
    ClickAnswer(2);
    EXPECT_EQ(Task().cursorIndex, 0);
}

TEST_F(InputTest, TheSettingsSwitchTheKeyboardAndTheMouseOff) {
    settings->CkKlawiatura->SetChecked(false, AllowCallback::No);
    Started();
    ToFirstTask();
    const int number = Task().number;
    for (int key : {VK_RETURN, int('G'), VK_SPACE, VK_RIGHT, VK_DOWN, int('T'), int('N'), VK_MULTIPLY}) {
        // With the debounce run out, a key that does nothing here is refused by the setting and
        // not for coming too soon.
        PassDebounce();
        Key(key);
    }
    Key(VK_ADD, ssCtrl);
    EXPECT_EQ(Task().phase, 0);
    EXPECT_EQ(Task().cursorIndex, 0);
    EXPECT_EQ(Task().number, number);
    EXPECT_TRUE(backend.messages.empty());  // no tempo dialog either
    // These still act.
    backend.KeyUp(window, VK_TAB);
    EXPECT_EQ(Task().cursorIndex, 1);
    backend.KeyUp(window, VK_DIVIDE);
    EXPECT_EQ(backend.messages.size(), 1u);
    Key(VK_PAUSE);
    EXPECT_EQ(Task().phase, 1);
    Key(VK_PAUSE);
    Key(VK_ESCAPE);
    EXPECT_EQ(Task().phase, 8);

    delete window;
    window = nullptr;
    settings->CkKlawiatura->SetChecked(true, AllowCallback::No);
    settings->CkMysz->SetChecked(false, AllowCallback::No);
    Started();
    ToFirstTask();
    ClickAnswer(3);
    ClickGotowe();
    EXPECT_EQ(Task().cursorIndex, 0);
    EXPECT_EQ(Task().phase, 0);
    Key(VK_RIGHT);
    EXPECT_EQ(Task().cursorIndex, 1);
}

TEST_F(InputTest, CtrlAndNumericPlusDropsTheTaskWithoutARecord) {
    Started("POZIOM 1\n1. a, b, <b>c</b>\n2. d, e, <b>f</b>\n3. g, h, <b>i</b>\n4. j, k, <b>l</b>\n");
    ToFirstTask();
    const int first = Task().number;
    Key(VK_ADD);
    // Ctrl must be the only modifier: neither plus alone nor plus with Ctrl and Shift drops the
    // task.
    Key(VK_ADD, ssCtrl | ssShift);
    EXPECT_EQ(Task().number, first);
    // Moves the selection off 0, so the 0 expected after the drop shows that the new task starts
    // afresh.
    window->SelectAnswer(2, 1);
    Key(VK_ADD, ssCtrl);
    EXPECT_NE(Task().number, first);
    EXPECT_EQ(Task().phase, 0);
    EXPECT_EQ(Task().cursorIndex, 0);
    EXPECT_TRUE(window->engine.records.empty());
    EXPECT_TRUE(window->engine.blocks.empty());
}

TEST_F(InputTest, PauseWorksOnlyWhileWaitingForTheAnswerAndStopsTheTaskClock) {
    SetTaskMinutes(1);
    Started();
    EXPECT_EQ(Task().phase, 11);
    Key(VK_PAUSE);
    EXPECT_EQ(Task().phase, 11);
    ToFirstTask();
    Ticks(30);
    Key(VK_PAUSE);
    EXPECT_EQ(Task().phase, 1);
    EXPECT_EQ(Task().pauseCount, 1);
    EXPECT_TRUE(window->Summary()->Visible());
    EXPECT_FALSE(window->CenterPanel->Visible());
    EXPECT_EQ(LInfoText(), "PAUZA");
    EXPECT_EQ(BarCaption(), "");
    // Two minutes of pause: neither the task's minute nor anything else runs out.
    EXPECT_EQ(Ticks(120), std::vector<int>(120, 1));
    // pauseTotal is in days, so 86400 turns it into seconds. It already holds the 120 before the
    // key that ends the pause.
    EXPECT_NEAR(window->engine.pauseTotal * 86400.0, 120.0, 1e-6);
    Key(VK_PAUSE);
    EXPECT_EQ(Task().phase, 0);
    EXPECT_FALSE(window->Summary()->Visible());
    EXPECT_TRUE(window->CenterPanel->Visible());
    EXPECT_TRUE(ButtonShown(window->Bar()->PGotowe));
    // Ticks notes the phase before each step. With the 30 ticks before the pause, this shows the
    // task still waiting as its sixtieth tick begins. Had the two minutes of pause counted, its
    // one minute would have run out long before.
    EXPECT_EQ(Ticks(30), std::vector<int>(30, 0));
    Ticks(1);
    EXPECT_EQ(Task().phase, 7);

    // In feedback the key is refused.
    delete window;
    window = nullptr;
    Started();
    ToFirstTask();
    Answer(0);
    Key(VK_PAUSE);
    EXPECT_EQ(Task().phase, 5);
    // Two seconds later the 200 ms debounce is over, so it is phase 2 that refuses the key.
    Ticks(2);
    Key(VK_PAUSE);
    EXPECT_EQ(Task().phase, 2);
}

TEST_F(InputTest, ThePauseSummaryShowsTheBlockSoFarFromTheLevelShownAtTheStart) {
    settings->EPoziom->SetText("2");
    settings->UDPoziom->SetPosition(2);
    Started();
    ToFirstTask();
    Answer(RightIndex());
    // Runs through the feedback to the next task, because the pause key is taken only in phase 0.
    TicksUntil(0);
    PassDebounce();
    Key(VK_PAUSE);
    InfoPanel* s = window->Summary();
    EXPECT_EQ(s->LPoziomPoczatkowy->Caption(), AnsiString("2"));
    EXPECT_EQ(s->LPrawidlowe->Caption(), AnsiString("1"));
    EXPECT_EQ(s->LBledne->Caption(), AnsiString("0"));
}

TEST_F(InputTest, TheTempoDialogChangesTheTempoAndNoChoiceCountsAsSlow) {
    SetTempo(1);
    Started();
    ToFirstTask();
    // Answer the dialog by choosing "szybkie" and pressing Enter.
    backend.After(10, [&] {
        TForm* dialog = Screen->ActiveForm();
        ASSERT_NE(dialog, window);
        // The third radio button is "szybkie".
        std::vector<TRadioButton*> radios;
        // A std::function, because the lambda has to call itself by name. It goes down into nested
        // controls, so buttons inside a container are found too, in child order.
        std::function<void(TWinControl*)> walk = [&](TWinControl* c) {
            for (int i = 0; i < c->ControlCount(); ++i) {
                if (auto* r = dynamic_cast<TRadioButton*>(c->Controls(i))) radios.push_back(r);
                if (auto* w = dynamic_cast<TWinControl*>(c->Controls(i))) walk(w);
            }
        };
        walk(dialog);
        ASSERT_EQ(radios.size(), 3u);
        radios[2]->SetChecked(true);
        backend.PressKey(dialog, VK_RETURN);
    });
    // The step queued above answers the dialog while this call is still running, so the new tempo
    // can be read straight after it.
    Key(VK_MULTIPLY);
    EXPECT_EQ(window->tempo, 3);
    EXPECT_EQ(Props().tempo, 3);
    Answer(RightIndex());
    EXPECT_EQ(Task().countdown, 0);  // 1 div 3

    // A settings panel with no tempo chosen: the slow tempo.
    delete window;
    window = nullptr;
    // SetTempo stores tempo - 1 as the index, so an index of -1 reads as tempo 0. The settings
    // keep that 0 while the window works with 1.
    settings->CBSzybkosc->SetItemIndex(-1);
    Started();
    EXPECT_EQ(Props().tempo, 0);
    EXPECT_EQ(window->tempo, 1);
    EXPECT_EQ(TicksUntil(0), 7);
}

}  // namespace
}  // namespace window_test
