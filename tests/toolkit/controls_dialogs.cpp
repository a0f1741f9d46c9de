// Dialog behaviour: default and cancel keys that finish the focused control first, up-down
// arrows that finish their edit and repeat while held, visible focus, buttons that are not
// left pressed by a message box, lists, radio groups and accelerators worked by keys, hints,
// and a window that keeps the place the user moved it to.
#include <string>
#include <vector>

#include "ControlsFixture.h"

namespace {

bool SameArea(const TBitmap& a, const TBitmap& b, const TRect& r) {
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (a.Pixel(x, y) != b.Pixel(x, y)) return false;
    return true;
}

int PixelsOf(const TBitmap& bitmap, const TRect& r, TColor colour) {
    int n = 0;
    for (int y = r.Top; y < r.Bottom; ++y)
        for (int x = r.Left; x < r.Right; ++x)
            if (bitmap.Pixel(x, y) == ColorToArgb(colour)) ++n;
    return n;
}

// An edit whose exit handler refuses anything but digits, as a settings panel does: a
// message box, then the text from before.
class DialogTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        form = ShownForm();
        edit = Make<TEdit>(form, 10, 10, 40, 21);
        edit->SetText("5");
        edit->OnEnter = [this](TObject*) { saved = edit->Text(); ++enters; };
        edit->OnExit = [this](TObject*) {
            exits.push_back(edit->Text());
            int v = 0;
            if (!edit->Text().TryToInt(v)) {
                MessageDlg("bad", mtError, mbCancel);
                edit->SetText(saved);
            }
        };
        ok = Make<TButton>(form, 10, 100, 75, 25);
        ok->SetDefault(true);
        ok->SetModalResult(mrOk);
        ok->OnClick = [this](TObject*) { log.push_back("ok"); };
        cancel = Make<TButton>(form, 100, 100, 75, 25);
        cancel->SetCancel(true);
        cancel->OnClick = [this](TObject*) { log.push_back("cancel"); };
    }
    void TypeInto(TEdit* e, const AnsiString& text) {
        e->SetFocus();
        e->SelectAll();
        backend.TypeText(form, text);
    }

    TForm* form = nullptr;
    TEdit* edit = nullptr;
    TButton* ok = nullptr;
    TButton* cancel = nullptr;
    AnsiString saved;
    int enters = 0;
    std::vector<AnsiString> exits;
    std::vector<std::string> log;
};

TEST_F(DialogTest, DefaultAndCancelKeysFinishTheFocusedControlFirst) {
    // Refused: the box, the old text back, no button pressed, the focus kept. An accelerator
    // on a button works as its dialog key does.
    ok->SetCaption("&OK");
    const std::pair<int, TShiftState> keys[] = {{VK_RETURN, {}}, {VK_ESCAPE, {}}, {'O', ssAlt}};
    for (auto [key, shift] : keys) {
        TypeInto(edit, "abc");
        const std::size_t boxes = backend.messages.size();
        backend.PressKey(form, key, shift);
        EXPECT_EQ(backend.messages.size(), boxes + 1) << key;
        EXPECT_EQ(edit->Text(), "5") << key;
        EXPECT_TRUE(edit->Focused()) << key;
        EXPECT_EQ(form->ModalResult(), mrNone) << key;
    }
    EXPECT_TRUE(log.empty());

    // Accepted: the exit handler saw the text, then the button was pressed; the edit keeps
    // the focus and its enter handler ran again.
    TypeInto(edit, "7");
    const int entersBefore = enters;
    backend.PressKey(form, VK_RETURN);
    EXPECT_EQ(exits.back(), "7");
    EXPECT_EQ(log, (std::vector<std::string>{"ok"}));
    EXPECT_EQ(form->ModalResult(), mrOk);
    EXPECT_TRUE(edit->Focused());
    EXPECT_EQ(enters, entersBefore + 1);
    EXPECT_EQ(saved, "7");
}

