// Input: the value controls (check box, radio button, up-down with its edit, edit, drop-down
// list), focus, hit testing and the dialog keys.
#include <string>
#include <vector>

#include "ControlsFixture.h"

using InputTest = ToolkitTest;

TEST_F(InputTest, CheckBoxChangesStateBeforeItsHandlerRuns) {
    TForm* form = ShownForm();
    auto* box = Make<TCheckBox>(form, 10, 10, 100, 17);
    std::vector<bool> seen;
    box->OnClick = [&](TObject*) { seen.push_back(box->Checked()); };

    backend.Click(form, 15, 15);  // the user
    box->Click();                 // code acting as the user
    // The handler sees the new state each time: the click turns the box on and Click turns it off
    // again.
    EXPECT_EQ(seen, (std::vector<bool>{true, false}));
}

TEST_F(InputTest, CheckBoxSetInCodeRunsItsHandlerOnlyOnAChangeAndOnlyWhenAllowed) {
    TForm* form = ShownForm();
    auto* box = Make<TCheckBox>(form, 10, 10, 100, 17);
    int clicks = 0;
    box->OnClick = [&](TObject*) { ++clicks; };

    box->SetChecked(true);
    EXPECT_EQ(clicks, 1);
    box->SetChecked(true);  // no change, no handler
    EXPECT_EQ(clicks, 1);
    // The state still changes; only the handler is left out, so the count stays at 1.
    box->SetChecked(false, AllowCallback::No);
    EXPECT_FALSE(box->Checked());
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, RadioButtonsExcludeEachOtherWithinOneParentOnly) {
    TForm* form = ShownForm();
    auto* group = Make<TGroupBox>(form, 0, 0, 200, 100);
    auto* a = Make<TRadioButton>(group, 10, 20, 100, 17);
    auto* b = Make<TRadioButton>(group, 10, 40, 100, 17);
    auto* elsewhere = Make<TRadioButton>(form, 10, 150, 100, 17);
    std::vector<std::string> log;
    // Logs both states at the moment the handler runs: "a:10" means a checked and b not. A handler
    // that ran before the sibling was cleared would show "11".
    a->OnClick = [&](TObject*) { log.push_back("a:" + std::to_string(a->Checked()) + std::to_string(b->Checked())); };
    b->OnClick = [&](TObject*) { log.push_back("b:" + std::to_string(a->Checked()) + std::to_string(b->Checked())); };

    // This button's parent is the form, not the group box, so neither later choice in the group
    // clears it.
    elsewhere->SetChecked(true);
    a->SetChecked(true);  // code: handler runs, the sibling state is already final
    backend.Click(form, 15, 45);  // the user picks b
    EXPECT_TRUE(b->Checked());
    EXPECT_FALSE(a->Checked());
    EXPECT_TRUE(elsewhere->Checked());
    // Only the button that becomes checked runs its handler. When b is picked, a is cleared
    // without adding an entry.
    EXPECT_EQ(log, (std::vector<std::string>{"a:10", "b:01"}));

    // Suppressing the handler does not suppress the exclusion: b is still cleared, and the log
    // keeps its two entries.
    a->SetChecked(true, AllowCallback::No);
    EXPECT_FALSE(b->Checked());
    EXPECT_EQ(log.size(), 2u);
}

// Fixture with an edit and an up-down bound to it, range 1 to 5 and starting at 3. The form owns
// both controls; the pointers here only refer to them, and one test deletes the edit itself.
class UpDownTest : public ToolkitTest {
protected:
    void SetUp() override {
        // The base has to be set up first, since ShownForm relies on what it prepares.
        ToolkitTest::SetUp();
        form = ShownForm();
        edit = Make<TEdit>(form, 10, 10, 25, 21);
        ud = Make<TUpDown>(form, 35, 10, 17, 24);
        ud->SetMin(1);
        ud->SetMax(5);
        ud->SetPosition(3);
        // Binding writes the current position into the edit, so the tests start with the text "3"
        // although it is never set directly.
        ud->SetAssociate(edit);
        ud->OnClick = [this](TObject*, TUDBtnType b) { clicks.push_back(b); };
    }
    // The up-down spans x 35 to 52 and y 10 to 34, so x = 43 is in its middle, y = 13 falls in the
    // upper arrow (btNext) and y = 30 in the lower one (btPrev).
    void ClickArrow(TUDBtnType b) { backend.Click(form, 43, b == btNext ? 13 : 30); }

