// The generic part of the settings panel that the host embeds: basic settings, difficulty
// thresholds, peripherals and feedback, with the rules that act on them.
//
// The controls are the settings; nothing else holds them. The engine reads them when a
// training starts, writes the level back after a level change and records all of them at
// the end of a training, so the references below stay public and are null until built.
//
// Everything runs on the user-interface thread, inside the toolkit's event handlers.
#pragma once

#include "AnsiString.h"
#include "Form.h"
#include "UpDown.h"

class TButton;
class TCheckBox;
class TComboBox;
class TEdit;
class TLabel;
class TPanel;
class TShape;

class CBasePanelCont : public TForm {
public:
    // Builds nothing: the derived class calls the builders in its own order.
    CBasePanelCont(TComponent* owner, bool withSoundRow, bool withMinTasksRow, bool levelSwitchable,
                   bool trainingTimeSwitchable, bool reactionTimeSwitchable, bool correctionsSwitchable,
                   bool soundSwitchable);

    AnsiString ClassName() const override { return "CBasePanelCont"; }

    // 9 points at up to 96 pixels per inch, 7 above, so the panel keeps its size in pixels.
    int ChoosePanelFontSize() const;

    // A negative group or row height asks the builder to compute it from the number of rows.
    void BuildBasicSettingsGroup(TPanel* hostPanel, TComponent* owner, TColor groupColour, int groupHeight,
                                 int rowHeight);
    void BuildThresholdGroup(TPanel* hostPanel, TComponent* owner, TColor groupColour);
    void BuildFeedbackGroup(TPanel* hostPanel, TComponent* owner, TColor groupColour);
    void BuildPeripheralsGroup(TPanel* hostPanel, TComponent* owner, TColor groupColour);
    // Puts `prefix` in front of every control's name inside `container` (at any depth), first
    // numbering the unnamed ones, so the panel's names are unique beside the host's own.
    void PrefixControlNames(TWinControl* container, const AnsiString& prefix);
    // Apply and cancel buttons under the panel, for showing the form as a dialog of its own.
    // Does nothing when either argument is null.
    void BuildDialogButtons(TPanel* hostPanel, TForm* form);

    // --- Handlers the builders attach
    // The row's number edit and up-down are enabled exactly when its check box is checked.
    void EnableByCheckBox(TObject* sender);
    // At least one input device stays on: unchecking the last one checks it again.
    void KeepOneInputDevice(TObject* sender);
    // On entering a number edit: remember its trimmed text, to put back after a bad entry.
    void SaveEditText(TObject* sender);
    // On leaving a number edit: trim, then refuse anything that is not a number within the
    // range of its up-down (message box, remembered text back).
    void ValidateNumberEdit(TObject* sender);
    // The same for the two thresholds, which then keep 15 points apart.
    void ValidateThresholdEdit(TObject* sender);
    void UpperThresholdChanged(TObject* sender, TUDBtnType button);
    void LowerThresholdChanged(TObject* sender, TUDBtnType button);

    static void ShowInvalidValue(const AnsiString& text);
    static void ShowOutOfRange(const AnsiString& text, int minimum, int maximum);

    // --- Basic group
    TPanel* BasicGroup = nullptr;
    TShape* BasicShapes[4] = {};
    TCheckBox* CkPoziom = nullptr;
    TLabel* LPoziom = nullptr;
    TEdit* EPoziom = nullptr;
    TUpDown* UDPoziom = nullptr;
    TCheckBox* CkCzasTreningu = nullptr;
    TLabel* LCzasTreningu = nullptr;
    TEdit* ECzasTreningu = nullptr;
    TUpDown* UDCzasTreningu = nullptr;
    TCheckBox* CkCzasReakcji = nullptr;
    TLabel* LCzasReakcji = nullptr;
    TEdit* ECzasReakcji = nullptr;
    TUpDown* UDCzasReakcji = nullptr;
    TCheckBox* CkLiczbaPoprawek = nullptr;
    TLabel* LLiczbaPoprawek = nullptr;
    TEdit* ELiczbaPoprawek = nullptr;
    TUpDown* UDLiczbaPoprawek = nullptr;
    TCheckBox* CkLiczbaPowtPrez = nullptr;
    TLabel* LLiczbaPowtPrez = nullptr;
    TEdit* ELiczbaPowtPrez = nullptr;
    TUpDown* UDLiczbaPowtPrez = nullptr;
    TLabel* LMinLiczbaZadan = nullptr;
    TEdit* EMinLiczbaZadan = nullptr;
    TUpDown* UDMinLiczbaZadan = nullptr;
    TLabel* LInfoPanel = nullptr;
    TComboBox* CBInfoPanel = nullptr;
    TLabel* LSzybkosc = nullptr;
    TComboBox* CBSzybkosc = nullptr;

