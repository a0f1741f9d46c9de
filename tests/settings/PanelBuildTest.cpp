// The panel as it is built: its settings text, its layout, its names and its texts.
#include <set>
#include <string>

#include "PanelFixture.h"
#include "Parlist.h"

namespace {

// The expected text for an untouched panel. Entries are in byte order of their names (CB before
// Ck, since 'B' sorts before 'k'), and each one, the last included, ends in "; ". Check boxes and
// radio buttons appear as 0 or 1, and an up-down has its own entry beside its edit. Controls in
// the hidden groups are listed too. EPoziomAktualny joins the two thresholds: 60 and 80 give
// 60-80. Adding, renaming or changing the default of a listed control means changing this text.
const char kFreshText[] =
    "ZarvelinCzytCBInfoPanel=poziom; ZarvelinCzytCBSzybkosc=normalne; ZarvelinCzytCkCzasReakcji=0; "
    "ZarvelinCzytCkCzasTreningu=1; ZarvelinCzytCkEkran=0; ZarvelinCzytCkInformacjaSluchowa=0; "
    "ZarvelinCzytCkInformacjaWzrokowa=1; ZarvelinCzytCkInformacjaZmianyPoziomu=0; ZarvelinCzytCkKlawiatura=1; "
    "ZarvelinCzytCkLiczbaPoprawek=1; ZarvelinCzytCkMysz=1; ZarvelinCzytCkPanel=0; ZarvelinCzytCkPoziom=1; "
    "ZarvelinCzytCkPoziomMaterial=0; ZarvelinCzytECzasReakcji=3; ZarvelinCzytECzasTreningu=30; "
    "ZarvelinCzytEDodatkowy=1; ZarvelinCzytELiczbaPoprawek=2; ZarvelinCzytEPoziom=1; "
    "ZarvelinCzytEPoziomAktualny=60-80; ZarvelinCzytEPoziomMaterial=1; ZarvelinCzytEPoziomNizszy=60; "
    "ZarvelinCzytEPoziomWyzszy=80; ZarvelinCzytEZarvelin=1; ZarvelinCzytRBDodatkowy=0; "
    "ZarvelinCzytRBZarvelin=1; ZarvelinCzytUDCzasReakcji=3; ZarvelinCzytUDCzasTreningu=30; "
    "ZarvelinCzytUDLiczbaPoprawek=2; ZarvelinCzytUDPoziom=1; ZarvelinCzytUDPoziomMaterial=1; "
    "ZarvelinCzytUDPoziomNizszy=60; ZarvelinCzytUDPoziomWyzszy=80; ";

// Takes two routes to the same bytes: collecting the panel's controls into a list and formatting
// it, then asking the form directly. A difference in order, separator or default in either one
// fails.
TEST_F(PanelTest, FreshPanelGivesTheSettingsTextByteForByte) {
    TParList list;
    CaptureControlValues(form->Panel_ZarvelinCzyt, list);
    AnsiString text;
    FormatParameterText(list, text);
    EXPECT_EQ(text.str(), kFreshText);
    EXPECT_EQ(form->CaptureProps().str(), kFreshText);
}

TEST_F(PanelTest, GroupsLieWhereTheHostExpectsThem) {
    struct Case {
        const char* what;
        TControl* group;
        TRect bounds;
        bool visible;
    };
    // Bounds takes left, top, width and height. The hidden options and material groups share the
    // corner 225, 15, and both end above the threshold group, which starts at 177.
    const Case cases[] = {
        {"basic", form->BasicGroup, Bounds(15, 15, 200, 177), true},
        {"thresholds", form->PRegulacjaPoziomuTrudnosci, Bounds(225, 177, 185, 120), true},
        {"feedback", form->FeedbackGroup, Bounds(420, 15, 175, 86), true},
        {"peripherals", form->PeripheralsGroup, Bounds(420, 177, 175, 120), true},
        {"options", form->OptionsGroup, Bounds(225, 15, 185, 60), false},
        {"material", form->MaterialGroup, Bounds(225, 15, 185, 140), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.group->Parent(), form->Panel_ZarvelinCzyt);
        EXPECT_EQ(c.group->BoundsRect(), c.bounds);
        EXPECT_EQ(c.group->Visible(), c.visible);
        // The visible flag is used for Enabled as well: a hidden group must also be disabled, and
        // a shown one enabled.
        EXPECT_EQ(c.group->Enabled(), c.visible);
    }
    EXPECT_EQ(form->Panel_ZarvelinCzyt->BoundsRect(), Bounds(0, 0, 608, 312));
    EXPECT_EQ(form->Panel_ZarvelinCzyt->Color(), 0xD9A98C);
    EXPECT_EQ(form->Panel_ZarvelinCzyt->Font().Name(), "Arial");
    EXPECT_EQ(form->Panel_ZarvelinCzyt->Font().Size(), 9);
    EXPECT_EQ(form->CkPoziom->Font().Name(), "Arial");  // inherited

    // Rows of the basic group and lines of the threshold group.
    EXPECT_EQ(form->CkPoziom->Top(), 29);
    // The four fixed rows are 24 pixels apart: 29, 53, 77, 101. The information row follows 25
    // below the last of them, at 126, and the tempo row another 24 below that, at 150.
    EXPECT_EQ(form->CkCzasTreningu->Top(), 53);
    EXPECT_EQ(form->LCzasTreningu->Top(), 53);
    EXPECT_EQ(form->CkCzasReakcji->Top(), 77);
    EXPECT_EQ(form->LLiczbaPoprawek->Top(), 101);
    EXPECT_EQ(form->LInfoPanel->Top(), 126);
    EXPECT_EQ(form->CBInfoPanel->Left(), 116);
    EXPECT_EQ(form->LSzybkosc->Top(), 150);
    // The list starts 2 pixels above its label: 150 - 2 = 148.
    EXPECT_EQ(form->CBSzybkosc->BoundsRect(), Bounds(116, 148, 80, 24));
    EXPECT_EQ(form->EPoziom->Left(), 153);
    // The up-down begins where the edit ends: 153 plus the edit's width of 25 is 178.
    EXPECT_EQ(form->UDPoziom->Left(), 178);
    EXPECT_EQ(form->LPoziomWyzszy->Top(), 35);
    EXPECT_EQ(form->LPoziomNizszy->Top(), 60);
    EXPECT_EQ(form->LPoziomAktualny->Top(), 86);
    // As wide as an edit and its up-down together, 25 + 17 = 42, so this line, which has no
    // up-down, ends level with the two above it.
    EXPECT_EQ(form->EPoziomAktualny->Width(), 42);
    EXPECT_EQ(form->UDPoziomMaterial->BoundsRect(), Bounds(160, 93, 17, 24));
    EXPECT_EQ(form->EZarvelin->Left(), 171);
    // Centred on the row's check box.
    EXPECT_EQ(form->UDPoziom->Top(), form->CkPoziom->Top() + (form->CkPoziom->Height() - 24) / 2);

    // Which row shows a check box and which a plain label in this module.
    EXPECT_TRUE(form->CkPoziom->Visible());
    // Both the check box and the label of such a row exist, and one of them is hidden. That
    // differs from the rows below, which are not built at all and leave null pointers.
    EXPECT_FALSE(form->LPoziom->Visible());
    EXPECT_FALSE(form->CkCzasTreningu->Visible());
    EXPECT_TRUE(form->LCzasTreningu->Visible());
    EXPECT_TRUE(form->CkCzasReakcji->Visible());
    EXPECT_FALSE(form->CkLiczbaPoprawek->Visible());
    EXPECT_EQ(form->CkLiczbaPowtPrez, nullptr);
    EXPECT_EQ(form->EMinLiczbaZadan, nullptr);
}

TEST_F(PanelTest, ControlsOfTheOtherGroupsLieOnTheirLines) {
    struct Case {
        const char* what;
        TControl* control;
        // In top and width, -1 means the value is not checked here; left is compared for every
        // case.
        int left, top, width;
    };
    const Case cases[] = {
        {"wyzszy edit", form->EPoziomWyzszy, 111, -1, 25},
        {"wyzszy up-down", form->UDPoziomWyzszy, 136, -1, 17},
        {"nizszy up-down", form->UDPoziomNizszy, 136, -1, 17},
        {"aktualny edit", form->EPoziomAktualny, 111, -1, 42},
        {"% on line 1", form->PercentLabels[0], 158, 35, -1},
        {"% on line 3", form->PercentLabels[2], 158, 86, -1},
        {"klawiatura", form->CkKlawiatura, 21, 30, 140},
        {"panel", form->CkPanel, 21, 50, 140},
        {"mysz", form->CkMysz, 21, 70, 140},
        {"ekran", form->CkEkran, 21, 90, 140},
        {"wzrokowa", form->CkInformacjaWzrokowa, 21, 25, 140},
        {"sluchowa", form->CkInformacjaSluchowa, 21, 43, 140},
        {"zmiana poziomu", form->CkInformacjaZmianyPoziomu, 21, 60, 140},
        {"Zarvelin", form->RBZarvelin, 23, 35, 148},
        {"dodatkowy", form->RBDodatkowy, 23, 55, 148},
        {"its hidden level", form->EDodatkowy, 171, 55, 25},
        {"material level switch", form->CkPoziomMaterial, 11, 95, 123},
        {"material level edit", form->EPoziomMaterial, 135, 93, 25},
        {"reaction check box", form->CkCzasReakcji, 16, 77, 133},
        {"level edit", form->EPoziom, 153, -1, 25},
    };
    // The trace adds the case's name to a failure, since the expectations inside the loop are the
    // same for all controls.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.control->Left(), c.left);
        if (c.top >= 0) {
            EXPECT_EQ(c.control->Top(), c.top);
        }
        if (c.width >= 0) {
            EXPECT_EQ(c.control->Width(), c.width);
        }
    }
    // Centred on their line's label.
    const TLabel* aktualny = form->LPoziomAktualny;
    // The difference of the heights may be negative when the edit is taller than the label, which
    // moves the edit up. With a label 14 high and a control 24 high, (14 - 24) / 2 = -5, so the
    // control starts 5 pixels above the label.
    EXPECT_EQ(form->EPoziomAktualny->Top(),
              aktualny->Top() + (aktualny->Height() - form->EPoziomAktualny->Height()) / 2);
    EXPECT_EQ(form->UDPoziomNizszy->Top(), form->LPoziomNizszy->Top() + (form->LPoziomNizszy->Height() - 24) / 2);
}

