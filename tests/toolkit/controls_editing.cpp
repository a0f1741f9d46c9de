// Edits as a desktop user works them: selecting by keys, mouse and double clicks, typing over
// a selection, the clipboard, and a long text that scrolls so the caret stays in view.
#include <string>
#include <vector>

#include "ControlsFixture.h"

namespace {

class EditingTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        form = ShownForm();
        edit = Make<TEdit>(form, 10, 10, 121, 21);
        other = Make<TEdit>(form, 10, 50, 121, 21);
    }
    // Focuses the edit with `text` in it and the caret at `caret` (nothing selected).
    void Start(const AnsiString& text, int caret) {
        edit->SetText(text);
        edit->SetFocus();
        edit->SetSelStart(caret);
    }
    void Key(int key, TShiftState shift = {}) { backend.PressKey(form, key, shift); }
    // Form x of the boundary before character `index` of the edit's text (unscrolled).
    int XBefore(int index) const {
        return edit->Left() + 3 + fonts::Measure(edit->Font(), edit->Text().SubString(0, index)).X;
    }
    int MidY() const { return edit->Top() + edit->Height() / 2; }

    TForm* form = nullptr;
    TEdit* edit = nullptr;
    TEdit* other = nullptr;
};

TEST_F(EditingTest, ShiftedCaretKeysAndCtrlASelectAndTypingReplacesTheSelection) {
    struct Case {
        const char* name;
        int caret;
        std::vector<std::pair<int, TShiftState>> keys;
        const char* selected;
        int caretAfter;
    };
    const Case cases[] = {
        {"Shift+Left twice", 11, {{VK_LEFT, ssShift}, {VK_LEFT, ssShift}}, "ld", 9},
        {"Shift+Right then back", 0, {{VK_RIGHT, ssShift}, {VK_RIGHT, ssShift}, {VK_LEFT, ssShift}}, "h", 1},
        {"Shift+Home from the middle", 5, {{VK_HOME, ssShift}}, "hello", 0},
        {"Shift+End from the middle", 6, {{VK_END, ssShift}}, "world", 11},
        {"Ctrl+Shift+Left takes a word", 11, {{VK_LEFT, ssShift | ssCtrl}}, "world", 6},
        {"Ctrl+A", 3, {{'A', ssCtrl}}, "hello world", 11},
        {"a plain arrow collapses", 0, {{VK_END, ssShift}, {VK_LEFT, {}}}, "", 0},
    };
    for (const Case& c : cases) {
        Start("hello world", c.caret);
        for (auto [key, shift] : c.keys) Key(key, shift);
        EXPECT_EQ(edit->SelText(), c.selected) << c.name;
        EXPECT_EQ(edit->CaretPos(), c.caretAfter) << c.name;
    }

    // Typing, Backspace and Delete act on the whole selection.
    Start("30", 2);
    Key('A', ssCtrl);
    backend.TypeText(form, "4");
    EXPECT_EQ(edit->Text(), "4");
    Start("hello world", 11);
    Key(VK_LEFT, ssShift | ssCtrl);
    Key(VK_BACK);
    EXPECT_EQ(edit->Text(), "hello ");
    Start("hello world", 0);
    Key(VK_RIGHT, ssShift);
    Key(VK_RIGHT, ssShift);
    Key(VK_DELETE);
    EXPECT_EQ(edit->Text(), "llo world");
}

TEST_F(EditingTest, DraggingSelectsAndShiftClickExtends) {
    Start("abcdefgh", 0);
    backend.MouseDown(form, XBefore(2), MidY());
    backend.MouseMove(form, XBefore(5), MidY(), ssLeft);
    backend.MouseUp(form, XBefore(5), MidY());
    EXPECT_EQ(edit->SelText(), "cde");
    // Dragging backwards leaves the caret at the start.
    backend.MouseDown(form, XBefore(6), MidY());
    backend.MouseMove(form, XBefore(1), MidY(), ssLeft);
    backend.MouseUp(form, XBefore(1), MidY());
    EXPECT_EQ(edit->SelText(), "bcdef");
    EXPECT_EQ(edit->CaretPos(), 1);
    clock.Advance(1000);  // no double click
    backend.Click(form, XBefore(2), MidY());
    backend.Click(form, XBefore(5), MidY(), mbLeft, ssShift);
    EXPECT_EQ(edit->SelText(), "cde");
    // Moving the pointer without the button selects nothing.
    clock.Advance(1000);
    backend.Click(form, XBefore(3), MidY());
    backend.MouseMove(form, XBefore(6), MidY());
    EXPECT_EQ(edit->SelLength(), 0);
    EXPECT_EQ(edit->CaretPos(), 3);
}