    TForm* form = nullptr;
    TEdit* edit = nullptr;
    TUpDown* ud = nullptr;
    std::vector<TUDBtnType> clicks;
};

TEST_F(UpDownTest, ArrowsStepWithinTheRangeWriteTheEditAndAlwaysRunOnClick) {
    EXPECT_EQ(edit->Text(), "3");
    ClickArrow(btNext);
    ClickArrow(btNext);
    ClickArrow(btNext);  // stopped at Max, still a click
    EXPECT_EQ(ud->Position(), 5);
    EXPECT_EQ(edit->Text(), "5");
    // From 5 the first four clicks reach 1 and the last two stay there. With the three clicks
    // upwards that makes the nine recorded below.
    for (int i = 0; i < 6; ++i) ClickArrow(btPrev);
    EXPECT_EQ(ud->Position(), 1);
    EXPECT_EQ(edit->Text(), "1");
    EXPECT_EQ(clicks.size(), 9u);
    EXPECT_EQ(clicks.front(), btNext);
    EXPECT_EQ(clicks.back(), btPrev);
}

TEST_F(UpDownTest, ANumberTypedIntoTheEditMovesThePosition) {
    edit->SetFocus();
    // With the old text selected, the typed 4 replaces the 3 instead of being added to it.
    edit->SelectAll();
    backend.TypeText(form, "4");
    EXPECT_EQ(ud->Position(), 4);
    ClickArrow(btPrev);
    EXPECT_EQ(edit->Text(), "3");

    // Out of range: the position stays within it; the text is left for validation to judge.
    edit->SetText("9");
    // The 9 is cut to Max for the position only, and the text keeps what was set.
    EXPECT_EQ(ud->Position(), 5);
    EXPECT_EQ(edit->Text(), "9");
    // Not a number: the position stays.
    edit->SetText("abc");
    EXPECT_EQ(ud->Position(), 5);
    ClickArrow(btPrev);
    // The step starts from the position, 5, and not from the text, so "abc" is overwritten with 4.
    EXPECT_EQ(edit->Text(), "4");
}

TEST_F(UpDownTest, CodeSetsPositionWithinTheRangeWithoutAClick) {
    ud->SetPosition(42);
    // 42 is cut to 5, and the edit follows. Unlike a click on an arrow, setting the position in
    // code does not run OnClick.
    EXPECT_EQ(ud->Position(), 5);
    EXPECT_EQ(edit->Text(), "5");
    EXPECT_TRUE(clicks.empty());
    // Changing the range leaves position and text alone; the next step respects it.
    ud->SetMax(2);
    EXPECT_EQ(ud->Position(), 5);
    // A step up from 5 would give 6; it is cut to the new Max, so the position drops to 2.
    ClickArrow(btNext);
    EXPECT_EQ(ud->Position(), 2);
}

TEST_F(UpDownTest, UpAndDownKeysInTheBoundEditStep) {
    edit->SetFocus();
    backend.PressKey(form, VK_UP);
    EXPECT_EQ(ud->Position(), 4);
    backend.PressKey(form, VK_DOWN);
    backend.PressKey(form, VK_DOWN);
    EXPECT_EQ(edit->Text(), "2");
    // A step by key runs OnClick just as a click on an arrow does: 3 to 4, then 3, then 2.
    EXPECT_EQ(clicks.size(), 3u);
}

TEST_F(UpDownTest, FreeingEitherSideUnbinds) {
    // The up-down must notice the deletion. If it kept the old pointer, the next step would write
    // into a freed edit.
    delete edit;
    EXPECT_EQ(ud->Associate(), nullptr);
    ClickArrow(btNext);  // no edit to write into, no crash
    EXPECT_EQ(ud->Position(), 4);
}