TEST_F(PanelTest, ColoursFollowTheGroupColour) {
    const TColor sky = clSkyBlue;
    struct Case {
        const char* what;
        TColor actual;
        TColor expected;
    };
    // Three colours are told apart: the groups take the panel's own colour, the shapes, row labels
    // and switches lying on them take the colour passed for the background, and the input fields
    // take clInfoBk. A control with the wrong one would show as a patch on its background.
    const Case cases[] = {
        {"group takes the panel's colour", form->BasicGroup->Color(), 0xD9A98C},
        {"threshold group", form->PRegulacjaPoziomuTrudnosci->Color(), 0xD9A98C},
        {"background brush", form->BasicShapes[0]->Brush().Color, sky},
        {"inner shape's pen", form->BasicShapes[3]->Pen().Color, sky},
        {"outline left by the other shapes", form->BasicShapes[1]->Pen().Color, clBlack},
        {"feedback background", form->FeedbackShape->Brush().Color, sky},
        {"material background", form->MaterialShape->Brush().Color, sky},
        {"row check box", form->CkPoziom->Color(), sky},
        {"row label", form->LCzasTreningu->Color(), sky},
        {"information label", form->LInfoPanel->Color(), sky},
        {"peripheral check box", form->CkEkran->Color(), sky},
        {"feedback check box", form->CkInformacjaSluchowa->Color(), sky},
        {"radio button", form->RBDodatkowy->Color(), sky},
        {"material switch", form->CkPoziomMaterial->Color(), sky},
        {"number edit", form->ECzasReakcji->Color(), clInfoBk},
        {"threshold edit", form->EPoziomNizszy->Color(), clInfoBk},
        {"hidden level edit", form->EZarvelin->Color(), clInfoBk},
        {"drop-down list", form->CBSzybkosc->Color(), clInfoBk},
    };
    for (const Case& c : cases) EXPECT_EQ(c.actual, c.expected) << c.what;
    // Titles and threshold labels let the background show through, so transparency is checked for
    // them instead of a colour. The caption identifies the label in a failure message.
    for (const TLabel* l : {form->BasicTitle, form->ThresholdTitle, form->PeripheralsTitle, form->FeedbackTitle,
                            form->MaterialTitle, form->OptionsTitle, form->LPoziomWyzszy, form->PercentLabels[1]})
        EXPECT_TRUE(l->Transparent()) << l->Caption().ToUtf8();
    // Row labels are opaque, which is why their own colour has to match the background in the
    // table above.
    EXPECT_FALSE(form->LPoziom->Transparent());
    for (const TEdit* e : {form->EPoziom, form->EPoziomWyzszy, form->EPoziomMaterial, form->EDodatkowy})
        EXPECT_EQ(e->BorderStyle(), bsNone) << e->Name();
}

