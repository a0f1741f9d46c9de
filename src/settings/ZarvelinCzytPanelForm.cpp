/*
 * Sets up the form and its panel, has the inherited builders fill that panel, and then serves the
 * engine in two ways. FillSettingsLink hands over pointers to the live controls and two callbacks;
 * CaptureProps turns the panel's present values into text. Both rely on the controls built in the
 * constructor.
 */
#include "ZarvelinCzytPanelForm.h"

#include "Panel.h"
#include "Parlist.h"
#include "SettingsLink.h"

namespace {

constexpr TColor kPanelColour = 14264716;  // 0xD9A98C

}  // namespace

// The form belongs to no component: module finalisation frees it explicitly, while the
// controls go to `owner`.
TZarvelinCzytPanelForm::TZarvelinCzytPanelForm(TComponent* owner) : CThisPanelCont(nullptr) {
    // The form as designed at 96 pixels per inch. Its resolution stays the screen's it was
    // made for: that is what chooses the panel's font size.
    SetName("ZarvelinCzytPanelForm");
    SetBorderStyle(bsNone);
    SetPosition(poDefault);
    SetCaption("Zarvelin - czytanie: Ustawienia");
    SetColor(clBtnFace);
    Font().SetName("MS Sans Serif");
    Font().SetHeight(-11);
    Font().SetColor(clWindowText);
    Font().SetStyle(0);
    // Changes just the position; the size is settled by the client width and height that follow.
    SetBounds(531, 228, Width(), Height());
    SetClientWidth(608);
    SetClientHeight(312);

    // The form owns this panel, unlike the controls inside it, which are created with the
    // constructor's owner.
    Panel_ZarvelinCzyt = new TPanel(this);
    Panel_ZarvelinCzyt->SetParent(this);
    Panel_ZarvelinCzyt->SetName("Panel_ZarvelinCzyt");
    Panel_ZarvelinCzyt->SetBounds(0, 0, 608, 312);
    Panel_ZarvelinCzyt->SetBevelInner(bvLowered);
    Panel_ZarvelinCzyt->SetBevelOuter(bvLowered);
    Panel_ZarvelinCzyt->SetColor(kPanelColour);
    // Copied once the form's font is complete. BuildPanel afterwards sets the name to Arial and
    // chooses its own size.
    Panel_ZarvelinCzyt->Font().Assign(Font());
    Panel_ZarvelinCzyt->SetTabOrder(0);
    SetAutoSize(true);

    // Needs the panel to exist, since BuildPanel returns at once on null. Passing false makes it
    // paint the panel in its own colour.
    BuildPanel(Panel_ZarvelinCzyt, owner, this, false, clSkyBlue);
}

// The names carry the prefix given in BuildPanel, so a freshly built form contributes
// "ZarvelinCzytRBZarvelin=1; " among its entries.
AnsiString TZarvelinCzytPanelForm::CaptureProps() const {
    TParList list;
    CaptureControlValues(Panel_ZarvelinCzyt, list);
    AnsiString text;
    FormatParameterText(list, text);
    ClearList(list);
    return text;
}

// Copies the pointers as they are, so a control that was not built reaches the link as null.
void TZarvelinCzytPanelForm::FillSettingsLink(SettingsLink& link) {
    link.EPoziom = EPoziom;
    link.UDPoziom = UDPoziom;
    link.ECzasTreningu = ECzasTreningu;
    link.CkCzasTreningu = CkCzasTreningu;
    link.ECzasReakcji = ECzasReakcji;
    link.CkCzasReakcji = CkCzasReakcji;
    link.ELiczbaPoprawek = ELiczbaPoprawek;
    link.CkLiczbaPoprawek = CkLiczbaPoprawek;
    link.EMinLiczbaZadan = EMinLiczbaZadan;
    link.CBInfoPanel = CBInfoPanel;
    link.CBSzybkosc = CBSzybkosc;
    link.EPoziomWyzszy = EPoziomWyzszy;
    link.EPoziomNizszy = EPoziomNizszy;
    link.CkKlawiatura = CkKlawiatura;
    link.CkPanel = CkPanel;
    link.CkMysz = CkMysz;
    link.CkEkran = CkEkran;
    link.CkInformacjaWzrokowa = CkInformacjaWzrokowa;
    link.CkInformacjaSluchowa = CkInformacjaSluchowa;
    link.CkInformacjaZmianyPoziomu = CkInformacjaZmianyPoziomu;
    link.CkPoziomMaterial = CkPoziomMaterial;
    link.RBZarvelin = RBZarvelin;
    link.RBDodatkowy = RBDodatkowy;
    link.EPoziomMaterial = EPoziomMaterial;
    link.UDPoziomMaterial = UDPoziomMaterial;
    // Runs at the time of the call, so it returns the values of that moment and not those from
    // when the link was filled.
    link.captureProps = [this] { return CaptureProps(); };
    link.setLevelCount = [this](int which, int count) { SetLevelCount(which, count); };
}