TEST_F(InputTest, TypingEditsTheTextAndEveryChangeRunsOnChange) {
    TForm* form = ShownForm();
    auto* edit = Make<TEdit>(form, 10, 10, 100, 21);
    auto* other = Make<TEdit>(form, 10, 40, 100, 21);
    int changes = 0;
    edit->OnChange = [&](TObject*) { ++changes; };

    backend.Click(form, 20, 20);
    backend.TypeText(form, "Zażółć"_a);
    EXPECT_EQ(edit->Text(), "Zażółć"_a);
    backend.PressKey(form, VK_BACK);
    backend.PressKey(form, VK_HOME);
    backend.PressKey(form, VK_DELETE);
    EXPECT_EQ(edit->Text(), "ażół"_a);
    // Six typed letters, one Backspace and one Delete make 8. Home only moves the caret and adds
    // nothing. The Polish letters count once each although they take two bytes in UTF-8.
    EXPECT_EQ(changes, 8);
    // Text set in code counts as a change here, unlike in the drop-down list further down.
    edit->SetText("x");
    EXPECT_EQ(changes, 9);

    // Entering by Tab selects everything, so typing replaces it.
    other->SetFocus();
    // Shift+Tab goes backwards, from the second edit to the first.
    backend.PressKey(form, VK_TAB, ssShift);
    ASSERT_TRUE(edit->Focused());
    backend.TypeText(form, "12");
    EXPECT_EQ(edit->Text(), "12");

    edit->SetReadOnly(true);
    backend.TypeText(form, "3");
    backend.PressKey(form, VK_BACK);
    EXPECT_EQ(edit->Text(), "12");
}

TEST_F(InputTest, TabMovesTheFocusInTabOrderWithExitBeforeEnter) {
    // Built by hand instead of with ShownForm, because the handlers have to be attached before the
    // form is shown and hands out the focus.
    auto* form = new TForm(app.get());
    form->SetBorderStyle(bsNone);
    form->SetBounds(0, 0, 300, 300);
    auto* a = Make<TEdit>(form, 0, 0, 50, 20);
    auto* hidden = Make<TEdit>(form, 0, 30, 50, 20);
    auto* group = Make<TGroupBox>(form, 0, 60, 100, 60);
    auto* b = Make<TCheckBox>(group, 5, 20, 50, 17);
    auto* label = Make<TLabel>(form, 0, 130, 50, 20);  // never takes the focus
    (void)label;
    hidden->Hide();
    std::vector<std::string> log;
    for (auto [c, n] : {std::pair<TWinControl*, std::string>{a, "a"}, {b, "b"}}) {
        // The name is copied into each handler, since the pairs of the loop are gone by the time
        // the handlers run.
        c->OnEnter = [&log, n](TObject*) { log.push_back("enter " + n); };
        c->OnExit = [&log, n](TObject*) { log.push_back("exit " + n); };
    }
    // Showing the form gives the focus to the first control in tab order.
    form->Show();
    EXPECT_TRUE(a->Focused());
    // Drops the "enter a" entry from showing the form.
    log.clear();
    backend.PressKey(form, VK_TAB);
    backend.PressKey(form, VK_TAB);
    // The first Tab skips the hidden edit and goes into the group box to b. The second skips the
    // label and wraps round to a.
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "enter b", "exit b", "enter a"}));

    // A disabled parent keeps its children out of the order.
    group->SetEnabled(false);
    backend.PressKey(form, VK_TAB);
    // With the hidden edit and the disabled group out of the order, a is the only stop left, so
    // Tab comes back to it.
    EXPECT_TRUE(a->Focused());
}

TEST_F(InputTest, AnExitHandlerThatMovesTheFocusRunsOnceAndDecidesWhereItGoes) {
    TForm* form = ShownForm();
    auto* a = Make<TEdit>(form, 0, 0, 50, 20);
    auto* b = Make<TEdit>(form, 0, 30, 50, 20);
    auto* c = Make<TEdit>(form, 0, 60, 50, 20);
    int exits = 0;
    std::vector<std::string> entered;
    a->OnExit = [&](TObject*) {
        ++exits;
        // Moves the focus while the change from a to b is still under way. The inner change must
        // not run this handler again, and the outer one must give up afterwards, or b would take
        // the focus back from c.
        c->SetFocus();
    };
    b->OnEnter = [&](TObject*) { entered.push_back("b"); };
    c->OnEnter = [&](TObject*) { entered.push_back("c"); };
    a->SetFocus();
    b->SetFocus();
    EXPECT_EQ(exits, 1);
    EXPECT_TRUE(c->Focused());
    // b is never entered, not even for a moment before c.
    EXPECT_EQ(entered, (std::vector<std::string>{"c"}));
}