TEST_F(EditingTest, ADoubleClickSelectsTheWordSoTypingReplacesIt) {
    Start("30", 0);
    other->SetFocus();
    // The first click of the double click is the one that focuses the edit.
    backend.Click(form, XBefore(1), MidY());
    clock.Advance(200);
    backend.Click(form, XBefore(1) + 1, MidY());
    EXPECT_EQ(edit->SelText(), "30");
    backend.TypeText(form, "4");
    EXPECT_EQ(edit->Text(), "4");

    Start("one two three", 0);
    backend.Click(form, XBefore(5), MidY());
    clock.Advance(100);
    backend.Click(form, XBefore(5), MidY());
    EXPECT_EQ(edit->SelText(), "two");
}

TEST_F(EditingTest, DoubleClicksNeedTheSameControlSoonAndNearby) {
    auto* panel = Make<TPanel>(form, 200, 100, 100, 100);
    auto* side = Make<TPanel>(form, 200, 210, 100, 50);
    std::vector<std::string> log;
    panel->OnDblClick = [&](TObject*) { log.push_back("dbl"); };
    panel->OnMouseDown = [&](TObject*, TMouseButton, TShiftState s, int, int) {
        log.push_back(s.Contains(ssDouble) ? "down2" : "down");
    };
    side->OnMouseDown = [&](TObject*, TMouseButton, TShiftState, int, int) { log.push_back("side"); };
    auto click = [&](int x, int y, std::int64_t after) {
        clock.Advance(after);
        backend.Click(form, x, y);
    };
    click(250, 150, 1000);
    click(251, 151, 500);   // in time and near: a double click, DblClick before the press
    click(251, 151, 100);   // a third press starts again
    click(250, 150, 501);   // too late
    click(250, 150, 1000);
    click(254, 150, 100);   // too far
    click(250, 150, 1000);
    click(250, 215, 100);   // another control
    EXPECT_EQ(log, (std::vector<std::string>{"down", "dbl", "down2", "down", "down", "down", "down", "down", "side"}));
}

TEST_F(EditingTest, ClipboardKeysCopyCutAndPasteOneLine) {
    Start("hello world", 11);
    Key(VK_LEFT, ssShift | ssCtrl);
    Key('C', ssCtrl);
    EXPECT_EQ(backend.ClipboardText(), "world");
    EXPECT_EQ(edit->Text(), "hello world");
    Key(VK_HOME);
    Key(VK_RIGHT, ssShift);
    Key('X', ssCtrl);
    EXPECT_EQ(backend.ClipboardText(), "h");
    EXPECT_EQ(edit->Text(), "ello world");
    Key(VK_END);
    Key('V', ssCtrl);
    EXPECT_EQ(edit->Text(), "ello worldh");
    // Shift+Delete cuts and Shift+Insert pastes; a pasted text ends at its first line break.
    Key(VK_HOME);
    Key(VK_END, ssShift);
    Key(VK_DELETE, ssShift);
    EXPECT_EQ(edit->Text(), "");
    EXPECT_EQ(backend.ClipboardText(), "ello worldh");
    backend.SetClipboardText("12\r\n34");
    Key(VK_INSERT, ssShift);
    EXPECT_EQ(edit->Text(), "12");

    // A read-only edit copies but neither cuts nor pastes.
    edit->SetReadOnly(true);
    edit->SelectAll();
    Key('X', ssCtrl);
    EXPECT_EQ(edit->Text(), "12");
    EXPECT_EQ(backend.ClipboardText(), "12\r\n34");
    Key('C', ssCtrl);
    EXPECT_EQ(backend.ClipboardText(), "12");
    backend.SetClipboardText("zz");
    Key('V', ssCtrl);
    EXPECT_EQ(edit->Text(), "12");
}

TEST_F(EditingTest, ALongTextScrollsSoTheCaretStaysInView) {
    edit->SetBounds(10, 10, 25, 21);
    edit->SetBorderStyle(bsNone);
    edit->SetFocus();
    const AnsiString typed = "1234567890123";
    backend.TypeText(form, typed);
    EXPECT_EQ(edit->Text(), typed);
    auto caretInField = [&] {
        const int x = 1 + fonts::Measure(edit->Font(), edit->Text().SubString(0, edit->CaretPos())).X - edit->ScrollOffset();
        return x >= 0 && x < edit->Width();
    };
    EXPECT_GT(edit->ScrollOffset(), 0);
    EXPECT_TRUE(caretInField());
    // What is drawn there is the end of the text and the caret: the far right of the field
    // is not empty.
    TBitmap b = RenderForm(*form);
    int dark = 0;
    for (int x = 10 + 15; x < 10 + 25; ++x)
        for (int y = 12; y < 29; ++y) {
            const std::uint32_t p = b.Pixel(x, y);
            if (((p >> 16) & 0xFF) < 100 && ((p >> 8) & 0xFF) < 100 && (p & 0xFF) < 100) ++dark;
        }
    EXPECT_GT(dark, 5);
    Key(VK_HOME);
    EXPECT_EQ(edit->ScrollOffset(), 0);
    Key(VK_END);
    EXPECT_TRUE(caretInField());
    // Deleting back to a short text brings its start back into view.
    Key('A', ssCtrl);
    backend.TypeText(form, "7");
    EXPECT_EQ(edit->ScrollOffset(), 0);
}

}  // namespace
