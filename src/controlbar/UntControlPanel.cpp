#include "UntControlPanel.h"

#include "CClockMSz.h"

ControlButton::ControlButton(TComponent* owner) : TSpeedButton(owner) {}
void ControlButton::SetFrameWidth(int width) { frameWidth_ = width; }
void ControlButton::SetFrameColor(TColor color) { frameColor_ = color; }
void ControlButton::Paint() {}

ControlPanel::ControlPanel(TComponent* owner, const AnsiString& archivePath) : TPanel(owner), archive(archivePath) {}
ControlPanel::~ControlPanel() = default;
void ControlPanel::Clear() {}
void ControlPanel::BuildBar(int, bool, bool, int, bool, bool) {}
int ControlPanel::SetInfoMode(int mode) { return mode; }
void ControlPanel::SetInfoValue(int, const AnsiString&) {}
ControlButton* ControlPanel::SetButtonClick(int, TNotifyEvent) { return nullptr; }
void ControlPanel::ShowCaption(int) {}
void ControlPanel::HideCaption(bool) {}
void ControlPanel::ShowButton(bool, const AnsiString&) {}
void ControlPanel::ShowClock() {}
void ControlPanel::HideClock() {}
void ControlPanel::SetClock(float) {}
void ControlPanel::SetButtonColor(TColor) {}
void ControlPanel::SetCaptionColors(TColor) {}
void ControlPanel::SetButtonFrameWidth(int) {}
void ControlPanel::SetCursors(TCursor) {}
void ControlPanel::FitButtonCaptions(ControlButton*, ControlButton*, ControlButton*, ControlButton*, int, int) {}
void ControlPanel::CreateInfoArea() {}
void ControlPanel::AddInfoRow(int, const AnsiString&) {}
void ControlPanel::ApplyInfoMode(int) {}

int AskTempo(TComponent*, int) { return 0; }