TEST_F(InputTest, PressingAControlFocusesItAndRunsItsExitHandlersFirst) {
    TForm* form = ShownForm();
    auto* a = Make<TEdit>(form, 0, 0, 50, 20);
    auto* b = Make<TEdit>(form, 0, 30, 50, 20);
    std::vector<std::string> log;
    a->OnExit = [&](TObject*) { log.push_back("exit a"); };
    // Records whether b already had the focus when its press handler ran, which shows that the
    // focus moves before the press is delivered.
    b->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back(b->Focused() ? "down b focused" : "down b"); };
    a->SetFocus();
    backend.Click(form, 10, 35);
    EXPECT_EQ(log, (std::vector<std::string>{"exit a", "down b focused"}));
}

TEST_F(InputTest, HitTestingFollowsTheDrawingOrder) {
    // Graphic controls lie beneath windowed siblings, later ones above earlier ones; hidden
    // and disabled controls let the click through to what lies beneath.
    TForm* form = ShownForm();
    auto* panel = Make<TPanel>(form, 10, 10, 100, 50);
    auto* shapeUnder = Make<TShape>(form, 0, 0, 200, 100);  // created later, still beneath
    auto* labelOnPanel = Make<TLabel>(panel, 0, 0, 100, 50);
    labelOnPanel->SetAlign(alClient);
    // Covers x 50 to 150 and the first panel x 10 to 110, so both lie under the click at x = 60
    // and only the first one under x = 20.
    auto* top = Make<TPanel>(form, 50, 10, 100, 50);  // overlaps panel's right part

    std::vector<std::string> hits;
    auto record = [&](const char* name) {
        return [&hits, name](TObject*, TMouseButton, TShiftState, int, int) { hits.push_back(name); };
    };
    shapeUnder->OnMouseDown = record("shape");
    panel->OnMouseDown = record("panel");
    labelOnPanel->OnMouseDown = record("label");
    top->OnMouseDown = record("top");
    form->OnMouseDown = record("form");

    backend.Click(form, 20, 20);   // label fills the panel
    backend.Click(form, 60, 20);   // the later panel lies on top
    backend.Click(form, 5, 80);    // only the shape
    labelOnPanel->Hide();
    backend.Click(form, 20, 20);   // the panel itself now
    panel->SetEnabled(false);
    backend.Click(form, 20, 20);   // through the disabled panel to the shape
    shapeUnder->Hide();
    backend.Click(form, 20, 20);
    // The last click finds the label and the shape hidden and the panel disabled, so only the form
    // is left to take it.
    EXPECT_EQ(hits, (std::vector<std::string>{"label", "top", "shape", "panel", "shape", "form"}));
}

TEST_F(InputTest, MouseHandlersGetOwnCoordinatesButtonAndShiftAndClickNeedsReleaseInside) {
    TForm* form = ShownForm();
    auto* panel = Make<TPanel>(form, 100, 50, 80, 40);
    auto* shape = Make<TShape>(panel, 10, 10, 30, 20);
    int down = 0, clicks = 0;
    // The shape's corner lies at 100 + 10, 50 + 10 on the form, so a press at 115, 66 arrives as
    // 5, 6. The shift state holds the pressed button as well as Ctrl.
    shape->OnMouseDown = [&](TObject*, TMouseButton b, TShiftState s, int x, int y) {
        EXPECT_EQ(b, mbRight);
        EXPECT_TRUE(s.Contains(ssCtrl));
        EXPECT_TRUE(s.Contains(ssRight));
        EXPECT_EQ(x, 5);
        EXPECT_EQ(y, 6);
        ++down;
    };
    panel->OnClick = [&](TObject*) { ++clicks; };
    backend.MouseDown(form, 115, 66, mbRight, ssCtrl);
    backend.MouseUp(form, 115, 66, mbRight, ssCtrl);
    EXPECT_EQ(down, 1);

    // One pixel inside the panel's corner, which is outside the shape, so the panel itself takes
    // the press.
    backend.MouseDown(form, 101, 51);
    backend.MouseUp(form, 300, 200);  // released outside: no click
    EXPECT_EQ(clicks, 0);
    backend.Click(form, 101, 51);
    backend.Click(form, 101, 51, mbRight);  // only the left button clicks
    EXPECT_EQ(clicks, 1);
}

