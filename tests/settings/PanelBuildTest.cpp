// The panel as it is built: its settings text, its layout, its names and its texts.
#include <set>
#include <string>

#include "PanelFixture.h"
#include "Parlist.h"

namespace {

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
        EXPECT_EQ(c.group->Enabled(), c.visible);
    }
    EXPECT_EQ(form->Panel_ZarvelinCzyt->BoundsRect(), Bounds(0, 0, 608, 312));
    EXPECT_EQ(form->Panel_ZarvelinCzyt->Color(), 0xD9A98C);
    EXPECT_EQ(form->Panel_ZarvelinCzyt->Font().Name(), "Arial");
    EXPECT_EQ(form->Panel_ZarvelinCzyt->Font().Size(), 9);
    EXPECT_EQ(form->CkPoziom->Font().Name(), "Arial");  // inherited

    // Rows of the basic group and lines of the threshold group.
    EXPECT_EQ(form->CkPoziom->Top(), 29);
    EXPECT_EQ(form->CkCzasTreningu->Top(), 53);
    EXPECT_EQ(form->LCzasTreningu->Top(), 53);
    EXPECT_EQ(form->CkCzasReakcji->Top(), 77);
    EXPECT_EQ(form->LLiczbaPoprawek->Top(), 101);
    EXPECT_EQ(form->LInfoPanel->Top(), 126);
    EXPECT_EQ(form->CBInfoPanel->Left(), 116);
    EXPECT_EQ(form->LSzybkosc->Top(), 150);
    EXPECT_EQ(form->CBSzybkosc->BoundsRect(), Bounds(116, 148, 80, 24));
    EXPECT_EQ(form->EPoziom->Left(), 153);
    EXPECT_EQ(form->UDPoziom->Left(), 178);
    EXPECT_EQ(form->LPoziomWyzszy->Top(), 35);
    EXPECT_EQ(form->LPoziomNizszy->Top(), 60);
    EXPECT_EQ(form->LPoziomAktualny->Top(), 86);
    EXPECT_EQ(form->EPoziomAktualny->Width(), 42);
    EXPECT_EQ(form->UDPoziomMaterial->BoundsRect(), Bounds(160, 93, 17, 24));
    EXPECT_EQ(form->EZarvelin->Left(), 171);
    // Centred on the row's check box.
    EXPECT_EQ(form->UDPoziom->Top(), form->CkPoziom->Top() + (form->CkPoziom->Height() - 24) / 2);

    // Which row shows a check box and which a plain label in this module.
    EXPECT_TRUE(form->CkPoziom->Visible());
    EXPECT_FALSE(form->LPoziom->Visible());
    EXPECT_FALSE(form->CkCzasTreningu->Visible());
    EXPECT_TRUE(form->LCzasTreningu->Visible());
    EXPECT_TRUE(form->CkCzasReakcji->Visible());
    EXPECT_FALSE(form->CkLiczbaPoprawek->Visible());
    EXPECT_EQ(form->CkLiczbaPowtPrez, nullptr);
    EXPECT_EQ(form->EMinLiczbaZadan, nullptr);
}

TEST_F(PanelTest, DialogButtonsSitUnderThePanel) {
    TPanel* p = form->Panel_ZarvelinCzyt;
    ASSERT_NE(form->ApplyButton, nullptr);
    ASSERT_NE(form->CancelButton, nullptr);
    EXPECT_EQ(form->ApplyButton->Parent(), form.get());
    EXPECT_EQ(form->ApplyButton->Caption(), "&Zastosuj");
    EXPECT_EQ(form->ApplyButton->Left() + form->ApplyButton->Width(), p->Left() + p->Width());
    EXPECT_EQ(form->ApplyButton->Top(), p->Top() + p->Height() + 8);
    EXPECT_EQ(form->CancelButton->Caption(), "&Anuluj");
    EXPECT_EQ(form->CancelButton->Width(), 80);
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
    EXPECT_EQ(form->ControlCount(), before);
}

TEST_F(PanelTest, TheDialogEndsWithTheButtonsResults) {
    struct Case {
        int key;
        TModalResult result;
    };
    const Case cases[] = {{VK_RETURN, mrOk}, {VK_ESCAPE, mrCancel}};
    form->Hide();
    for (const Case& c : cases) {
        backend.After(10, [&] { backend.PressKey(form.get(), c.key); });
        EXPECT_EQ(form->ShowModal(), c.result);
    }
    // Neither button changes a setting.
    EXPECT_EQ(form->CaptureProps().str(), kFreshText);
}

TEST_F(PanelTest, EveryNameIsPrefixedAndUnique) {
    std::set<std::string> names;
    int count = 0;
    ForEachControl(form->Panel_ZarvelinCzyt, [&](TControl* c) {
        ++count;
        EXPECT_TRUE(c->Name().StartsWith("ZarvelinCzyt")) << c->Name();
        EXPECT_GT(c->Name().Length(), 12) << c->ClassName();
        names.insert(c->Name().str());
    });
    EXPECT_EQ(static_cast<int>(names.size()), count);
    EXPECT_EQ(form->CkPoziom->Name(), "ZarvelinCzytCkPoziom");
    EXPECT_EQ(form->PRegulacjaPoziomuTrudnosci->Name(), "ZarvelinCzytPRegulacjaPoziomuTrudnosci");
    // The unnamed ones are numbered across the whole panel, from 0.
    EXPECT_TRUE(names.count("ZarvelinCzyt0"));
    EXPECT_TRUE(names.count("ZarvelinCzyt" + std::to_string(form->UnnamedCount - 1)));
}

TEST_F(PanelTest, CaptionsAndHintsAreWindows1250) {
    struct Case {
        TControl* control;
        const char* utf8;
    };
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
    EXPECT_TRUE(form->ThresholdTitle->Font().Style() & fsUnderline);
}

TEST_F(PanelTest, FontSizeFollowsTheFormsResolution) {
    struct Case {
        int ppi;
        int size;
    };
    for (const Case c : {Case{72, 9}, Case{96, 9}, Case{97, 7}, Case{120, 7}}) {
        form->SetPixelsPerInch(c.ppi);
        EXPECT_EQ(form->ChoosePanelFontSize(), c.size) << c.ppi;
    }
}

}  // namespace
