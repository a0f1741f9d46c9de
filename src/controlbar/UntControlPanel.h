// The control bar along the bottom of the exercise window: large self-drawn answer buttons,
// an optional clock and loudspeaker picture, an info area at the left end and, in place of
// all of these, one large feedback caption.
//
// Every size is derived from the bar's width and height when it is built (BuildBar); the bar
// is not rebuilt when the window changes size. Operations that address a control the current
// layout did not create do nothing.
#pragma once

#include <array>

#include "AnsiString.h"
#include "Events.h"
#include "Image.h"
#include "Label.h"
#include "Panel.h"
#include "RESDATFILE.h"
#include "SpeedButton.h"

class CClock;

// A speed button that draws itself: a face of Color inside a 3-pixel strip, the caption
// centred in the canvas font, and a frame of FrameWidth in FrameColor along the edge.
class ControlButton : public TSpeedButton {
public:
    explicit ControlButton(TComponent* owner);
    AnsiString ClassName() const override { return "ControlButton"; }

    // Color / SetColor (the face) and Canvas() (whose font draws the caption) come from the
    // base classes.
    int FrameWidth() const { return frameWidth_; }
    void SetFrameWidth(int width);
    TColor FrameColor() const { return frameColor_; }
    void SetFrameColor(TColor color);

protected:
    void Paint() override;

private:
    int frameWidth_ = 1;
    TColor frameColor_ = clBlack;
};

// Button kinds of SetButtonClick.
enum ControlButtonKind {
    kindDobrze = 0, kindZle = 1, kindMinalCzas = 2, kindLoudspeaker = 3, kindDalej = 4,
    kindTak = 5, kindNie = 6, kindGotowe = 7, kindNext = 8,
};

// Captions of ShowCaption.
enum ControlCaptionKind {
    captionDobrze = 0, captionZle = 1, captionMinalCzas = 2, captionPoprawic = 3,
    captionPrawidlowe = 4, captionNone = 5,
};

class ControlPanel : public TPanel {
public:
    // Opens the bar's own archive reader on `archivePath` (a file that cannot be opened
    // leaves the pictures empty; the bar works without them).
    ControlPanel(TComponent* owner, const AnsiString& archivePath);
    ~ControlPanel() override;
    AnsiString ClassName() const override { return "ControlPanel"; }

    // Frees every child control, last first, and clears every reference below.
    void Clear();
    // Clear, then one of the fifteen layouts 0..14 (another number leaves the bar empty).
    // `first` adds the loudspeaker picture (and PNext in layouts 8, 9, 12, 13), `withClock`
    // the clock; `areaPercent` (at least 10) is the share of the width of the right-hand area.
    void BuildBar(int layout, bool first, bool withClock, int areaPercent, bool boldCaption, bool boldButtons);
    // 0 no info area, 1 the large level number only, 2 all rows; -1 counts as 1. Takes effect
    // at the next BuildBar. Returns the stored mode.
    int SetInfoMode(int mode);
    // Row 1..7: module name, working time, time left, level, correct, failed, level number.
    void SetInfoValue(int row, const AnsiString& text);
    // Attaches `handler` to the control of `kind` (ControlButtonKind) and returns the button;
    // the loudspeaker (kind 3) takes it too but null is returned; null for anything missing.
    ControlButton* SetButtonClick(int kind, TNotifyEvent handler);
    // Hides every control and shows one large caption (ControlCaptionKind; 5 leaves the bar
    // blank). Every caption has the size fitted to "PROSZĘ POPRAWIĆ".
    void ShowCaption(int kind);
    // Removes the caption; brings back every control (restoreAll) or those not explicitly
    // hidden (tag 0).
    void HideCaption(bool restoreAll);
    // Every button whose name equals `name` exactly: visible or hidden, tag 0 or 1.
    void ShowButton(bool visible, const AnsiString& name);
    void ShowClock();
    void HideClock();
    void SetClock(float fraction);
    void SetButtonColor(TColor color);
    // Fixed colours for the named buttons (green, red, blue); `other` for any other name.
    void SetCaptionColors(TColor other);
    void SetButtonFrameWidth(int width);
    void SetCursors(TCursor cursor);

    // Grows the canvas fonts of up to four buttons (null entries skipped) in step from size 1
    // until one caption with a "." appended reaches a bound.
    void FitButtonCaptions(ControlButton* b1, ControlButton* b2, ControlButton* b3, ControlButton* b4,
                           int widthBound, int heightBound);
    // The info area: the panel, one row at a time (1..7), the mode's visibility.
    void CreateInfoArea();
    void AddInfoRow(int row, const AnsiString& text);
    void ApplyInfoMode(int mode);

    bool boldCaption = false;
    bool boldButtons = false;
    float margin = 0.06f;
    RESDATFILE archive;

    ControlButton* PTak = nullptr;
    ControlButton* PNie = nullptr;
    ControlButton* PGotowe = nullptr;
    ControlButton* PDobrze = nullptr;
    ControlButton* PZle = nullptr;
    ControlButton* PMinalCzas = nullptr;
    ControlButton* PDalej = nullptr;
    ControlButton* PNext = nullptr;
    TImage* loudspeaker = nullptr;
    CClock* clock = nullptr;
    TLabel* caption = nullptr;
    int areaPercent = 10;
    bool infoShown = true;

    TPanel* PanelInfo = nullptr;
    TLabel* LabelNazwa = nullptr;
    TLabel* LabelModuleName = nullptr;
    TLabel* LabelCzasMiniony = nullptr;
    TLabel* LabelTimeExpired = nullptr;
    TLabel* LabelCzasPozostaly = nullptr;
    TLabel* LabelTimeLeft = nullptr;
    TLabel* LabelPoziomTrudn = nullptr;
    TLabel* LabelLevel = nullptr;
    TLabel* LabelPoprawne = nullptr;
    TLabel* LabelCorrect = nullptr;
    TLabel* LabelBledne = nullptr;
    TLabel* LabelFailed = nullptr;
    TLabel* LabelLevelNumber = nullptr;

    int infoMode = 1;
};

// The modal tempo dialog: returns 1, 2 or 3 for the chosen tempo, 0 when none is chosen
// (a current tempo outside 1..3 starts with none), however the dialog is closed.
int AskTempo(TComponent* owner, int currentTempo);
