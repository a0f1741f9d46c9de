/*
 * Passes values between the engine and the settings controls by plain forwarding, with no state
 * beyond the pointers and functions it was given. Writing methods test their target first, so a
 * partly filled link just drops what it cannot deliver. The static readers take references and
 * make no such test.
 */
#include "SettingsLink.h"

#include "CheckBox.h"
#include "ComboBox.h"
#include "Edit.h"
#include "RadioButton.h"
#include "UpDown.h"

void SettingsLink::SetLevelCount(int which, int value) {
    if (setLevelCount) setLevelCount(which, value);
}

void SettingsLink::SetLevelMaximum(int value) {
    if (UDPoziom) UDPoziom->SetMax(value);
}

void SettingsLink::ShowLevel(int oneBased) {
    // Edit and up-down are tested separately, so a panel that has just one of them still shows the
    // level.
    if (EPoziom) EPoziom->SetText(AnsiString::IntToStr(oneBased));
    if (UDPoziom) UDPoziom->SetPosition(oneBased);
}

void SettingsLink::ShowMaterialLevel(int oneBased) {
    if (EPoziomMaterial) EPoziomMaterial->SetText(AnsiString::IntToStr(oneBased));
    if (UDPoziomMaterial) UDPoziomMaterial->SetPosition(oneBased);
}

void SettingsLink::SetMaterialLevelPosition(int position) {
    if (UDPoziomMaterial) UDPoziomMaterial->SetPosition(position);
}

void SettingsLink::SetTempoIndex(int itemIndex) {
    if (CBSzybkosc) CBSzybkosc->SetItemIndex(itemIndex);
}

AnsiString SettingsLink::CaptureProps() const { return captureProps ? captureProps() : AnsiString(); }

AnsiString SettingsLink::TextOf(const TEdit& edit) { return edit.Text(); }
bool SettingsLink::CheckedOf(const TCheckBox& box) { return box.Checked(); }
bool SettingsLink::CheckedOf(const TRadioButton& button) { return button.Checked(); }
int SettingsLink::ItemIndexOf(const TComboBox& list) { return list.ItemIndex(); }
