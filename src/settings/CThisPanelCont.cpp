/*
 * Builds the settings into a host panel and keeps two ways of choosing a level apart: one general
 * level, or a level for the material picked by radio button. BuildPanel has to run first, since
 * handlers such as MaterialClick use the controls without null checks. Level counts arrive through
 * SetLevelCount and wait in LevelCounts until a handler turns them into up-down maxima. A material
 * level goes from the up-down or its edit through MaterialLevelChanged into a hidden edit, and
 * MaterialClick brings it back from there.
 */
#include "CThisPanelCont.h"

#include "CheckBox.h"
#include "Edit.h"
#include "Label.h"
#include "Panel.h"
#include "RadioButton.h"
#include "Shape.h"

namespace {

constexpr TColor kPanelColour = 14264716;  // 0xD9A98C

// Text that is not a number counts as 0, so with a count of 0 or more the comparisons in
// MaterialClick leave it in place.
int NumberOrZero(const TEdit& edit) {
    int v = 0;
    return edit.Text().TryToInt(v) ? v : 0;
}

}  // namespace

CThisPanelCont::CThisPanelCont(TComponent* owner)
    : CBasePanelCont(owner, /*withSoundRow*/ false, /*withMinTasksRow*/ false, /*levelSwitchable*/ true,
                     /*trainingTimeSwitchable*/ false, /*reactionTimeSwitchable*/ true,
                     /*correctionsSwitchable*/ false, /*soundSwitchable*/ true) {}

void CThisPanelCont::BuildPanel(TPanel* P, TComponent* O, TForm* F, bool keepPanelColour, TColor C) {
    if (!P) return;
    if (!keepPanelColour) P->SetColor(kPanelColour);
    P->SetBevelOuter(bvNone);
    P->Font().SetName("Arial");
    FontSize = ChoosePanelFontSize();
    P->Font().SetSize(FontSize);

    BuildBasicSettingsGroup(P, O, C, -1, -1);
    EnableByCheckBox(CkPoziom);
    // Replaces the row's own click rule: LevelModeClick calls EnableByCheckBox itself and then
    // settles the pair. Until the material group exists it returns at once.
    CkPoziom->OnClick = [this](TObject* sender) { LevelModeClick(sender); };
    UDCzasReakcji->SetMin(1);
    UDCzasReakcji->SetMax(5);
    UDCzasReakcji->SetIncrement(1);

    BuildOptionsGroup(P, O, C);
    BuildMaterialGroup(P, O, C);
    BuildThresholdGroup(P, O, C);
    BuildFeedbackGroup(P, O, C);
    BuildPeripheralsGroup(P, O, C);

    // Has to follow the group builders, because only controls that already exist can be renamed:
    // RBZarvelin becomes ZarvelinCzytRBZarvelin. The dialog buttons are built later and do not get
    // the prefix.
    PrefixControlNames(P, "ZarvelinCzyt");
    // This module allows tasks without corrections.
    UDLiczbaPoprawek->SetMin(0);
    BuildDialogButtons(P, F);
    if (F) {
        F->SetWidth(630);
        F->SetHeight(390);
    }

    // No click has happened yet, so the starting state is set directly: with CkPoziom checked the
    // general level is open and the material level and radio buttons are closed, otherwise the
    // reverse.
    const bool general = CkPoziom->Checked();
    UDPoziomMaterial->SetEnabled(!general);
    EPoziomMaterial->SetEnabled(!general);
    RBZarvelin->SetEnabled(!general);
    RBDodatkowy->SetEnabled(!general);
    UDPoziom->SetEnabled(general);
    EPoziom->SetEnabled(general);
}

void CThisPanelCont::BuildOptionsGroup(TPanel* P, TComponent* O, TColor C) {
    OptionsGroup = MakeGroup(P, O, 225, 15, 185, 60);
    OptionsGroup->SetEnabled(false);
    OptionsGroup->SetVisible(false);
    OptionsShape = MakeShape(OptionsGroup, O, C, 0, 0, 185, 60);
    OptionsTitle = MakeTitle(OptionsGroup, O, "Opcje zadania");
}

