// The module's own part of the settings panel: the generic groups in this module's order,
// plus the task options and the exercise material groups, both kept hidden. The material
// group still matters: its controls keep their values and the engine reads them.
#pragma once

#include "CBasePanelCont.h"
#include "MaterialLoader.h"

class TRadioButton;

class CThisPanelCont : public CBasePanelCont, public ILevelCountTarget {
public:
    explicit CThisPanelCont(TComponent* owner);

    AnsiString ClassName() const override { return "CThisPanelCont"; }

    // Builds every group into `hostPanel`; the controls belong to `owner`, the dialog
    // buttons to `form`. keepPanelColour leaves the host panel's colour alone.
    void BuildPanel(TPanel* hostPanel, TComponent* owner, TForm* form, bool keepPanelColour, TColor groupColour);
    void BuildOptionsGroup(TPanel* hostPanel, TComponent* owner, TColor groupColour);
    void BuildMaterialGroup(TPanel* hostPanel, TComponent* owner, TColor groupColour);

    // The material loader's counts: 0 both materials, 1 the main one, 2 the additional one.
    // Any other index changes nothing.
    void SetLevelCount(int index, int count) override;
    // The loader's maximum for the general level (UDPoziom).
    void SetLevelMaximum(int value) override;

    // --- Handlers the builders attach
    // CkPoziom and CkPoziomMaterial act as a pair of alternatives: the one clicked ends up
    // checked, and only its level controls are enabled.
    void LevelModeClick(TObject* sender);
    // Either material radio button: ranges follow the chosen material, and its last level
    // comes back.
    void MaterialClick(TObject* sender);
    // Remembers level n for the chosen material (lowered to its level count).
    void MaterialLevelChanged(int n);
    void SaveMaterialText(TObject* sender);
    void ValidateMaterialLevelEdit(TObject* sender);

    // Level count of the material the radio buttons choose.
    int ChosenMaterialCount() const;

    TLabel* OptionsTitle = nullptr;
    TPanel* OptionsGroup = nullptr;
    TShape* OptionsShape = nullptr;
    TPanel* MaterialGroup = nullptr;
    TShape* MaterialShape = nullptr;
    TLabel* MaterialTitle = nullptr;
    TRadioButton* RBZarvelin = nullptr;
    TRadioButton* RBDodatkowy = nullptr;
    TCheckBox* CkPoziomMaterial = nullptr;
    TEdit* EPoziomMaterial = nullptr;
    TUpDown* UDPoziomMaterial = nullptr;
    TEdit* EZarvelin = nullptr;
    TEdit* EDodatkowy = nullptr;
    AnsiString SavedMaterialText;
    int LevelCounts[3] = {0, 0, 0};

private:
    void ApplyLevelMaxima();
};
