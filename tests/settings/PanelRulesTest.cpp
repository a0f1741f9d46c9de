// The rules hung on the panel's controls: number validation, thresholds, switches, devices,
// the level mode pair and the material choice.
#include "PanelFixture.h"

namespace {

// Builds the complete expected text, line break included, so a test compares the whole message.
// The argument is what the rule sees after trimming, not the raw keystrokes.
AnsiString Invalid(const char* utf8Text) {
    return "Nieprawidłowa wartość: "_a + AnsiString::FromUtf8(utf8Text) + "." +
           "\nMusi być wprowadzona wartość numeryczna dodatnia."_a;
}

// The number goes in as text, not as a parsed value, so digits that overflow an int still appear
// whole: "99999999999" is quoted as typed. The bounds are the inclusive ends of the range.
AnsiString OutOfRange(const char* text, int minimum, int maximum) {
    return "Wartość poza zakresem: "_a + text + "." + "\nDopuszczalny zakres to: " + AnsiString::IntToStr(minimum) +
           " - " + AnsiString::IntToStr(maximum) + ".";
}

TEST_F(PanelTest, BadNumbersAreRefusedWithTheirMessageAndTheOldTextReturns) {
    form->CkCzasReakcji->Click();  // switch the reaction time on, so its edit takes the focus
    struct Case {
        const char* what;
        TEdit* edit;
        const char* typed;
        AnsiString message;
        // Compared with the edit's text and also with the up-down's position printed by IntToStr,
        // so it must be a plain decimal without blanks or leading zeros.
        const char* kept;
    };
    // All rows run on one form in this order. Several rows share an edit, which works because each
    // refusal puts back the value the next row starts from; a row that gets accepted by mistake
    // also upsets later ones.
    const Case cases[] = {
        {"letters", form->EPoziom, "abc", Invalid("abc"), "1"},
        {"colon", form->ECzasTreningu, "1:2", Invalid("1:2"), "30"},
        {"minus", form->ELiczbaPoprawek, "-3", Invalid("-3"), "2"},
        {"empty", form->EPoziom, "", Invalid(""), "1"},
        {"blanks only", form->EPoziom, "   ", Invalid(""), "1"},
        {"inner blank", form->ECzasTreningu, "1 0", Invalid("1 0"), "30"},
        {"trimmed, then too big", form->ECzasReakcji, " 7 ", OutOfRange("7", 1, 5), "3"},
        {"below", form->ECzasTreningu, "4", OutOfRange("4", 5, 60), "30"},
        {"threshold above", form->EPoziomWyzszy, "120", OutOfRange("120", 15, 100), "80"},
        {"threshold below", form->EPoziomWyzszy, "14", OutOfRange("14", 15, 100), "80"},
        {"lower threshold above", form->EPoziomNizszy, "86", OutOfRange("86", 0, 85), "60"},
        {"threshold letters", form->EPoziomWyzszy, "8o", Invalid("8o"), "80"},
        {"threshold empty", form->EPoziomNizszy, "", Invalid(""), "60"},
        // More digits than 32 bits hold: refused like any number outside the range.
        {"too long", form->EPoziom, "99999999999", OutOfRange("99999999999", 1, 100), "1"},
        {"2^32 + 1", form->ECzasTreningu, "4294967297", OutOfRange("4294967297", 5, 60), "30"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The backend collects messages across cases, so the list is emptied to let the count
        // below mean this case alone.
        backend.messages.clear();
        TypeAndLeave(c.edit, c.typed);
        // An assertion rather than an expectation, because the next lines index element 0, which
        // does not exist if no message came.
        ASSERT_EQ(backend.messages.size(), 1u);
        EXPECT_EQ(backend.messages[0].text, c.message);
        EXPECT_EQ(backend.messages[0].type, mtError);
        EXPECT_EQ(backend.messages[0].buttons, TMsgDlgButtons(mbCancel));
        EXPECT_EQ(c.edit->Text(), c.kept);
        // The up-down can follow digits while they are being typed, so the restored text alone
        // does not prove that the position went back too.
        EXPECT_EQ(AnsiString::IntToStr(c.edit->UpDown()->Position()), c.kept);
    }
    // The refusals left the thresholds' band alone.
    EXPECT_EQ(form->EPoziomAktualny->Text(), "60-80");
}

TEST_F(PanelTest, GoodNumbersAreTrimmedAndKept) {
    struct Case {
        TEdit* edit;
        const char* typed;
        const char* kept;
        // Kept apart from the text because the two can differ in form: "007" stays "007" in the
        // edit while the position is 7.
        int position;
    };
    // 60 and 5 are the two ends of the training time's range, so these rows show that both bounds
    // are accepted.
    const Case cases[] = {
        {form->EPoziom, "  4 ", "4", 4},
        {form->ECzasTreningu, "60", "60", 60},
        {form->ECzasTreningu, "5", "5", 5},
        {form->ELiczbaPoprawek, "0", "0", 0},  // this module allows no corrections
        {form->EPoziom, "007", "007", 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        TypeAndLeave(c.edit, c.typed);
        EXPECT_TRUE(backend.messages.empty());
        EXPECT_EQ(c.edit->Text(), c.kept);
        EXPECT_EQ(c.edit->UpDown()->Position(), c.position);
    }
    // Control characters (a pasted line end, a tab) go with the blanks.
    form->EPoziom->SetFocus();
    // SetText places the control characters directly, without key presses. Taking the focus away
    // on the next line is what runs the exit rule that trims them.
    form->EPoziom->SetText("\t6\r\n");
    form->SetActiveControl(nullptr);
    EXPECT_TRUE(backend.messages.empty());
    EXPECT_EQ(form->EPoziom->Text(), "6");
    EXPECT_EQ(form->UDPoziom->Position(), 6);
}

// The threshold just typed wins and the other moves only as far as the gap of 15 requires: upper
// 70 gives lower 70 - 15 = 55. The band shows the whole numbers strictly between them, here 55 + 1
// to 70 - 1, "56-69".
TEST_F(PanelTest, ThresholdsKeepFifteenPointsApartAfterTyping) {
    struct Case {
        const char* what;
        TEdit* edit;
        const char* typed;
        const char* upper;
        const char* lower;
        const char* band;
    };
    // The last two rows sit at the limits: upper 15 pushes lower to 0, and lower 85 pushes upper
    // to 100. The ranges 15-100 and 0-85 are offset by the gap, so a pushed threshold stays within
    // its own range.
    const Case cases[] = {
        {"upper pushes lower down", form->EPoziomWyzszy, "70", "70", "55", "56-69"},
        {"lower pushes upper up", form->EPoziomNizszy, "80", "95", "80", "81-94"},
        {"upper far enough", form->EPoziomWyzszy, "90", "90", "60", "61-89"},
        {"lower far enough", form->EPoziomNizszy, "10", "80", "10", "11-79"},
        {"lowest upper", form->EPoziomWyzszy, "15", "15", "0", "1-14"},
        {"highest lower", form->EPoziomNizszy, "85", "100", "85", "86-99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Start from the built values each time.
        TypeAndLeave(form->EPoziomNizszy, "60");
        // Typing the lower 60 may itself have pushed the upper, for example from 15 to 75. Typing
        // 80 now overwrites that, and since 80 - 60 = 20 exceeds the gap, the lower stays at 60.
        TypeAndLeave(form->EPoziomWyzszy, "80");
        TypeAndLeave(c.edit, c.typed);
        EXPECT_TRUE(backend.messages.empty());
        EXPECT_EQ(form->EPoziomWyzszy->Text(), c.upper);
        EXPECT_EQ(form->EPoziomNizszy->Text(), c.lower);
        EXPECT_EQ(form->EPoziomAktualny->Text(), c.band);
        // Both positions are checked, so the up-down of the pushed threshold must move along with
        // its edit and not keep the old number.
        EXPECT_EQ(AnsiString::IntToStr(form->UDPoziomWyzszy->Position()), c.upper);
        EXPECT_EQ(AnsiString::IntToStr(form->UDPoziomNizszy->Position()), c.lower);
    }
}

TEST_F(PanelTest, ThresholdArrowsMoveTheBand) {
    // The form is built showing the thresholds themselves. Only after a change does the band show
    // the numbers between them, which is why one step up gives "61-80" and not "60-81".
    EXPECT_EQ(form->EPoziomAktualny->Text(), "60-80");
    ClickArrow(form->UDPoziomWyzszy, btNext);
    EXPECT_EQ(form->EPoziomWyzszy->Text(), "81");
    EXPECT_EQ(form->EPoziomAktualny->Text(), "61-80");

    // Down to 75 keeps the lower threshold; one more step pushes it down with the upper.
    for (int i = 0; i < 6; ++i) ClickArrow(form->UDPoziomWyzszy, btPrev);
    // Six steps take the upper from 81 to 75, exactly 15 above 60. A gap of exactly 15 is still
    // allowed, so nothing is pushed.
    EXPECT_EQ(form->EPoziomNizszy->Text(), "60");
    EXPECT_EQ(form->EPoziomAktualny->Text(), "61-74");
    ClickArrow(form->UDPoziomWyzszy, btPrev);
    EXPECT_EQ(form->EPoziomWyzszy->Text(), "74");
    // 74 - 60 = 14 is too close, so the lower becomes 74 - 15 = 59.
    EXPECT_EQ(form->EPoziomNizszy->Text(), "59");
    EXPECT_EQ(form->UDPoziomNizszy->Position(), 59);
    EXPECT_EQ(form->EPoziomAktualny->Text(), "60-73");

    // The lower arrow pushes the upper threshold up once they meet the gap.
    ClickArrow(form->UDPoziomNizszy, btNext);
    EXPECT_EQ(form->EPoziomNizszy->Text(), "60");
    // The lower went from 59 to 60 and needs at least 60 + 15 = 75 above it, so the upper rises
    // from 74.
    EXPECT_EQ(form->EPoziomWyzszy->Text(), "75");
    EXPECT_EQ(form->UDPoziomWyzszy->Position(), 75);
    EXPECT_EQ(form->EPoziomAktualny->Text(), "61-74");
    EXPECT_TRUE(backend.messages.empty());
}

TEST_F(PanelTest, ThresholdArrowWhileTheOtherEditHoldsUnfinishedText) {
    // Typing has put a non-number into the lower edit; the focus has not left it yet when the
    // upper arrow is clicked (an up-down takes no focus). The band is worked out from the
    // last number the lower threshold had, instead of failing on the text.
    form->EPoziomNizszy->SetFocus();
    form->EPoziomNizszy->SelectAll();
    backend.TypeText(form.get(), "x");
    ClickArrow(form->UDPoziomWyzszy, btNext);
    // The arrow of the other threshold also puts 60 back over the typed letter, although the focus
    // has not left this edit.
    EXPECT_EQ(form->EPoziomNizszy->Text(), "60");
    EXPECT_EQ(form->EPoziomAktualny->Text(), "61-80");
    EXPECT_TRUE(backend.messages.empty());
}

TEST_F(PanelTest, CheckBoxesSwitchTheirRowsNumbers) {
    EXPECT_FALSE(form->CkCzasReakcji->Checked());
    EXPECT_FALSE(form->ECzasReakcji->Enabled());
    EXPECT_FALSE(form->UDCzasReakcji->Enabled());
    // The first switch goes through a real mouse click, five pixels inside the box's corner in
    // form coordinates; the second calls Click directly. Both routes must enable or disable the
    // edit and its up-down together.
    backend.Click(form.get(), form->CkCzasReakcji->OriginInForm().X + 5, form->CkCzasReakcji->OriginInForm().Y + 5);
    EXPECT_TRUE(form->CkCzasReakcji->Checked());
    EXPECT_TRUE(form->ECzasReakcji->Enabled());
    EXPECT_TRUE(form->UDCzasReakcji->Enabled());
    form->CkCzasReakcji->Click();
    EXPECT_FALSE(form->ECzasReakcji->Enabled());
    EXPECT_FALSE(form->UDCzasReakcji->Enabled());
    // The hidden switches of the always-on rows stay checked, their numbers enabled.
    EXPECT_TRUE(form->CkCzasTreningu->Checked());
    EXPECT_TRUE(form->ECzasTreningu->Enabled());
    EXPECT_TRUE(form->CkLiczbaPoprawek->Checked());
    EXPECT_TRUE(form->ELiczbaPoprawek->Enabled());
}

TEST_F(PanelTest, OneInputDeviceAlwaysStaysOn) {
    form->CkKlawiatura->Click();  // the mouse is still on: allowed
    EXPECT_FALSE(form->CkKlawiatura->Checked());
    EXPECT_TRUE(form->CkMysz->Checked());
    form->CkMysz->Click();  // the last one
    // The refused click leaves the mouse checked, and it does not switch the keyboard back on as a
    // substitute.
    EXPECT_TRUE(form->CkMysz->Checked());
    EXPECT_FALSE(form->CkKlawiatura->Checked());

    // Any device counts, the touch screen and the panel too.
    form->CkEkran->Click();
    // The screen was switched on first, so the mouse is no longer the last device and may go off.
    form->CkMysz->Click();
    EXPECT_FALSE(form->CkMysz->Checked());
    form->CkEkran->Click();
    EXPECT_TRUE(form->CkEkran->Checked());
    form->CkPanel->Click();
    form->CkEkran->Click();
    EXPECT_FALSE(form->CkEkran->Checked());
    form->CkPanel->Click();
    EXPECT_TRUE(form->CkPanel->Checked());
}

// A snapshot of the eight flags the two modes control, so a single comparison checks a whole mode
// and catches a control left over from the other one.
struct ModeState {
    // The order matters: the two constants and StateOf fill these fields by position.
    bool ckPoziom, ckMaterial, ePoziom, udPoziom, eMaterial, udMaterial, rbZarvelin, rbDodatkowy;
    // The defaulted operator compares every member, so a field added later is included without
    // further work.
    friend bool operator==(const ModeState&, const ModeState&) = default;
};
constexpr ModeState kGeneralMode{true, false, true, true, false, false, false, false};
constexpr ModeState kMaterialMode{false, true, false, false, true, true, true, true};

// The values must follow the field order of ModeState. They are all bool, so two swapped entries
// would still compile and only give wrong comparisons.
ModeState StateOf(const TZarvelinCzytPanelForm& f) {
    return {f.CkPoziom->Checked(),    f.CkPoziomMaterial->Checked(), f.EPoziom->Enabled(),
            f.UDPoziom->Enabled(),    f.EPoziomMaterial->Enabled(),  f.UDPoziomMaterial->Enabled(),
            f.RBZarvelin->Enabled(),  f.RBDodatkowy->Enabled()};
}

TEST_F(PanelTest, LevelModeCheckBoxesActAsAPair) {
    EXPECT_EQ(StateOf(*form), kGeneralMode);
    form->SetLevelCount(0, 7);

    // Clicking the checked general level cannot uncheck it; it re-applies the maximum.
    form->CkPoziom->Click();
    EXPECT_EQ(StateOf(*form), kGeneralMode);
    // The box was already checked, yet the click must still leave the maximum at the count stored
    // under index 0.
    EXPECT_EQ(form->UDPoziom->Max(), 7);

    form->CkPoziomMaterial->Click();
    EXPECT_EQ(StateOf(*form), kMaterialMode);
    form->CkPoziomMaterial->Click();  // clicking it again keeps material mode
    EXPECT_EQ(StateOf(*form), kMaterialMode);
    form->CkPoziom->Click();
    EXPECT_EQ(StateOf(*form), kGeneralMode);
}

TEST_F(PanelTest, MaterialChoiceBringsBackEachMaterialsLevel) {
    // The group is hidden in this module; show it so the user's path can be taken.
    form->MaterialGroup->SetVisible(true);
    form->MaterialGroup->SetEnabled(true);
    // Index 0 holds the count for the general level, 1 the count for RBZarvelin and 2 the count
    // for RBDodatkowy.
    form->SetLevelCount(0, 7);
    form->SetLevelCount(1, 7);
    form->SetLevelCount(2, 0);
    form->CkPoziomMaterial->Click();
    // The rest of the test reads the count at index 1 and the text of EZarvelin, which only makes
    // sense if this material is the chosen one from the start.
    ASSERT_TRUE(form->RBZarvelin->Checked());
    EXPECT_EQ(form->UDPoziomMaterial->Min(), 1);
    EXPECT_EQ(form->UDPoziomMaterial->Max(), 7);

    TypeAndLeave(form->EPoziomMaterial, "9");
    EXPECT_EQ(MessageTexts(), std::vector<AnsiString>{OutOfRange("9", 1, 7)});
    EXPECT_EQ(form->EPoziomMaterial->Text(), "1");
    // EZarvelin holds the level remembered for its material, and a refused number must not reach
    // it.
    EXPECT_EQ(form->EZarvelin->Text(), "1");

    backend.messages.clear();
    TypeAndLeave(form->EPoziomMaterial, "x");
    EXPECT_EQ(MessageTexts(), std::vector<AnsiString>{Invalid("x")});
    EXPECT_EQ(form->EPoziomMaterial->Text(), "1");

    backend.messages.clear();
    TypeAndLeave(form->EPoziomMaterial, "5");
    EXPECT_TRUE(backend.messages.empty());
    EXPECT_EQ(form->EZarvelin->Text(), "5");
    EXPECT_EQ(form->UDPoziomMaterial->Position(), 5);

    // The additional material has no levels.
    form->RBDodatkowy->Click();
    EXPECT_FALSE(form->RBZarvelin->Checked());
    EXPECT_EQ(form->UDPoziomMaterial->Max(), 0);
    EXPECT_EQ(form->EPoziomMaterial->Text(), form->EDodatkowy->Text());
    // Choosing the other material changes the shared edit, but the remembered 5 must survive
    // because it is the source for the way back.
    EXPECT_EQ(form->EZarvelin->Text(), "5");

    form->RBZarvelin->Click();
    EXPECT_EQ(form->UDPoziomMaterial->Max(), 7);
    EXPECT_EQ(form->EPoziomMaterial->Text(), "5");
    // The maximum has to return to 7 along with the level, since 5 would lie outside the range
    // left by the material with no levels.
    EXPECT_EQ(form->UDPoziomMaterial->Position(), 5);
}

TEST_F(PanelTest, MaterialArrowsRememberTheLevelWithinTheCount) {
    form->MaterialGroup->SetVisible(true);
    form->MaterialGroup->SetEnabled(true);
    form->SetLevelCount(0, 3);
    form->SetLevelCount(1, 3);
    form->CkPoziomMaterial->Click();
    // The level starts at 1, so two clicks reach 3 and the other two must stop at the maximum.
    for (int i = 0; i < 4; ++i) ClickArrow(form->UDPoziomMaterial, btNext);
    EXPECT_EQ(form->UDPoziomMaterial->Position(), 3);
    EXPECT_EQ(form->EZarvelin->Text(), "3");
    EXPECT_EQ(form->UDPoziom->Max(), 3);
}

TEST_F(PanelTest, MaterialClickLowersTheGeneralLevelToTheCount) {
    TypeAndLeave(form->EPoziom, "9");
    form->SetLevelCount(0, 4);
    // The radio button is disabled in general mode, so the test calls Click on it directly. The
    // general level of 9 was accepted before the count was set; the click applies the count and
    // brings it down to 4.
    form->RBZarvelin->Click();
    EXPECT_EQ(form->UDPoziom->Max(), 4);
    EXPECT_EQ(form->EPoziom->Text(), "4");
}

TEST_F(PanelTest, LevelCountsTakeOnlyTheThreeIndexes) {
    form->SetLevelCount(0, 7);
    form->SetLevelCount(1, 6);
    form->SetLevelCount(2, 1);
    // The smallest int is written as a subtraction because 2147483648 does not fit an int. The
    // value 10 differs from the three stored counts, which also differ from each other, so a stray
    // write to any slot would show.
    for (int bad : {3, -1, 100, -2147483647 - 1}) form->SetLevelCount(bad, 10);
    EXPECT_EQ(form->LevelCounts[0], 7);
    EXPECT_EQ(form->LevelCounts[1], 6);
    EXPECT_EQ(form->LevelCounts[2], 1);
}

}  // namespace