    // --- Threshold group
    TPanel* PRegulacjaPoziomuTrudnosci = nullptr;
    TShape* ThresholdShape = nullptr;
    TLabel* ThresholdTitle = nullptr;
    TLabel* LPoziomWyzszy = nullptr;
    TLabel* LPoziomNizszy = nullptr;
    TLabel* LPoziomAktualny = nullptr;
    TUpDown* UDPoziomWyzszy = nullptr;
    TUpDown* UDPoziomNizszy = nullptr;
    TEdit* EPoziomWyzszy = nullptr;
    TEdit* EPoziomNizszy = nullptr;
    TEdit* EPoziomAktualny = nullptr;
    TLabel* PercentLabels[3] = {};

    // --- Peripherals group (and the basic group's title)
    TPanel* PeripheralsGroup = nullptr;
    TShape* PeripheralsShape = nullptr;
    TLabel* BasicTitle = nullptr;
    TLabel* PeripheralsTitle = nullptr;
    TCheckBox* CkKlawiatura = nullptr;
    TCheckBox* CkPanel = nullptr;
    TCheckBox* CkMysz = nullptr;
    TCheckBox* CkEkran = nullptr;

    // --- Feedback group
    TPanel* FeedbackGroup = nullptr;
    TShape* FeedbackShape = nullptr;
    TLabel* FeedbackTitle = nullptr;
    TCheckBox* CkInformacjaWzrokowa = nullptr;
    TCheckBox* CkInformacjaSluchowa = nullptr;
    TCheckBox* CkInformacjaZmianyPoziomu = nullptr;

    // --- Dialog buttons
    TButton* ApplyButton = nullptr;
    TButton* CancelButton = nullptr;

    // Trimmed text of the number edit entered last; shared by all of them, since only one
    // edit has the focus at a time.
    AnsiString SavedText;
    int FontSize = 9;

    bool WithSoundRow;
    bool WithMinTasksRow;
    bool LevelSwitchable;
    bool TrainingTimeSwitchable;
    bool ReactionTimeSwitchable;
    bool CorrectionsSwitchable;
    bool SoundSwitchable;

    int UnnamedCount = 0;

protected:
    // The outcome of checking a number edit's text against a range.
    enum class NumberCheck { Valid, Invalid, OutOfRange };
    // Trims the edit's text and writes it back; then checks it against minimum..maximum.
    // On failure shows the matching message and puts `restore` back into the edit.
    static NumberCheck CheckNumberEdit(TEdit& edit, int minimum, int maximum, const AnsiString& restore,
                                       int& value);
    // The number an edit shows. For a text being typed that is not a number yet: the number
    // the focused edit held when it was entered (SavedText), else its up-down's position.
    int NumberOf(const TEdit& edit) const;

    // Pieces every group is made of.
    TPanel* MakeGroup(TPanel* hostPanel, TComponent* owner, int left, int top, int width, int height);
    static TShape* MakeShape(TPanel* group, TComponent* owner, TColor colour, int left, int top, int width,
                             int height);
    static TLabel* MakeTitle(TPanel* group, TComponent* owner, const AnsiString& caption);
    static TEdit* MakeNumberEdit(TWinControl* parent, TComponent* owner, const char* name, const AnsiString& text,
                                 int left);
    static TUpDown* MakeUpDown(TWinControl* parent, TComponent* owner, const char* name, int minimum, int maximum,
                               int position, int left);
    static void CentreOn(TControl& control, const TControl& reference);
};
