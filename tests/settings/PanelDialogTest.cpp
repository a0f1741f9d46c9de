// The settings form worked as a dialog: Enter and Escape, the arrows and the buttons while a
// number edit still holds what the user is typing.
#include "PanelFixture.h"

namespace {

AnsiString Invalid(const char* text) {
    return "Nieprawidłowa wartość: "_a + text + "." + "\nMusi być wprowadzona wartość numeryczna dodatnia."_a;
}

AnsiString OutOfRange(const char* text, int minimum, int maximum) {
    return "Wartość poza zakresem: "_a + text + "." + "\nDopuszczalny zakres to: " + AnsiString::IntToStr(minimum) +
           " - " + AnsiString::IntToStr(maximum) + ".";
}

class PanelDialogTest : public PanelTest {
protected:
    // Focuses the edit and types over its text; the focus stays there.
    void TypeInto(TEdit* edit, const AnsiString& text) {
        edit->SetFocus();
        ASSERT_TRUE(edit->Focused());
        edit->SelectAll();
        backend.TypeText(form.get(), text);
    }
};

TEST_F(PanelDialogTest, EnterAndEscapeRefuseWhatTheFocusedEditRefusesAndKeepTheDialog) {
    struct Case {
        const char* what;
        TEdit* edit;
        const char* typed;
        AnsiString message;
        const char* kept;
    };
    const Case cases[] = {
        {"upper too big", form->EPoziomWyzszy, "150", OutOfRange("150", 15, 100), "80"},
        {"upper letters", form->EPoziomWyzszy, "abc", Invalid("abc"), "80"},
        {"lower too big", form->EPoziomNizszy, "99", OutOfRange("99", 0, 85), "60"},
        {"training time letters", form->ECzasTreningu, "abc", Invalid("abc"), "30"},
    };
    for (int key : {VK_RETURN, VK_ESCAPE}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            backend.messages.clear();
            TypeInto(c.edit, c.typed);
            backend.PressKey(form.get(), key);
            ASSERT_EQ(MessageTexts(), std::vector<AnsiString>{c.message});
            EXPECT_EQ(c.edit->Text(), c.kept);
            EXPECT_EQ(form->ModalResult(), mrNone);
            EXPECT_TRUE(c.edit->Focused());
        }
    }
    EXPECT_EQ(form->EPoziomWyzszy->Text(), "80");
    EXPECT_EQ(form->EPoziomNizszy->Text(), "60");
}

TEST_F(PanelDialogTest, EnterAppliesAValidNumberWithTheGapRuleAndClosesTheDialog) {
    form->Hide();
    bool stayedOpen = false;
    backend.After(10, [&] {
        TypeInto(form->EPoziomWyzszy, "150");
        backend.PressKey(form.get(), VK_RETURN);
        stayedOpen = form->Visible() && backend.messages.size() == 1;
        TypeInto(form->EPoziomWyzszy, "70");
        backend.PressKey(form.get(), VK_RETURN);
    });
    EXPECT_EQ(form->ShowModal(), mrOk);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(form->EPoziomWyzszy->Text(), "70");
    EXPECT_EQ(form->EPoziomNizszy->Text(), "55");
    EXPECT_EQ(form->EPoziomAktualny->Text(), "56-69");
    EXPECT_EQ(backend.messages.size(), 1u);
}

TEST_F(PanelDialogTest, AnArrowOnAnEditHoldingUnfinishedTextRefusesItOrStepsFromWhatItKept) {
    // As a user gets there: the old number deleted, a digit typed and deleted again (the
    // up-down followed it for a moment), then letters.
    auto typeOver = [&](TEdit* edit, const char* letters) {
        TypeInto(edit, "8");
        backend.PressKey(form.get(), VK_BACK);
        backend.TypeText(form.get(), letters);
    };
    typeOver(form->EPoziomWyzszy, "abc");
    ClickArrow(form->UDPoziomWyzszy, btNext);
    EXPECT_EQ(MessageTexts(), std::vector<AnsiString>{Invalid("abc")});
    EXPECT_EQ(form->EPoziomWyzszy->Text(), "80");
    EXPECT_EQ(form->EPoziomNizszy->Text(), "60");
    EXPECT_EQ(form->EPoziomAktualny->Text(), "60-80");

    backend.messages.clear();
    typeOver(form->ECzasTreningu, "abc");
    ClickArrow(form->UDCzasTreningu, btNext);
    EXPECT_EQ(MessageTexts(), std::vector<AnsiString>{Invalid("abc")});
    EXPECT_EQ(form->ECzasTreningu->Text(), "30");
    EXPECT_EQ(form->UDCzasTreningu->Position(), 30);

    // A valid number is finished with its rule first, then stepped.
    backend.messages.clear();
    TypeInto(form->EPoziomWyzszy, "70");
    ClickArrow(form->UDPoziomWyzszy, btNext);
    EXPECT_TRUE(backend.messages.empty());
    EXPECT_EQ(form->EPoziomWyzszy->Text(), "71");
    EXPECT_EQ(form->EPoziomNizszy->Text(), "55");
    EXPECT_EQ(form->EPoziomAktualny->Text(), "56-70");
}

TEST_F(PanelDialogTest, TheOtherThresholdsArrowUsesTheLastNumberTheFocusedEditHad) {
    // A digit typed and deleted moved the lower up-down for a moment; the upper arrow must
    // not take that for the lower threshold.
    TypeInto(form->EPoziomNizszy, "8");
    backend.PressKey(form.get(), VK_BACK);
    backend.TypeText(form.get(), "x");
    ClickArrow(form->UDPoziomWyzszy, btNext);
    EXPECT_EQ(form->EPoziomNizszy->Text(), "60");
    EXPECT_EQ(form->EPoziomWyzszy->Text(), "81");
    EXPECT_EQ(form->EPoziomAktualny->Text(), "61-80");
}

TEST_F(PanelDialogTest, ApplyClickedWhileAnEditHoldsABadNumberIsNotLeftPressed) {
    TypeInto(form->EPoziomWyzszy, "abc");
    TButton* apply = form->ApplyButton;
    const TPoint at = apply->OriginInForm();
    const TBitmap before = RenderForm(*form);
    // The release happens on the message box, so the form never gets it.
    backend.MouseDown(form.get(), at.X + 10, at.Y + 10);
    EXPECT_EQ(MessageTexts(), std::vector<AnsiString>{Invalid("abc")});
    EXPECT_EQ(form->ModalResult(), mrNone);
    form->EPoziomWyzszy->SetFocus();  // the focus where it was before the press
    const TBitmap after = RenderForm(*form);
    for (int y = at.Y; y < at.Y + apply->Height(); ++y)
        for (int x = at.X; x < at.X + apply->Width(); ++x) ASSERT_EQ(after.Pixel(x, y), before.Pixel(x, y)) << x << "," << y;
}

}  // namespace