TEST_F(DialogTest, AModalDialogStaysOpenWhileItsFocusedEditRefusesTheEnterKey) {
    auto* dialog = new TForm(app.get());
    dialog->SetBounds(0, 0, 200, 150);
    auto* field = Make<TEdit>(dialog, 10, 10, 40, 21);
    field->OnExit = [field](TObject*) {
        if (field->Text() != "1") {
            MessageDlg("bad", mtError, mbCancel);
            field->SetText("1");
        }
    };
    auto* apply = Make<TButton>(dialog, 10, 50, 75, 25);
    apply->SetDefault(true);
    apply->SetModalResult(mrOk);
    bool openAfterRefusal = false;
    backend.After(10, [&] {
        field->SetFocus();
        field->SelectAll();
        backend.TypeText(dialog, "9");
        backend.PressKey(dialog, VK_RETURN);
        openAfterRefusal = dialog->Visible() && backend.messages.size() == 1;
    });
    backend.After(20, [&] { backend.PressKey(dialog, VK_RETURN); });
    EXPECT_EQ(dialog->ShowModal(), mrOk);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ(field->Text(), "1");
}

TEST_F(DialogTest, APressRefusedByTheEditLeftLeavesTheButtonUnpressed) {
    TypeInto(edit, "abc");
    const TRect area{ok->Left(), ok->Top(), ok->Left() + ok->Width(), ok->Top() + ok->Height()};
    const TBitmap before = RenderForm(*form);
    // The press on the button makes the edit refuse its text in a box; the release happens
    // on the box, so the form never gets it.
    backend.MouseDown(form, 40, 110);
    EXPECT_EQ(backend.messages.size(), 1u);
    EXPECT_EQ(edit->Text(), "5");
    EXPECT_TRUE(log.empty());
    // Drawn as before the press (with the focus back where it was).
    edit->SetFocus();
    EXPECT_TRUE(SameArea(before, RenderForm(*form), area));
    // A plain click afterwards works as ever.
    backend.Click(form, 40, 110);
    EXPECT_EQ(log, (std::vector<std::string>{"ok"}));
}

TEST_F(DialogTest, AButtonHeldWhenABoxOpensIsReleased) {
    // A box opened by a timer while the mouse holds the button.
    TTimer timer(nullptr);
    timer.SetInterval(50);
    timer.OnTimer = [&](TObject*) {
        timer.SetEnabled(false);
        ShowMessage("later");
    };
    edit->SetText("5");
    ok->SetFocus();
    const TRect area{ok->Left(), ok->Top(), ok->Left() + ok->Width(), ok->Top() + ok->Height()};
    const TBitmap before = RenderForm(*form);
    backend.MouseDown(form, 40, 110);
    EXPECT_FALSE(SameArea(before, RenderForm(*form), area));  // drawn pressed while held
    app->AdvanceTime(60);
    EXPECT_EQ(backend.messages.size(), 1u);
    EXPECT_TRUE(SameArea(before, RenderForm(*form), area));
    backend.MouseUp(form, 40, 110);
    EXPECT_TRUE(log.empty());  // the press was taken away: no click
}

class UpDownHoldTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ud = Make<TUpDown>(form, 50, 10, 17, 24);
        ud->SetMin(0);
        ud->SetMax(50);
        ud->SetPosition(5);
        ud->SetAssociate(edit);
        ud->OnClick = [this](TObject*, TUDBtnType) { ++steps; };
    }
    TUpDown* ud = nullptr;
    int steps = 0;
};

TEST_F(UpDownHoldTest, AHeldArrowRepeatsAfterADelayAndLooksPressedUntilReleased) {
    const TRect area{50, 10, 67, 34};
    const TBitmap idle = RenderForm(*form);
    backend.MouseDown(form, 58, 14);
    EXPECT_EQ(steps, 1);
    EXPECT_EQ(ud->PressedArrow(), 1);
    EXPECT_FALSE(SameArea(idle, RenderForm(*form), area));
    app->AdvanceTime(TUpDown::kRepeatDelayMs - 1);
    EXPECT_EQ(steps, 1);
    app->AdvanceTime(1);
    EXPECT_EQ(steps, 2);
    app->AdvanceTime(3 * TUpDown::kRepeatIntervalMs);
    EXPECT_EQ(steps, 5);
    EXPECT_EQ(edit->Text(), "10");
    // Off the arrow it waits; back on, it goes on.
    backend.MouseMove(form, 58, 30, ssLeft);
    EXPECT_EQ(ud->PressedArrow(), 0);
    app->AdvanceTime(5 * TUpDown::kRepeatIntervalMs);
    EXPECT_EQ(steps, 5);
    backend.MouseMove(form, 58, 14, ssLeft);
    app->AdvanceTime(TUpDown::kRepeatIntervalMs);
    EXPECT_EQ(steps, 6);
    backend.MouseUp(form, 58, 14);
    EXPECT_EQ(ud->PressedArrow(), 0);
    app->AdvanceTime(2000);
    EXPECT_EQ(steps, 6);
    EXPECT_TRUE(SameArea(idle, RenderForm(*form), area));

    // A step that opens a box ends the repeat.
    ud->OnClick = [this](TObject*, TUDBtnType) {
        if (++steps == 8) ShowMessage("stop");
    };
    backend.MouseDown(form, 58, 30);
    app->AdvanceTime(TUpDown::kRepeatDelayMs + 5 * TUpDown::kRepeatIntervalMs);
    EXPECT_EQ(steps, 8);
    EXPECT_EQ(ud->PressedArrow(), 0);
}

