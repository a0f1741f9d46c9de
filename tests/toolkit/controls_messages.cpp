// Message boxes: recorded and answered on the headless backend, the platform's flag words,
// the exception display, and the toolkit's own box form that display backends show.
#include "ControlsFixture.h"

using MessageTest = ToolkitTest;

TEST_F(MessageTest, BoxesAreRecordedAndAnsweredByTheResponder) {
    // Stands in for the user: a box that offers No is answered No, and one without it OK.
    backend.responder = [](const MessageRequest& r) { return r.buttons.Contains(mbNo) ? mrNo : mrOk; };
    EXPECT_EQ(MessageDlg("Zapisać?"_a, mtConfirmation, mbYes | mbNo), mrNo);
    // The box offers just Cancel, yet OK comes back: the responder's answer is passed on without
    // being matched against the buttons.
    EXPECT_EQ(MessageDlg("Nieprawidłowa wartość: abc.\nMusi być wprowadzona wartość numeryczna dodatnia."_a, mtError, mbCancel), mrOk);
    ASSERT_EQ(backend.messages.size(), 2u);
    EXPECT_EQ(backend.messages[0].text, "Zapisać?"_a);
    EXPECT_EQ(backend.messages[0].buttons, mbYes | mbNo);
    EXPECT_EQ(backend.messages[0].answer, mrNo);
    EXPECT_EQ(backend.messages[1].type, mtError);
    // No caption was passed to MessageDlg; this one follows from mtError.
    EXPECT_EQ(backend.messages[1].caption, "Błąd"_a);
    EXPECT_EQ(backend.messages[1].buttons, TMsgDlgButtons(mbCancel));
}

// The default is the affirmative button where there is one: Yes before No, OK or Retry before
// Cancel. Cancel is the answer when it stands alone.
TEST_F(MessageTest, WithoutAResponderEveryBoxGetsItsDefaultButton) {
    struct Case {
        TMsgDlgButtons buttons;
        TModalResult answer;
    };
    for (const Case& c : {Case{mbOK, mrOk}, Case{mbCancel, mrCancel}, Case{mbYes | mbNo, mrYes},
                          Case{mbOK | mbCancel, mrOk}, Case{mbRetry | mbCancel, mrRetry}})
        EXPECT_EQ(MessageDlg("x", mtInformation, c.buttons), c.answer);
}

TEST_F(MessageTest, ApplicationMessageBoxReadsThePlatformsFlagWords) {
    app->SetTitle("Zarvelin");
    // The empty caption falls back to the title set above. MB_DEFBUTTON2 makes the second button,
    // Cancel, the default, hence mrCancel; the next call lacks that flag and gets its first
    // button, Yes.
    EXPECT_EQ(app->MessageBox("a", "", MB_OKCANCEL | MB_ICONERROR | MB_DEFBUTTON2), mrCancel);
    EXPECT_EQ(app->MessageBox("b", "Tytuł"_a, MB_YESNO | MB_ICONQUESTION), mrYes);
    app->MessageBox("c");
    ASSERT_EQ(backend.messages.size(), 3u);
    EXPECT_EQ(backend.messages[0].caption, "Zarvelin");
    EXPECT_EQ(backend.messages[0].type, mtError);
    EXPECT_EQ(backend.messages[0].buttons, mbOK | mbCancel);
    EXPECT_EQ(backend.messages[1].caption, "Tytuł"_a);
    EXPECT_EQ(backend.messages[1].type, mtConfirmation);
    EXPECT_EQ(backend.messages[2].type, mtCustom);
    EXPECT_EQ(backend.messages[2].buttons, TMsgDlgButtons(mbOK));
}

TEST_F(MessageTest, ShowExceptionShowsTheMessageAsItIsEvenEmpty) {
    app->ShowException(std::runtime_error("Moduł: brak pliku"));
    // An empty message still makes a box, so three are recorded in all.
    app->ShowException(std::runtime_error(""));
    ShowMessage("plain");
    ASSERT_EQ(backend.messages.size(), 3u);
    EXPECT_EQ(backend.messages[0].text, AnsiString("Moduł: brak pliku"));
    EXPECT_EQ(backend.messages[0].type, mtError);
    EXPECT_EQ(backend.messages[1].text, "");
    EXPECT_EQ(backend.messages[2].type, mtCustom);
}

namespace {
// What a display backend does with a box: the toolkit's own modal form.
class FormBoxBackend : public HeadlessBackend {
public:
    // Shows a real form instead of taking the headless answer; the counter lets a test check that
    // its boxes came this way.
    TModalResult ShowMessageBox(const MessageRequest& request) override {
        ++boxes;
        return RunMessageForm(request);
    }
    int boxes = 0;
};
}  // namespace

class MessageFormTest : public ToolkitTest {
protected:
    void SetUp() override {
        // The base set-up runs first, so that nothing it installs can displace this backend.
        ToolkitTest::SetUp();
        SetBackend(&formBackend);
    }
    FormBoxBackend formBackend;
};

TEST_F(MessageFormTest, TheBoxFormIsModalAndItsKeysChoose) {
    TForm* owner = ShownForm();
    TForm* box = nullptr;
    // Enter presses the default button, Escape the cancel one.
    formBackend.After(10, [&] {
        // Runs while the MessageDlg call below is still waiting for its answer, which is why it
        // has to be scheduled before that call.
        box = Screen->ActiveForm();
        EXPECT_FALSE(owner->Enabled());
        formBackend.PressKey(nullptr, VK_RETURN);
    });
    EXPECT_EQ(MessageDlg("Zapisać?"_a, mtConfirmation, mbYes | mbNo | mbCancel), mrYes);
    ASSERT_NE(box, nullptr);
    // Compares addresses and no more: the box form is already gone here, so `box` must not be
    // dereferenced.
    EXPECT_NE(box, owner);
    EXPECT_TRUE(owner->Enabled());

    // There is no Cancel button this time, so Escape falls to No.
    formBackend.After(10, [&] { formBackend.PressKey(nullptr, VK_ESCAPE); });
    EXPECT_EQ(MessageDlg("?", mtConfirmation, mbYes | mbNo), mrNo);

    // Closed by the window's close button without a Cancel button: the OK the box had.
    formBackend.After(10, [&] { formBackend.RequestClose(nullptr); });
    EXPECT_EQ(MessageDlg("Informacja"_a, mtInformation, mbOK), mrOk);
    EXPECT_EQ(formBackend.boxes, 3);
    EXPECT_EQ(screen->FormCount(), 1);  // every box form is gone again
}

TEST_F(MessageFormTest, ClickingAButtonOfTheBoxForm) {
    formBackend.After(10, [&] {
        TForm* box = Screen->ActiveForm();
        // A failed ASSERT leaves this lambda, not the test around it.
        ASSERT_NE(box, nullptr);
        // The second button of the row: find it by its caption.
        for (int i = 0; i < box->ControlCount(); ++i)
            if (box->Controls(i)->Caption() == "Anuluj") {
                // Click takes form coordinates, so the button's origin is translated first; 5
                // pixels further in lies on the button rather than on its edge.
                TPoint p = box->Controls(i)->OriginInForm();
                formBackend.Click(box, p.X + 5, p.Y + 5);
            }
    });
    // OK is the default of this pair, so mrCancel shows that the click made the choice.
    EXPECT_EQ(MessageDlg("x", mtWarning, mbOK | mbCancel), mrCancel);
}
