// The tempo dialog: the current tempo preselected, the user's choice returned however the
// dialog is closed, 0 when nothing is chosen.
#include "BarFixture.h"

namespace {

class TempoDialogTest : public BarTest {
protected:
    // The dialog shown now, found by its caption.
    TForm* Dialog() const {
        for (TForm* f : backend.ShownForms())
            if (f->Caption() == "Przyspieszenie") return f;
        return nullptr;
    }
    std::vector<TRadioButton*> Radios(TForm* dialog) const {
        std::vector<TRadioButton*> radios;
        std::function<void(TWinControl*)> walk = [&](TWinControl* w) {
            for (int i = 0; i < w->ControlCount(); ++i) {
                if (auto* r = dynamic_cast<TRadioButton*>(w->Controls(i))) radios.push_back(r);
                if (auto* c = dynamic_cast<TWinControl*>(w->Controls(i))) walk(c);
            }
        };
        walk(dialog);
        return radios;
    }
    void ClickOn(TForm* dialog, const TControl* c) {
        const TPoint at = c->OriginInForm();
        backend.Click(dialog, at.X + 6, at.Y + c->Height() / 2);
    }
    // Shows the dialog with `current`; while it is up, `act` works it.
    int Ask(int current, std::function<void(TForm*)> act) {
        backend.After(10, [this, act] {
            TForm* dialog = Dialog();
            ASSERT_NE(dialog, nullptr);
            act(dialog);
        });
        return AskTempo(form.get(), current);
    }
};

TEST_F(TempoDialogTest, ReturnsTheChosenTempo) {
    for (int choice = 1; choice <= 3; ++choice) {
        const int result = Ask(1, [&](TForm* dialog) {
            EXPECT_EQ(dialog->Width(), 200);
            EXPECT_EQ(dialog->Height(), 185);
            const auto radios = Radios(dialog);
            ASSERT_EQ(radios.size(), 3u);
            EXPECT_TRUE(radios[0]->Checked());
            EXPECT_EQ(radios[0]->Caption(), "wolne (domyślne)"_a);
            ClickOn(dialog, radios[static_cast<std::size_t>(choice - 1)]);
            backend.PressKey(dialog, VK_RETURN);  // the default button, "OK"
        });
        EXPECT_EQ(result, choice);
        EXPECT_EQ(Dialog(), nullptr);
    }
}

TEST_F(TempoDialogTest, EscapeAndTheCloseBoxKeepTheSelection) {
    EXPECT_EQ(Ask(3, [&](TForm* d) { backend.PressKey(d, VK_ESCAPE); }), 3);
    EXPECT_EQ(Ask(2, [&](TForm* d) { backend.RequestClose(d); }), 2);
    // Outside 1..3 nothing is selected: 0 unless the user picks one.
    EXPECT_EQ(Ask(7, [&](TForm* d) {
                  for (TRadioButton* r : Radios(d)) EXPECT_FALSE(r->Checked());
                  backend.PressKey(d, VK_ESCAPE);
              }),
              0);
    EXPECT_EQ(Ask(0, [&](TForm* d) {
                  ClickOn(d, Radios(d)[1]);
                  backend.PressKey(d, VK_ESCAPE);
              }),
              2);
}

}  // namespace