TEST_F(UpDownHoldTest, AnArrowFinishesItsFocusedEditFirst) {
    // Refused: the box and the old text, no step and no repeat.
    TypeInto(edit, "abc");
    backend.MouseDown(form, 58, 14);
    app->AdvanceTime(1000);
    backend.MouseUp(form, 58, 14);
    EXPECT_EQ(backend.messages.size(), 1u);
    EXPECT_EQ(edit->Text(), "5");
    EXPECT_EQ(steps, 0);
    // So does the Up key in the edit.
    TypeInto(edit, "x");
    backend.PressKey(form, VK_UP);
    EXPECT_EQ(backend.messages.size(), 2u);
    EXPECT_EQ(edit->Text(), "5");
    EXPECT_EQ(steps, 0);
    // Accepted: the step goes from what the exit handler kept.
    TypeInto(edit, "20");
    backend.Click(form, 58, 14);
    EXPECT_EQ(exits.back(), "20");
    EXPECT_EQ(edit->Text(), "21");
    EXPECT_EQ(steps, 1);
    EXPECT_TRUE(edit->Focused());
}

TEST_F(ToolkitTest, EveryControlThatTakesTheFocusShowsIt) {
    TForm* form = ShownForm();
    auto* parking = Make<TEdit>(form, 300, 250, 40, 21);
    auto* button = Make<TButton>(form, 10, 10, 75, 25);
    button->SetCaption("&Zastosuj");
    button->SetDefault(true);  // the default outline alone must not be all there is
    auto* check = Make<TCheckBox>(form, 10, 50, 120, 17);
    check->SetCaption("klawiatura");
    auto* radio = Make<TRadioButton>(form, 10, 80, 120, 17);
    radio->SetCaption("Zarvelin");
    auto* readOnly = Make<TEdit>(form, 10, 110, 60, 21);
    readOnly->SetText("60-80");
    readOnly->SetReadOnly(true);
    auto* edit = Make<TEdit>(form, 10, 140, 60, 21);
    edit->SetText("30");
    edit->SetAutoSelect(false);
    auto* combo = Make<TComboBox>(form, 10, 170, 80, 24);
    combo->SetStyle(csDropDownList);
    combo->Items().Add("poziom");
    combo->SetItemIndex(0);
    for (TWinControl* c : std::vector<TWinControl*>{button, check, radio, readOnly, edit, combo}) {
        parking->SetFocus();
        const TBitmap unfocused = RenderForm(*form);
        c->SetFocus();
        ASSERT_TRUE(c->Focused()) << c->ClassName().c_str();
        const TRect area{c->Left(), c->Top(), c->Left() + c->Width(), c->Top() + c->Height()};
        EXPECT_FALSE(SameArea(unfocused, RenderForm(*form), area)) << c->ClassName().c_str();
    }
}