TEST_F(PanelTest, OptionalRowsTakeTheLinesAfterTheFixedFour) {
    struct Case {
        // These two flags are passed to the form's constructor and decide which optional rows get
        // built; the other columns follow from them.
        bool withSound, withMinTasks;
        int groupHeight;
        int minTasksTop, soundTop, infoTop, tempoTop;  // -1: row not built
    };
    // Each optional row adds 25 to the group's height, 177 to 202 to 227, and pushes the
    // information and tempo rows down by 24. When both are present the minimum-tasks row comes
    // first, at 125, and the sound row follows at 149.
    const Case cases[] = {
        {false, false, 177, -1, -1, 126, 150},
        {true, false, 202, -1, 125, 150, 174},
        {false, true, 202, 125, -1, 150, 174},
        {true, true, 227, 125, 149, 174, 198},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "sound " << c.withSound << ", min tasks " << c.withMinTasks);
        CBasePanelCont panelForm(nullptr, c.withSound, c.withMinTasks, true, false, true, false, true);
        // Owned by panelForm, which frees it at the end of the iteration, so it is not deleted
        // here. Each case starts from a new form because the rows are chosen at construction.
        auto* host = new TPanel(&panelForm);
        host->SetParent(&panelForm);
        host->SetBounds(0, 0, 608, 312);
        panelForm.BuildBasicSettingsGroup(host, &panelForm, clSkyBlue, -1, -1);
        EXPECT_EQ(panelForm.BasicGroup->Height(), c.groupHeight);
        EXPECT_EQ(panelForm.LInfoPanel->Top(), c.infoTop);
        EXPECT_EQ(panelForm.LSzybkosc->Top(), c.tempoTop);
        EXPECT_EQ(panelForm.CBSzybkosc->Top(), c.tempoTop - 2);
        // Checks presence in both directions: a row must exist when a top is given and must be
        // null when it is -1. ASSERT rather than EXPECT, because the block below dereferences the
        // pointers.
        ASSERT_EQ(panelForm.LMinLiczbaZadan != nullptr, c.minTasksTop >= 0);
        if (c.minTasksTop >= 0) {
            EXPECT_EQ(panelForm.LMinLiczbaZadan->Top(), c.minTasksTop);
            EXPECT_EQ(panelForm.LMinLiczbaZadan->Width(), 160);
            EXPECT_EQ(panelForm.EMinLiczbaZadan->Text(), "1");
            EXPECT_EQ(panelForm.UDMinLiczbaZadan->Max(), 100);
            // The handler is only tested for being set. The minimum-tasks edit accepts typing and
            // therefore has one, unlike the read-only sound edit further down.
            EXPECT_TRUE(static_cast<bool>(panelForm.EMinLiczbaZadan->OnExit));
        }
        ASSERT_EQ(panelForm.CkLiczbaPowtPrez != nullptr, c.soundTop >= 0);
        if (c.soundTop >= 0) {
            EXPECT_EQ(panelForm.CkLiczbaPowtPrez->Top(), c.soundTop);
            EXPECT_EQ(panelForm.CkLiczbaPowtPrez->Caption(), "Dod. prez. słuch."_a);
            EXPECT_TRUE(panelForm.CkLiczbaPowtPrez->Visible());
            EXPECT_EQ(panelForm.ELiczbaPowtPrez->Text(), "2");
            EXPECT_EQ(panelForm.UDLiczbaPowtPrez->Min(), 0);
            EXPECT_EQ(panelForm.UDLiczbaPowtPrez->Max(), 4);
            // Shown only: no rule to validate it.
            EXPECT_TRUE(panelForm.ELiczbaPowtPrez->ReadOnly());
            EXPECT_FALSE(static_cast<bool>(panelForm.ELiczbaPowtPrez->OnExit));
        }
    }
}