void CThisPanelCont::BuildMaterialGroup(TPanel* P, TComponent* O, TColor C) {
    const int W = 185;
    const int H = 140;
    const int x = W / 8;
    MaterialGroup = MakeGroup(P, O, 225, 15, W, H);
    MaterialGroup->SetEnabled(false);
    MaterialGroup->SetVisible(false);
    MaterialShape = MakeShape(MaterialGroup, O, C, 0, 0, W, H);
    MaterialTitle = MakeTitle(MaterialGroup, O, "Materiał ćwiczeniowy"_a);

    // The lambda holds locals by reference and must not outlive this call, so the click handler it
    // attaches captures just the form. The checked state is set before that handler is attached,
    // because MaterialClick needs edits that are created further down. The width comes to 185 * 4
    // / 5 = 148.
    auto radio = [&](const char* name, const AnsiString& caption, bool checked, int top) {
        auto* rb = new TRadioButton(O);
        rb->SetParent(MaterialGroup);
        rb->SetName(name);
        rb->SetCaption(caption);
        rb->SetColor(C);
        rb->SetBounds(x, top, W * 4 / 5, rb->Height());
        rb->SetChecked(checked, AllowCallback::No);
        rb->OnClick = [this](TObject* sender) { MaterialClick(sender); };
        return rb;
    };
    // The last level chosen for each material, kept out of sight.
    auto memory = [&](const char* name, int top) {
        // Uses the width of RBZarvelin, so that button must exist before the first call. If the
        // button keeps its 148 pixels, the edit starts at 148 + 23 = 171.
        TEdit* e = MakeNumberEdit(MaterialGroup, O, name, "1", RBZarvelin->Width() + x);
        e->SetTop(top);
        e->SetReadOnly(true);
        e->SetVisible(false);
        return e;
    };
    RBZarvelin = radio("RBZarvelin", "Zarvelin", true, 35);
    EZarvelin = memory("EZarvelin", 35);
    RBDodatkowy = radio("RBDodatkowy", "dodatkowy", false, 55);
    EDodatkowy = memory("EDodatkowy", 55);

    CkPoziomMaterial = new TCheckBox(O);
    CkPoziomMaterial->SetParent(MaterialGroup);
    CkPoziomMaterial->SetName("CkPoziomMaterial");
    CkPoziomMaterial->SetCaption("Poziom trudności"_a);
    CkPoziomMaterial->SetChecked(false, AllowCallback::No);
    CkPoziomMaterial->SetColor(C);
    CkPoziomMaterial->SetBounds(x / 2, 95, W * 4 / 6, CkPoziomMaterial->Height());
    CkPoziomMaterial->OnClick = [this](TObject* sender) { LevelModeClick(sender); };

    EPoziomMaterial = MakeNumberEdit(MaterialGroup, O, "EPoziomMaterial", "1",
                                     CkPoziomMaterial->Left() + CkPoziomMaterial->Width() + 1);
    EPoziomMaterial->SetTop(CkPoziomMaterial->Top() - 2);
    EPoziomMaterial->OnEnter = [this](TObject* sender) { SaveMaterialText(sender); };
    EPoziomMaterial->OnExit = [this](TObject* sender) { ValidateMaterialLevelEdit(sender); };

    UDPoziomMaterial = MakeUpDown(MaterialGroup, O, "UDPoziomMaterial", 1, 100, 1,
                                  EPoziomMaterial->Left() + EPoziomMaterial->Width());
    UDPoziomMaterial->SetTop(EPoziomMaterial->Top());
    UDPoziomMaterial->SetAssociate(EPoziomMaterial);
    // Press and click both renew the maxima before reading the position, so counts that arrived
    // after building are in force when the level is remembered.
    UDPoziomMaterial->OnMouseDown = [this](TObject*, TMouseButton, TShiftState, int, int) {
        ApplyLevelMaxima();
        MaterialLevelChanged(UDPoziomMaterial->Position());
    };
    UDPoziomMaterial->OnClick = [this](TObject*, TUDBtnType) {
        ApplyLevelMaxima();
        MaterialLevelChanged(UDPoziomMaterial->Position());
    };
}

// Touches no control and therefore works before the panel is built. The ranges follow at the next
// ApplyLevelMaxima or MaterialClick.
void CThisPanelCont::SetLevelCount(int index, int count) {
    if (index < 0 || index > 2) return;
    LevelCounts[index] = count;
}

void CThisPanelCont::SetLevelMaximum(int value) {
    // This maximum lasts until ApplyLevelMaxima or MaterialClick sets it from LevelCounts[0]
    // again.
    if (UDPoziom) UDPoziom->SetMax(value);
}