TEST_F(ToolkitTest, AcceleratorsAreUnderlinedAndAltPressesThem) {
    TForm* form = ShownForm();
    auto* plain = Make<TButton>(form, 10, 10, 75, 25);
    plain->SetCaption("Zastosuj");
    auto* marked = Make<TButton>(form, 10, 50, 75, 25);
    marked->SetCaption("&Zastosuj");
    const TBitmap b = RenderForm(*form);
    int differing = 0;
    for (int y = 0; y < 25; ++y)
        for (int x = 0; x < 75; ++x)
            if (b.Pixel(10 + x, 10 + y) != b.Pixel(10 + x, 50 + y)) ++differing;
    EXPECT_GT(differing, 3);  // the underline under "Z"

    auto* check = Make<TCheckBox>(form, 10, 90, 120, 17);
    check->SetCaption("&klawiatura");
    auto* radio1 = Make<TRadioButton>(form, 10, 120, 120, 17);
    radio1->SetCaption("Zarvelin");
    radio1->SetChecked(true);
    auto* radio2 = Make<TRadioButton>(form, 10, 140, 120, 17);
    radio2->SetCaption("&dodatkowy");
    auto* amp = Make<TButton>(form, 100, 10, 75, 25);
    amp->SetCaption("A&&B");  // a plain "&": no accelerator
    std::vector<std::string> log;
    marked->OnClick = [&](TObject*) { log.push_back("zastosuj"); };
    amp->OnClick = [&](TObject*) { log.push_back("amp"); };
    backend.PressKey(form, 'Z', ssAlt);
    backend.PressKey(form, 'Z');  // without Alt nothing
    backend.PressKey(form, 'B', ssAlt);
    EXPECT_EQ(log, (std::vector<std::string>{"zastosuj"}));
    backend.PressKey(form, 'K', ssAlt);
    EXPECT_TRUE(check->Checked());
    EXPECT_TRUE(check->Focused());
    backend.PressKey(form, 'D', ssAlt);
    EXPECT_TRUE(radio2->Checked());
    EXPECT_FALSE(radio1->Checked());
    // A disabled control does not answer.
    marked->SetEnabled(false);
    backend.PressKey(form, 'Z', ssAlt);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(ToolkitTest, ArrowKeysMoveAndCheckWithinARadioGroup) {
    TForm* form = ShownForm();
    auto* group = Make<TPanel>(form, 0, 0, 200, 120);
    std::vector<TRadioButton*> radios;
    for (int i = 0; i < 4; ++i) radios.push_back(Make<TRadioButton>(group, 10, 10 + 25 * i, 100, 17));
    auto* outside = Make<TRadioButton>(form, 10, 150, 100, 17);
    radios[2]->SetEnabled(false);
    int clicks = 0;
    for (auto* r : radios) r->OnClick = [&](TObject*) { ++clicks; };
    radios[0]->SetChecked(true, AllowCallback::No);
    radios[0]->SetFocus();
    backend.PressKey(form, VK_DOWN);
    EXPECT_TRUE(radios[1]->Checked() && radios[1]->Focused());
    EXPECT_FALSE(radios[0]->Checked());
    backend.PressKey(form, VK_RIGHT);  // the disabled one is passed over
    EXPECT_TRUE(radios[3]->Checked() && radios[3]->Focused());
    backend.PressKey(form, VK_DOWN);  // round the group, never out of it
    EXPECT_TRUE(radios[0]->Checked() && radios[0]->Focused());
    backend.PressKey(form, VK_UP);
    EXPECT_TRUE(radios[3]->Checked());
    EXPECT_FALSE(outside->Checked());
    EXPECT_EQ(clicks, 4);
}

class ComboKeysTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        form = ShownForm();
        combo = Make<TComboBox>(form, 10, 10, 80, 24);
        combo->SetStyle(csDropDownList);
        for (const char* item : {"wolne", "normalne", "szybkie", "Wszystko"}) combo->Items().Add(item);
        combo->SetItemIndex(1);
        combo->OnChange = [this](TObject*) { ++changes; };
        combo->SetFocus();
    }
    TForm* form = nullptr;
    TComboBox* combo = nullptr;
    int changes = 0;
};

TEST_F(ComboKeysTest, F4OpensTheListWhereKeysMoveOnlyTheHighlightUntilEnter) {
    backend.PressKey(form, VK_F1 + 3);
    EXPECT_TRUE(combo->DroppedDown());
    backend.PressKey(form, VK_DOWN);
    EXPECT_EQ(combo->ItemIndex(), 1);
    backend.PressKey(form, VK_ESCAPE);  // the former choice stays
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 1);
    EXPECT_EQ(combo->Text(), "normalne");
    EXPECT_EQ(changes, 0);

    backend.PressKey(form, VK_DOWN, ssAlt);
    EXPECT_TRUE(combo->DroppedDown());
    backend.PressKey(form, VK_DOWN);
    backend.PressKey(form, VK_RETURN);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(changes, 1);

    // A click elsewhere closes it with the choice kept too.
    backend.PressKey(form, VK_F1 + 3);
    backend.PressKey(form, VK_UP);
    backend.Click(form, 300, 250);
    EXPECT_FALSE(combo->DroppedDown());
    EXPECT_EQ(combo->ItemIndex(), 2);
    EXPECT_EQ(changes, 1);
}

