// What a widget adds to the loop reaches the core only through the windowed control's
// virtuals: a control of the test's own, neither a button nor a drop-down list, gets dialog
// keys and a popup exactly as they do.
#include <gtest/gtest.h>

#include <vector>

#include "ControlsFixture.h"

namespace {

// Answers Escape (and Enter when focused); its popup is a 40x30 box under it.
class Probe : public TWinControl {
public:
    using TWinControl::TWinControl;

    bool AnswersDialogKey(int key, bool focused) const override {
        return focused ? key == VK_RETURN && answersFocused : key == VK_ESCAPE;
    }
    void Click() override {
        ++clicks;
        TWinControl::Click();
    }

    void Open() { SetPopupOpen(true); }
    TRect PopupRect() const override {
        TPoint o = OriginInForm();
        return TRect{o.X, o.Y + Height(), o.X + 40, o.Y + Height() + 30};
    }
    void PopupClick(int formX, int formY) override { popupClicks.push_back({formX, formY}); }
    void PaintPopup(TCanvas& canvas) override {
        canvas.Brush.Color = clRed;
        canvas.FillRect(PopupRect());
    }
    void ClosePopup() override {
        ++closes;
        SetPopupOpen(false);
    }

    bool answersFocused = false;
    int clicks = 0;
    int closes = 0;
    std::vector<TPoint> popupClicks;

protected:
    bool Focusable() const override { return true; }
};

class SeamTest : public ToolkitTest {
protected:
    void SetUp() override {
        ToolkitTest::SetUp();
        form = ShownForm();
    }
    TForm* form = nullptr;
};

}  // namespace

TEST_F(SeamTest, DialogKeysPressTheFirstShowingEnabledControlThatAnswers) {
    auto* hidden = Make<Probe>(form, 0, 0, 20, 20);
    auto* disabled = Make<Probe>(form, 30, 0, 20, 20);
    auto* panel = Make<TPanel>(form, 0, 50, 200, 100);
    auto* nested = Make<Probe>(panel, 10, 10, 20, 20);
    auto* later = Make<Probe>(form, 60, 0, 20, 20);
    hidden->SetVisible(false);
    disabled->SetEnabled(false);

    backend.PressKey(form, VK_ESCAPE);
    EXPECT_EQ(nested->clicks, 1);  // first in child order, found inside the panel
    EXPECT_EQ(hidden->clicks + disabled->clicks + later->clicks, 0);

    backend.PressKey(form, VK_ESCAPE, ssShift);  // only the bare key is a dialog key
    backend.PressKey(form, VK_RETURN);           // nobody answers Enter unfocused
    EXPECT_EQ(nested->clicks + later->clicks, 1);
}

TEST_F(SeamTest, EnterPressesTheFocusedControlWhenItAnswersFocused) {
    auto* probe = Make<Probe>(form, 0, 0, 20, 20);
    auto* edit = Make<TEdit>(form, 0, 30, 80, 20);
    auto* fallback = Make<TButton>(form, 100, 0, 75, 25);
    fallback->SetDefault(true);
    int fallbackClicks = 0;
    fallback->OnClick = [&](TObject*) { ++fallbackClicks; };

    probe->SetFocus();
    backend.PressKey(form, VK_RETURN);  // does not answer when focused: the default button
    EXPECT_EQ(probe->clicks, 0);
    EXPECT_EQ(fallbackClicks, 1);

    probe->answersFocused = true;
    backend.PressKey(form, VK_RETURN);
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_EQ(fallbackClicks, 1);

    edit->SetFocus();
    backend.PressKey(form, VK_RETURN);  // an edit answers nothing: the default button again
    EXPECT_EQ(fallbackClicks, 2);
}

TEST_F(SeamTest, AnOpenPopupTakesClicksOnItAndClosesOnAClickElsewhere) {
    auto* probe = Make<Probe>(form, 10, 10, 60, 20);
    auto* below = Make<Probe>(form, 10, 30, 100, 100);  // lies where the popup opens
    probe->Open();
    ASSERT_TRUE(probe->PopupOpen());

    backend.Click(form, 15, 35);  // on the popup, above `below`
    ASSERT_EQ(probe->popupClicks.size(), 1u);
    EXPECT_EQ(probe->popupClicks[0].X, 15);
    EXPECT_EQ(probe->popupClicks[0].Y, 35);
    EXPECT_TRUE(probe->PopupOpen());
    EXPECT_FALSE(below->Focused());

    backend.Click(form, 100, 100);  // elsewhere: closes it, and the click goes on
    EXPECT_EQ(probe->closes, 1);
    EXPECT_FALSE(probe->PopupOpen());
    EXPECT_TRUE(below->Focused());

    probe->Open();
    backend.Click(form, 20, 15);  // on its own control: only closes, does not reopen
    EXPECT_EQ(probe->closes, 2);
    EXPECT_FALSE(probe->PopupOpen());
}

TEST_F(SeamTest, ThePopupIsDrawnAboveItsFormAndOneOpensAtATime) {
    auto* first = Make<Probe>(form, 10, 10, 60, 20);
    auto* second = Make<Probe>(form, 200, 10, 60, 20);
    auto* cover = Make<TPanel>(form, 0, 30, 150, 100);
    cover->SetColor(clBlue);

    first->Open();
    TBitmap shot = RenderForm(*form);
    EXPECT_EQ(shot.Pixel(20, 40), ColorToArgb(clRed));   // the popup over the panel
    EXPECT_EQ(shot.Pixel(100, 40), ColorToArgb(clBlue));  // the panel beside it

    second->Open();  // asks the first to close
    EXPECT_EQ(first->closes, 1);
    EXPECT_FALSE(first->PopupOpen());
    EXPECT_TRUE(second->PopupOpen());
    shot = RenderForm(*form);
    EXPECT_EQ(shot.Pixel(20, 40), ColorToArgb(clBlue));

    delete second;  // an open popup whose control goes is forgotten
    backend.Click(form, 210, 35);
    EXPECT_EQ(first->popupClicks.size(), 0u);
    RenderForm(*form);
}