int CThisPanelCont::ChosenMaterialCount() const {
    return RBZarvelin && RBZarvelin->Checked() ? LevelCounts[1] : LevelCounts[2];
}

void CThisPanelCont::ApplyLevelMaxima() {
    UDPoziom->SetMax(LevelCounts[0]);
    UDPoziomMaterial->SetMax(ChosenMaterialCount());
}

void CThisPanelCont::LevelModeClick(TObject* sender) {
    if (!CkPoziom || !CkPoziomMaterial) return;
    EnableByCheckBox(CkPoziom);
    // The sender test comes first because a click on the checked box arrives with it unchecked; it
    // is then checked again, so the pair never ends up empty after a click. Setting the boxes
    // without callbacks keeps this handler from calling itself.
    if (sender == CkPoziom || CkPoziom->Checked()) {
        UDPoziomMaterial->SetEnabled(false);
        EPoziomMaterial->SetEnabled(false);
        UDPoziom->SetEnabled(true);
        EPoziom->SetEnabled(true);
        CkPoziom->SetChecked(true, AllowCallback::No);
        CkPoziomMaterial->SetChecked(false, AllowCallback::No);
        RBZarvelin->SetEnabled(false);
        RBDodatkowy->SetEnabled(false);
    }
    // The order matters when CkPoziom was checked and CkPoziomMaterial is clicked: the block above
    // first unchecks the clicked box, and the sender test here then reverses the whole state in
    // its favour.
    if (sender == CkPoziomMaterial || CkPoziomMaterial->Checked()) {
        UDPoziomMaterial->SetEnabled(true);
        EPoziomMaterial->SetEnabled(true);
        UDPoziom->SetEnabled(false);
        EPoziom->SetEnabled(false);
        CkPoziomMaterial->SetChecked(true, AllowCallback::No);
        CkPoziom->SetChecked(false, AllowCallback::No);
        RBZarvelin->SetEnabled(true);
        RBDodatkowy->SetEnabled(true);
    }
    ApplyLevelMaxima();
}

void CThisPanelCont::MaterialClick(TObject*) {
    UDPoziom->SetMax(LevelCounts[0]);
    if (NumberOrZero(*EPoziom) > LevelCounts[0]) EPoziom->SetText(AnsiString::IntToStr(LevelCounts[0]));
    const int m = ChosenMaterialCount();
    UDPoziomMaterial->SetMax(m);
    // The shown level is lowered before the remembered one replaces it. With counts 20 and 8 and
    // level 15 shown, choosing the additional material gives m = 8 and the text 8, then the text
    // from EDodatkowy.
    if (NumberOrZero(*EPoziomMaterial) > m) {
        EPoziomMaterial->SetText(AnsiString::IntToStr(m));
        UDPoziomMaterial->SetPosition(m);
    }
    if (RBDodatkowy->Checked())
        EPoziomMaterial->SetText(EDodatkowy->Text());
    else if (RBZarvelin->Checked())
        EPoziomMaterial->SetText(EZarvelin->Text());
}

// The lowering affects the remembered value and not the visible edit: n = 12 with LevelCounts[1] =
// 10 stores 10 in EZarvelin.
void CThisPanelCont::MaterialLevelChanged(int n) {
    if (RBZarvelin->Checked() && n > LevelCounts[1]) n = LevelCounts[1];
    if (RBDodatkowy->Checked() && n > LevelCounts[2]) n = LevelCounts[2];
    if (RBDodatkowy->Checked())
        EDodatkowy->SetText(AnsiString::IntToStr(n));
    else if (RBZarvelin->Checked())
        EZarvelin->SetText(AnsiString::IntToStr(n));
}

// The material edit has its own saved text, apart from the SavedText of the generic edits. A
// sender that is not an edit leaves it unchanged.
void CThisPanelCont::SaveMaterialText(TObject* sender) {
    if (auto* edit = dynamic_cast<TEdit*>(sender)) SavedMaterialText = edit->Text().Trim();
}

void CThisPanelCont::ValidateMaterialLevelEdit(TObject*) {
    int v = 0;
    // After a bad entry CheckNumberEdit has already put the saved text back, so the remembered
    // level must stay as it was.
    if (CheckNumberEdit(*EPoziomMaterial, UDPoziomMaterial->Min(), UDPoziomMaterial->Max(), SavedMaterialText, v) ==
        NumberCheck::Valid)
        MaterialLevelChanged(v);
}
