// InfoPanel: the summary shown over the exercise while a training is paused. A fixed form of
// labels on a panel, 457 x 230, centred horizontally and 13 % of the screen height above its
// bottom; no input, no buttons. Built hidden; ShowResults fills and shows it.
#pragma once

#include "DateTime.h"
#include "GroupBox.h"
#include "Label.h"
#include "Panel.h"
#include "qel_ZarvelinCzyt.h"

class InfoPanel : public TPanel {
public:
    static constexpr int kWidth = 457;
    static constexpr int kHeight = 230;

    // Builds the panel and every label, placed on the screen as above; the owner (the
    // exercise window) makes itself the parent afterwards.
    explicit InfoPanel(TComponent* owner);
    AnsiString ClassName() const override { return "InfoPanel"; }

    // Fills every value from the record and the time limit (a duration), then shows the panel.
    void ShowResults(const TRN_RESULTS& results, TDateTime limit);

    TLabel* LTytul = nullptr;           // "Trening - podsumowanie"
    TLabel* LZatrzymanie = nullptr;     // moment of the stop
    TLabel* LCzasTreningu = nullptr;    // time worked
    TLabel* LCzasDoKonca = nullptr;     // time left
    TLabel* LPrezentacje = nullptr;     // spoken presentations
    TGroupBox* GBPoziom = nullptr;
    TLabel* LPoziomPoczatkowy = nullptr;
    TLabel* LPoziomAktualny = nullptr;
    TGroupBox* GBOdpowiedzi = nullptr;
    TLabel* LPrawidlowe = nullptr;      // counts
    TLabel* LBledne = nullptr;
    TLabel* LOpoznione = nullptr;
    TLabel* LProcPrawidlowe = nullptr;  // shares
    TLabel* LProcBledne = nullptr;
    TLabel* LProcOpoznione = nullptr;
    TLabel* LPoprawki = nullptr;        // corrections
};
