// The module's settings form. Its panel, Panel_ZarvelinCzyt, is what the host takes and
// shows inside its own settings window; the form itself can also be shown as a dialog with
// its apply and cancel buttons.
//
// One form exists while the module is loaded. It owns the panel, and destroying it destroys
// every control inside; the controls themselves belong to the owner given to the
// constructor (the host's application object).
#pragma once

#include "CThisPanelCont.h"

struct SettingsLink;

class TZarvelinCzytPanelForm : public CThisPanelCont {
public:
    // Sets the form up as designed, creates Panel_ZarvelinCzyt and builds everything into it
    // with `owner` as the owner of the controls.
    explicit TZarvelinCzytPanelForm(TComponent* owner);

    AnsiString ClassName() const override { return "TZarvelinCzytPanelForm"; }

    // The panel's values as the results record carries them: "name=value; " for every
    // value-carrying control, sorted by name.
    AnsiString CaptureProps() const;

    // Hands the engine what it reads and writes: the controls, the capture of the values and
    // the level counts. The link must not be used after the form is destroyed.
    void FillSettingsLink(SettingsLink& link);

    TPanel* Panel_ZarvelinCzyt = nullptr;
};