TEST_F(PanelTest, DialogButtonsSitUnderThePanel) {
    TPanel* p = form->Panel_ZarvelinCzyt;
    // Stops the test here if a button is missing, since everything after it dereferences both.
    ASSERT_NE(form->ApplyButton, nullptr);
    ASSERT_NE(form->CancelButton, nullptr);
    EXPECT_EQ(form->ApplyButton->Parent(), form.get());
    EXPECT_EQ(form->ApplyButton->Caption(), "&Zastosuj");
    // Apply's right edge lines up with the panel's. The panel is 608 by 312 at 0, 0, so the button
    // ends at 608 and starts 8 pixels below the panel, at 320.
    EXPECT_EQ(form->ApplyButton->Left() + form->ApplyButton->Width(), p->Left() + p->Width());
    EXPECT_EQ(form->ApplyButton->Top(), p->Top() + p->Height() + 8);
    EXPECT_EQ(form->CancelButton->Caption(), "&Anuluj");
    EXPECT_EQ(form->CancelButton->Width(), 80);
    // Cancel stands to the left of Apply with a gap of 8: its left edge, its width of 80 and the
    // gap add up to Apply's left edge.
    EXPECT_EQ(form->CancelButton->Left() + 80 + 8, form->ApplyButton->Left());
    EXPECT_EQ(form->CancelButton->Top(), form->ApplyButton->Top());
    EXPECT_EQ(form->ApplyButton->ModalResult(), mrOk);
    EXPECT_TRUE(form->ApplyButton->Default());
    EXPECT_EQ(form->CancelButton->ModalResult(), mrCancel);
    EXPECT_TRUE(form->CancelButton->Cancel());
    EXPECT_EQ(form->Width(), 630);
    EXPECT_EQ(form->Height(), 390);
    EXPECT_EQ(form->BorderStyle(), bsDialog);
    EXPECT_EQ(p->BevelInner(), bvLowered);
    EXPECT_EQ(p->BevelOuter(), bvNone);

    // Building them again replaces them rather than adding a second pair.
    const int before = form->ControlCount();
    form->BuildDialogButtons(p, form.get());
    EXPECT_EQ(form->ControlCount(), before);
    form->BuildDialogButtons(nullptr, form.get());  // nothing to place them under
    // The count still includes the earlier pair: a null panel neither adds buttons nor takes the
    // existing ones away.
    EXPECT_EQ(form->ControlCount(), before);
}

