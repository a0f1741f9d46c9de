// The engine's view of the settings panel. The engine knows nothing of the settings form (a
// layer above it); the form fills this link with its controls and hands it to the engine
// (CZarvelinCzyt::SetSettingsLink) before the material is loaded. The controls belong to the
// form and must outlive every engine call that uses the link. A control left null is neither
// read nor written: its setting keeps the value the engine holds.
#pragma once

#include <functional>

#include "AnsiString.h"
#include "MaterialLoader.h"

class TEdit;
class TUpDown;
class TCheckBox;
class TRadioButton;
class TComboBox;

struct SettingsLink final : ILevelCountTarget {
    // Basic settings.
    TEdit* EPoziom = nullptr;
    TUpDown* UDPoziom = nullptr;
    TEdit* ECzasTreningu = nullptr;
    TCheckBox* CkCzasTreningu = nullptr;
    TEdit* ECzasReakcji = nullptr;
    TCheckBox* CkCzasReakcji = nullptr;
    TEdit* ELiczbaPoprawek = nullptr;
    TCheckBox* CkLiczbaPoprawek = nullptr;
    TEdit* EMinLiczbaZadan = nullptr;   // only when the panel has the minimum-tasks row
    TComboBox* CBInfoPanel = nullptr;
    TComboBox* CBSzybkosc = nullptr;
    // Thresholds.
    TEdit* EPoziomWyzszy = nullptr;
    TEdit* EPoziomNizszy = nullptr;
    // Peripherals.
    TCheckBox* CkKlawiatura = nullptr;
    TCheckBox* CkPanel = nullptr;
    TCheckBox* CkMysz = nullptr;
    TCheckBox* CkEkran = nullptr;
    // Feedback.
    TCheckBox* CkInformacjaWzrokowa = nullptr;
    TCheckBox* CkInformacjaSluchowa = nullptr;
    TCheckBox* CkInformacjaZmianyPoziomu = nullptr;
    // Material group.
    TCheckBox* CkPoziomMaterial = nullptr;
    TRadioButton* RBZarvelin = nullptr;
    TRadioButton* RBDodatkowy = nullptr;
    TEdit* EPoziomMaterial = nullptr;
    TUpDown* UDPoziomMaterial = nullptr;

    // The parameter-list text of every control of Panel_ZarvelinCzyt, for the results' props.
    std::function<AnsiString()> captureProps;
    // The settings form's SetLevelCount(index, count).
    std::function<void(int which, int count)> setLevelCount;

    // ILevelCountTarget, called by the material loader.
    void SetLevelCount(int which, int value) override;
    void SetLevelMaximum(int value) override;  // maximum of UDPoziom

    // A new 1-based level: the text of EPoziom and the position of UDPoziom.
    void ShowLevel(int oneBased);
    // The same for EPoziomMaterial and UDPoziomMaterial.
    void ShowMaterialLevel(int oneBased);
    void SetMaterialLevelPosition(int position);  // UDPoziomMaterial only
    void SetTempoIndex(int itemIndex);            // CBSzybkosc
    AnsiString CaptureProps() const;              // empty without captureProps

    // Reading controls. The caller checks for null.
    static AnsiString TextOf(const TEdit& edit);
    static bool CheckedOf(const TCheckBox& box);
    static bool CheckedOf(const TRadioButton& button);
    static int ItemIndexOf(const TComboBox& list);  // -1 when nothing is chosen
};
