#include "InfoPanel.h"

InfoPanel::InfoPanel(TComponent* owner) : TPanel(owner) {}
void InfoPanel::ShowResults(const TRN_RESULTS&, TDateTime) {}