TEST_F(PanelTest, TheDialogEndsWithTheButtonsResults) {
    struct Case {
        int key;
        TModalResult result;
    };
    const Case cases[] = {{VK_RETURN, mrOk}, {VK_ESCAPE, mrCancel}};
    // A VCL form must not be visible when ShowModal is called.
    form->Hide();
    for (const Case& c : cases) {
        // Scheduled before ShowModal, which does not return until the dialog ends; with no key on
        // its way the test would hang. The lambda holds c by reference, which works because the
        // key is handled within this same iteration. Return reaches the default button and Escape
        // the cancel button.
        backend.After(10, [&] { backend.PressKey(form.get(), c.key); });
        EXPECT_EQ(form->ShowModal(), c.result);
    }
    // Neither button changes a setting.
    EXPECT_EQ(form->CaptureProps().str(), kFreshText);
}

TEST_F(PanelTest, EveryNameIsPrefixedAndUnique) {
    // A set keeps one copy of a repeated name, so a duplicate makes it smaller than the number of
    // controls counted.
    std::set<std::string> names;
    int count = 0;
    ForEachControl(form->Panel_ZarvelinCzyt, [&](TControl* c) {
        ++count;
        EXPECT_TRUE(c->Name().StartsWith("ZarvelinCzyt")) << c->Name();
        // The prefix alone is 12 characters long, so a longer name proves that something follows
        // it.
        EXPECT_GT(c->Name().Length(), 12) << c->ClassName();
        names.insert(c->Name().str());
    });
    EXPECT_EQ(static_cast<int>(names.size()), count);
    EXPECT_EQ(form->CkPoziom->Name(), "ZarvelinCzytCkPoziom");
    EXPECT_EQ(form->PRegulacjaPoziomuTrudnosci->Name(), "ZarvelinCzytPRegulacjaPoziomuTrudnosci");
    // The unnamed ones are numbered across the whole panel, from 0.
    EXPECT_TRUE(names.count("ZarvelinCzyt0"));
    // Numbering from 0 puts the last name at the count minus one: five unnamed controls would end
    // with ZarvelinCzyt4.
    EXPECT_TRUE(names.count("ZarvelinCzyt" + std::to_string(form->UnnamedCount - 1)));
}