TEST_F(InputTest, KeyPreviewLetsTheFormSeeAndSwallowKeysFirst) {
    TForm* form = ShownForm();
    auto* edit = Make<TEdit>(form, 0, 0, 50, 20);
    edit->SetFocus();
    std::vector<std::string> log;
    form->OnKeyDown = [&](TObject*, int& key, TShiftState) {
        log.push_back("form " + std::to_string(key));
        // Setting the key to 0 swallows it. That is why "form 27" in the log has no "edit 27"
        // after it.
        if (key == VK_ESCAPE) key = 0;
    };
    edit->OnKeyDown = [&](TObject*, int& key, TShiftState) { log.push_back("edit " + std::to_string(key)); };

    backend.KeyDown(form, 'A');
    form->SetKeyPreview(true);
    backend.KeyDown(form, 'A');
    backend.KeyDown(form, VK_ESCAPE);
    EXPECT_EQ(log, (std::vector<std::string>{"edit 65", "form 65", "edit 65", "form 27"}));

    // With nothing focused the form's own handler takes every key, once.
    log.clear();
    // Key preview is still on here, so the form could see the key both as preview and as the
    // receiver; a single entry shows that it does not.
    form->SetActiveControl(nullptr);
    backend.KeyDown(form, VK_PAUSE);
    EXPECT_EQ(log, (std::vector<std::string>{"form 19"}));
}

TEST_F(InputTest, EnterPressesTheDefaultButtonAndEscapeTheCancelButton) {
    TForm* form = ShownForm();
    auto* edit = Make<TEdit>(form, 0, 0, 50, 20);
    auto* ok = Make<TButton>(form, 0, 30, 75, 25);
    auto* cancel = Make<TButton>(form, 80, 30, 75, 25);
    ok->SetDefault(true);
    cancel->SetCancel(true);
    std::vector<std::string> log;
    ok->OnClick = [&](TObject*) { log.push_back("ok"); };
    cancel->OnClick = [&](TObject*) { log.push_back("cancel"); };
    edit->SetFocus();
    backend.PressKey(form, VK_RETURN);
    backend.PressKey(form, VK_ESCAPE);
    cancel->SetEnabled(false);
    // A disabled cancel button is not pressed, so this Escape adds nothing to the log.
    backend.PressKey(form, VK_ESCAPE);
    EXPECT_EQ(log, (std::vector<std::string>{"ok", "cancel"}));
}

TEST_F(InputTest, DropDownListTextFollowsTheSelectionAndOnlyTheUserRunsOnChange) {
    TForm* form = ShownForm();
    auto* list = Make<TComboBox>(form, 10, 10, 80, 24);
    list->SetStyle(csDropDownList);
    for (const char* item : {"wolne", "normalne", "szybkie"}) list->Items().Add(item);
    int changes = 0;
    list->OnChange = [&](TObject*) { ++changes; };

    EXPECT_EQ(list->Text(), "");
    // Code can select by index or by text, and each updates the other. A text that is in no row
    // clears both. None of this runs OnChange.
    list->SetItemIndex(1);
    EXPECT_EQ(list->Text(), "normalne");
    list->SetText("szybkie");
    EXPECT_EQ(list->ItemIndex(), 2);
    list->SetText("nic takiego");
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->Text(), "");
    EXPECT_EQ(changes, 0);

    // The user opens the list and picks the first row.
    backend.Click(form, 20, 20);
    ASSERT_TRUE(list->DroppedDown());
    // The rectangle is in the form's coordinates, as passed straight to Click. Two pixels below
    // its top is still the first row.
    const TRect drop = list->DropDownRect();
    backend.Click(form, drop.Left + 5, drop.Top + 2);
    EXPECT_FALSE(list->DroppedDown());
    EXPECT_EQ(list->Text(), "wolne");
    // Keys move the choice; each move is a change.
    backend.PressKey(form, VK_DOWN);
    backend.PressKey(form, VK_DOWN);
    backend.PressKey(form, VK_DOWN);  // already at the end
    EXPECT_EQ(list->ItemIndex(), 2);
    // Picking "wolne" is one change and the moves to rows 1 and 2 are two more. The third Down
    // finds no further row and is not counted.
    EXPECT_EQ(changes, 3);

    // Removing the selected item clears the selection.
    list->Items().Delete(2);
    // The index goes to -1 instead of moving to a neighbouring row.
    EXPECT_EQ(list->ItemIndex(), -1);
    EXPECT_EQ(list->Text(), "");
}