TEST_F(ComboKeysTest, ATypedLetterChoosesTheNextItemStartingWithIt) {
    backend.TypeText(form, "s");
    EXPECT_EQ(combo->Text(), "szybkie");
    backend.TypeText(form, "w");  // letters without case, from the current item on
    EXPECT_EQ(combo->Text(), "Wszystko");
    backend.TypeText(form, "w");
    EXPECT_EQ(combo->Text(), "wolne");
    backend.TypeText(form, "q");  // no such item: nothing changes
    EXPECT_EQ(combo->Text(), "wolne");
    EXPECT_EQ(changes, 3);
}

TEST_F(ToolkitTest, AHintShowsAfterTheMouseRestsAndGoesOnLeavingPressingOrInTime) {
    TForm* form = ShownForm(400, 300);
    auto* group = Make<TPanel>(form, 0, 0, 200, 200);
    group->SetHint("Ustawienia podstawowe.");
    auto* field = Make<TEdit>(group, 20, 20, 40, 21);
    field->SetHint("Procent poprawnych odpowiedzi koniecznych\ndo klasyfikacji na poziom wyższy.");
    auto* bare = Make<TPanel>(form, 250, 0, 100, 100);
    auto hintPixels = [&] { return PixelsOf(RenderForm(*form), TRect{0, 0, 400, 300}, clInfoBk); };
    const int before = hintPixels();
    ASSERT_EQ(before, 0);

    backend.MouseMove(form, 30, 30);
    app->AdvanceTime(TApplication::kHintPauseMs - 1);
    EXPECT_EQ(hintPixels(), before);
    app->AdvanceTime(1);
    const TBitmap shown = RenderForm(*form);
    const int twoLines = PixelsOf(shown, TRect{0, 0, 400, 300}, clInfoBk) - before;
    EXPECT_GT(twoLines, 0);
    // Below the pointer.
    EXPECT_EQ(PixelsOf(shown, TRect{0, 0, 400, 45}, clInfoBk), 0);
    EXPECT_EQ(PixelsOf(shown, TRect{30, 45, 400, 300}, clInfoBk), twoLines);
    // Moving within the control keeps it; pressing hides it.
    backend.MouseMove(form, 32, 31);
    EXPECT_GT(hintPixels(), before);
    backend.Click(form, 32, 31);
    EXPECT_EQ(hintPixels(), before);

    // The group's own hint over its bare part, one line: a smaller box; gone in time.
    backend.MouseMove(form, 150, 150);
    app->AdvanceTime(TApplication::kHintPauseMs);
    const int oneLine = hintPixels() - before;
    EXPECT_GT(oneLine, 0);
    EXPECT_LT(oneLine, twoLines);
    app->AdvanceTime(TApplication::kHintHideMs);
    EXPECT_EQ(hintPixels(), before);

    // No hint anywhere up the chain: nothing; a key hides a shown one.
    backend.MouseMove(form, 300, 50);
    app->AdvanceTime(2 * TApplication::kHintPauseMs);
    EXPECT_EQ(hintPixels(), before);
    backend.MouseMove(form, 30, 30);
    app->AdvanceTime(TApplication::kHintPauseMs);
    EXPECT_GT(hintPixels(), before);
    backend.PressKey(form, VK_SHIFT);
    EXPECT_EQ(hintPixels(), before);
    (void)bare;
}

TEST_F(ToolkitTest, AWindowTheUserMovedKeepsItsPlaceWhenResized) {
    auto* form = new TForm(app.get());
    form->SetBounds(100, 100, 300, 200);
    form->Show();
    InputEvent moved;
    moved.kind = InputEventKind::Moved;
    moved.form = form;
    moved.x = 400;
    moved.y = 250;
    backend.Post(moved);
    InputEvent resized;
    resized.kind = InputEventKind::Resized;
    resized.form = form;
    resized.width = 500;
    resized.height = 300;
    backend.Post(resized);
    app->ProcessMessages();
    EXPECT_EQ(form->Left(), 400);
    EXPECT_EQ(form->Top(), 250);
    EXPECT_EQ(form->ClientWidth(), 500);
}

}  // namespace