TEST_F(PanelTest, CaptionsAndHintsAreWindows1250) {
    struct Case {
        TControl* control;
        const char* utf8;
    };
    // The expected texts are written in UTF-8 and converted by FromUtf8 before comparing, so the
    // control's bytes are checked in the form's own encoding while failure messages print the
    // readable UTF-8.
    const Case captions[] = {
        {form->CkPoziom, "Poziom trudności"},
        {form->LLiczbaPoprawek, "Liczba poprawień"},
        {form->ThresholdTitle, "Progi poziomu trudności"},
        {form->LPoziomWyzszy, "wyższy"},
        {form->PeripheralsTitle, "Urządzenia peryferyjne"},
        {form->CkInformacjaSluchowa, "słuchowa"},
        {form->MaterialTitle, "Materiał ćwiczeniowy"},
        {form->BasicTitle, "Ustawienia podstawowe"},
        {form->FeedbackTitle, "Inf. zwrotna o wykonaniu"},
    };
    for (const Case& c : captions) EXPECT_EQ(c.control->Caption(), AnsiString::FromUtf8(c.utf8)) << c.utf8;
    // Line breaks are part of the hint and have to match. The empty text at the end requires that
    // the label has no hint.
    const Case hints[] = {
        {form->UDCzasReakcji, "Maksymalna ilość czasu przeznaczona\nna rozwiązanie pojedyńczego zadania."},
        {form->EPoziomNizszy, "Procent poprawnych odpowiedzi, poniżej którego\nnastępuje klasyfikacja na poziom niższy."},
        {form->CBSzybkosc, "Opóźnienia pomiędzy zdarzeniami podczas zadania."},
        {form->CBInfoPanel, "Informacja wyswietlana na pasku\nkontrolnym cwiczenia."},
        {form->LPoziom, ""},
    };
    for (const Case& c : hints) EXPECT_EQ(c.control->Hint(), AnsiString::FromUtf8(c.utf8)) << c.utf8;
    // Titles are centred in their group.
    EXPECT_EQ(form->ThresholdTitle->Left(), (185 - form->ThresholdTitle->Width()) / 2);
    // Style is a set of flags, so this asks for underlining and leaves other styles open.
    EXPECT_TRUE(form->ThresholdTitle->Font().Style() & fsUnderline);
}

TEST_F(PanelTest, FontSizeFollowsTheFormsResolution) {
    struct Case {
        int ppi;
        int size;
    };
    // The limit is tested on both sides: 96 still gives size 9, and 97 already gives 7. The
    // resolution is changed on a form that is already built, so the choice must be made from the
    // current value at each call.
    for (const Case c : {Case{72, 9}, Case{96, 9}, Case{97, 7}, Case{120, 7}}) {
        form->SetPixelsPerInch(c.ppi);
        EXPECT_EQ(form->ChoosePanelFontSize(), c.size) << c.ppi;
    }
}

TEST_F(PanelTest, AHostScreenAbove96PixelsPerInchGetsTheSmallerFont) {
    struct Case {
        int ppi;
        int size;
    };
    // Screen is shared by all tests in the process, so its resolution is kept here and put back at
    // the end. The loop uses EXPECT, which carries on after a failure, so the restoring line is
    // still reached; an ASSERT in the loop could return before it.
    const int saved = Screen->PixelsPerInch();
    for (const Case c : {Case{96, 9}, Case{120, 7}}) {
        Screen->SetPixelsPerInch(c.ppi);
        // Built after the screen is changed, because the form takes over the screen's resolution
        // during construction. Each case needs a new form for the same reason.
        TZarvelinCzytPanelForm f(owner.get());
        EXPECT_EQ(f.PixelsPerInch(), c.ppi);
        // Follows the size along its path: chosen by the form, set on the panel, and in effect on
        // a control inside it.
        EXPECT_EQ(f.FontSize, c.size);
        EXPECT_EQ(f.Panel_ZarvelinCzyt->Font().Size(), c.size);
        EXPECT_EQ(f.CBInfoPanel->Font().Size(), c.size);
    }
    Screen->SetPixelsPerInch(saved);
}

}  // namespace
