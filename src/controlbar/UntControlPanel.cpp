/*
 * Runs a control bar whose buttons, clock, caption and info area are child controls of one panel,
 * and asks for a tempo in a modal dialog. The panel keeps plain pointers to its children, and
 * Clear deletes the children and resets those pointers together. A child's Tag records whether it
 * is meant to be seen: 0 shown, 1 hidden on purpose, which lets a caption cover the whole bar and
 * the earlier state return afterwards. The info area has to be created before its rows, and all
 * seven rows must exist before an info mode can be applied.
 */
#include "UntControlPanel.h"

#include <algorithm>
#include <cmath>

#include "Application.h"
#include "Button.h"
#include "CClockMSz.h"
#include "Form.h"
#include "GroupBox.h"
#include "RadioButton.h"
#include "VirtualKeys.h"

namespace {

constexpr TColor kBarColor = 13871749;      // red 133, green 170, blue 211
constexpr TColor kInfoColor = 13740163;     // red 131, green 168, blue 209
constexpr TColor kGreen = clGreen;          // red 0, green 128, blue 0
constexpr TColor kRed = clRed;
constexpr TColor kBlue = clBlue;
constexpr int kFaceInset = 3;               // the border strip a button's face leaves unfilled
// A fitting loop whose text never reaches its bound (a face that measures nothing) stops here.
constexpr int kMaxFittedSize = 1000;

// Cuts towards zero, so 450.9 gives 450 and -0.5 gives 0.
int Trunc(double v) { return static_cast<int>(std::trunc(v)); }

void SetBold(TFont& font) { font.SetStyle(fsBold); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// ControlButton

ControlButton::ControlButton(TComponent* owner) : TSpeedButton(owner) {
    SetColor(clBtnFace);
    SetBounds(Left(), Top(), 100, 20);
}

void ControlButton::SetFrameWidth(int width) {
    if (width == frameWidth_) return;
    frameWidth_ = width;
    Invalidate();
}

void ControlButton::SetFrameColor(TColor color) {
    if (color == frameColor_) return;
    frameColor_ = color;
    Invalidate();
}

// Draws in the order face, caption, frame, so a frame wider than kFaceInset covers part of the
// face and not the other way round.
void ControlButton::Paint() {
    TCanvas& canvas = *Canvas();
    const int w = Width(), h = Height();

    canvas.Brush.Style = bsSolid;
    canvas.Brush.Color = Color();
    canvas.FillRect(Rect(kFaceInset, kFaceInset, w - kFaceInset, h - kFaceInset));

    const TPoint extent = canvas.TextExtent(Caption());
    // The clear brush serves twice: the caption gets no background box, and the Rectangle call
    // below outlines the button without filling over the face and text.
    canvas.Brush.Style = bsClear;
    canvas.TextOut((w - extent.X) / 2, (h - extent.Y) / 2, Caption());

    // The frame's outline runs along (a, a) .. (w - a, h - a) with the pen centred on it, so a
    // frame of width 3 covers exactly the outer 3-pixel strip. The canvas keeps its pen inside
    // the rectangle it is given, so it gets the rectangle the centred pen covers.
    canvas.Pen.Color = frameColor_;
    canvas.Pen.Width = frameWidth_;
    canvas.Pen.Style = psSolid;
    if (frameWidth_ > 0) {
        const int a = frameWidth_ / 2;
        const int inner = a - frameWidth_ / 2;                 // first pixel the pen covers
        // With w = 100 and a frame of 3, a is 1, inner is 0 and outerRight is 100 - 1 - 1 - 1 + 3
        // = 100, so the rectangle spans the full width.
        const int outerRight = w - a - 1 - frameWidth_ / 2 + frameWidth_;
        const int outerBottom = h - a - 1 - frameWidth_ / 2 + frameWidth_;
        canvas.Rectangle(Rect(inner, inner, outerRight, outerBottom));
    }
}

// ---------------------------------------------------------------------------------------------
// ControlPanel: construction and the plain operations

ControlPanel::ControlPanel(TComponent* owner, const AnsiString& archivePath) : TPanel(owner), archive(archivePath) {
    SetBevelWidth(1);
    SetBevelInner(bvRaised);
    SetBevelOuter(bvSpace);
    SetColor(kBarColor);
}

// Deletes the children while the panel's own members still exist.
ControlPanel::~ControlPanel() { Clear(); }

// Empties the bar and leaves it ready to be filled again. The labels of the info area go with
// PanelInfo, which owns them, so their pointers are reset here too; methods that test a pointer
// first then do nothing.
void ControlPanel::Clear() {
    // Deleting a control takes it out of the panel's list, so the loop runs from the last index
    // down to keep the remaining indices valid.
    for (int i = ControlCount() - 1; i >= 0; --i) delete Controls(i);
    PTak = PNie = PGotowe = PDobrze = PZle = PMinalCzas = PDalej = PNext = nullptr;
    loudspeaker = nullptr;
    clock = nullptr;
    caption = nullptr;
    PanelInfo = nullptr;
    LabelNazwa = LabelModuleName = LabelCzasMiniony = LabelTimeExpired = nullptr;
    LabelCzasPozostaly = LabelTimeLeft = LabelPoziomTrudn = LabelLevel = nullptr;
    LabelPoprawne = LabelCorrect = LabelBledne = LabelFailed = LabelLevelNumber = nullptr;
}

// Only records the mode, with -1 counting as 1, and returns what was stored. Labels change their
// visibility in ApplyInfoMode, which takes its own argument and does not read infoMode.
int ControlPanel::SetInfoMode(int mode) {
    if (mode == -1) mode = 1;
    infoMode = mode;
    infoShown = mode != 0;
    return infoMode;
}

// Rows are numbered as in AddInfoRow. A row outside 1..7, or one whose label does not exist yet,
// is ignored.
void ControlPanel::SetInfoValue(int row, const AnsiString& text) {
    TLabel* label = nullptr;
    switch (row) {
    case 1: label = LabelModuleName; break;
    case 2: label = LabelTimeExpired; break;
    case 3: label = LabelTimeLeft; break;
    case 4: label = LabelLevel; break;
    case 5: label = LabelCorrect; break;
    case 6: label = LabelFailed; break;
    case 7: label = LabelLevelNumber; break;
    default: break;
    }
    if (label) label->SetCaption(text);
}

// Returns the button that received the handler, or null for an unknown kind or a button that does
// not exist. The loudspeaker also gives null, even when its handler was set, so null alone does
// not mean that nothing happened.
ControlButton* ControlPanel::SetButtonClick(int kind, TNotifyEvent handler) {
    ControlButton* button = nullptr;
    switch (kind) {
    case kindDobrze: button = PDobrze; break;
    case kindZle: button = PZle; break;
    case kindMinalCzas: button = PMinalCzas; break;
    case kindLoudspeaker:
        if (loudspeaker) loudspeaker->OnClick = std::move(handler);
        return nullptr;
    case kindDalej: button = PDalej; break;
    case kindTak: button = PTak; break;
    case kindNie: button = PNie; break;
    case kindGotowe: button = PGotowe; break;
    case kindNext: button = PNext; break;
    default: return nullptr;
    }
    if (button) button->OnClick = std::move(handler);
    return button;
}

// Sets the visibility of the buttons with this name and notes the choice in Tag, so that
// HideCaption(false) does not bring back a button that was hidden here.
void ControlPanel::ShowButton(bool visible, const AnsiString& name) {
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<ControlButton*>(Controls(i)); b && b->Name() == name) {
            b->SetVisible(visible);
            b->SetTag(visible ? 0 : 1);
        }
}

void ControlPanel::ShowClock() {
    if (!clock) return;
    clock->Show();
    clock->SetTag(0);
}

// Like ShowButton, marks the clock with Tag 1 so that it stays hidden when a caption is taken
// away.
void ControlPanel::HideClock() {
    if (!clock) return;
    clock->Hide();
    clock->SetTag(1);
}

void ControlPanel::SetClock(float fraction) {
    if (clock) clock->SetFraction(fraction);
}

void ControlPanel::SetButtonColor(TColor color) {
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<ControlButton*>(Controls(i))) b->SetColor(color);
    Invalidate();
}

// The colour of the eight known buttons is fixed by name; the argument reaches only buttons with
// another name.
void ControlPanel::SetCaptionColors(TColor other) {
    for (int i = 0; i < ControlCount(); ++i) {
        auto* b = dynamic_cast<ControlButton*>(Controls(i));
        if (!b) continue;
        const AnsiString name = b->Name();
        TColor color = other;
        if (name == "PTak" || name == "PDobrze")
            color = kGreen;
        else if (name == "PNie" || name == "PZle")
            color = kRed;
        else if (name == "PGotowe" || name == "PMinalCzas" || name == "PDalej" || name == "PNext")
            color = kBlue;
        b->Font().SetColor(color);
        // Paint draws through the canvas, so the canvas font needs the colour as well as the
        // button's own font.
        b->Canvas()->Font.SetColor(color);
        b->Invalidate();
    }
    Invalidate();
}

void ControlPanel::SetButtonFrameWidth(int width) {
    for (int i = 0; i < ControlCount(); ++i)
        if (auto* b = dynamic_cast<ControlButton*>(Controls(i))) b->SetFrameWidth(width);
    Invalidate();
}

// Reaches the panel and its direct children; labels inside the info area are not visited.
void ControlPanel::SetCursors(TCursor cursor) {
    SetCursor(cursor);
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->SetCursor(cursor);
}

// ---------------------------------------------------------------------------------------------
// Captions

void ControlPanel::FitButtonCaptions(ControlButton* b1, ControlButton* b2, ControlButton* b3, ControlButton* b4,
                                     int widthBound, int heightBound) {
    // Finds a common caption size by growing all the fonts from 1 until a caption reaches a bound.
    // Null buttons are skipped. The growth is applied to the canvas font alone, which is the one
    // Paint measures and draws with.
    ControlButton* const buttons[] = {b1, b2, b3, b4};
    for (ControlButton* b : buttons) {
        if (!b) continue;
        b->Canvas()->Font.SetSize(1);
        b->Font().SetSize(1);
        if (boldButtons) {
            SetBold(b->Canvas()->Font);
            SetBold(b->Font());
        }
    }
    // Passes until one ends with the stop mark: the fonts grow in step, and the buttons after
    // the first to reach a bound may still grow once in that last pass.
    bool stop = false;
    while (!stop) {
        stop = true;
        // The first button present clears the stop mark, and any later one may set it again for
        // good. With no buttons at all the mark stays set and the loop ends. If the second of
        // three reaches the bound at size 9, it stays at 9 while the first and third end at 10.
        bool any = false;
        for (ControlButton* b : buttons) {
            if (!b) continue;
            if (!any) stop = false;
            any = true;
            TFont& font = b->Canvas()->Font;
            // The added dot makes the measured text a little wider than the caption that is drawn.
            const TPoint extent = b->Canvas()->TextExtent(b->Caption() + ".");
            if (extent.X < widthBound && extent.Y < heightBound && font.Size() < kMaxFittedSize)
                font.SetSize(font.Size() + 1);
            else
                stop = true;
        }
    }
    for (ControlButton* b : buttons)
        if (b) b->Invalidate();
}

// Covers the bar with one centred message. The old caption is deleted first, then every child is
// hidden without touching its Tag, which is what HideCaption later relies on.
void ControlPanel::ShowCaption(int kind) {
    if (caption) {
        caption->Hide();
        delete caption;
        caption = nullptr;
    }
    for (int i = 0; i < ControlCount(); ++i) Controls(i)->Hide();

    caption = new TLabel(this);
    caption->SetParent(this);
    caption->Font().SetName("Arial");
    caption->Hide();
    caption->Font().SetSize(1);
    if (boldCaption) SetBold(caption->Font());
    caption->SetAutoSize(true);
    // The font is always fitted to this text, whatever the kind, so different messages appear at
    // the same size. The final text is not fitted again.
    caption->SetCaption("PROSZĘ POPRAWIĆ"_a);

    const int W = Width(), H = Height();
    const double m = margin;
    // The margin is taken seven times from each dimension: with margin 0.0625, a height of 80
    // leaves 80 - 35 = 45 pixels.
    const int h = Trunc(H - 7 * m * H);
    const int w = Trunc(W - 7 * m * W);
    TFont& font = caption->Font();
    while (caption->Width() < w && caption->Height() < h && font.Size() < kMaxFittedSize) font.SetSize(font.Size() + 1);
    // The loop stops at the first size that reaches a bound, so one step back gives the last size
    // that was inside both.
    font.SetSize(font.Size() - 1);
    caption->Show();

    switch (kind) {
    case captionDobrze:
        caption->SetCaption("DOBRZE");
        font.SetColor(kGreen);
        break;
    case captionZle:
        caption->SetCaption("ŹLE"_a);
        font.SetColor(kRed);
        break;
    case captionMinalCzas:
        caption->SetCaption("MINĄŁ CZAS"_a);
        font.SetColor(clBlack);
        break;
    case captionPoprawic:
        caption->SetCaption("PROSZĘ POPRAWIĆ"_a);
        font.SetColor(clBlack);
        break;
    case captionPrawidlowe:
        caption->SetCaption("PRAWIDŁOWE WYKONANIE"_a);
        font.SetColor(clBlack);
        break;
    // Leaves the bar empty: the children are already hidden and the caption is hidden again. An
    // unlisted kind, by contrast, keeps the text used for fitting on show.
    case captionNone:
        caption->SetCaption(" ");
        caption->Hide();
        break;
    default: break;
    }
    // Centring comes last because the label's size follows the text chosen above.
    caption->SetBounds((W - caption->Width()) / 2, (H - caption->Height()) / 2, caption->Width(), caption->Height());
}

// Removes the caption and shows the children again. With restoreAll every child appears and its
// Tag returns to 0, so earlier ShowButton and HideClock choices are forgotten; without it, only
// children with Tag 0 come back.
void ControlPanel::HideCaption(bool restoreAll) {
    if (caption) {
        caption->Hide();
        delete caption;
        caption = nullptr;
    }
    for (int i = 0; i < ControlCount(); ++i) {
        TControl* c = Controls(i);
        if (restoreAll) {
            c->Show();
            c->SetTag(0);
        } else if (c->Tag() == 0) {
            c->Show();
        }
    }
}

// ---------------------------------------------------------------------------------------------
// The info area

void ControlPanel::CreateInfoArea() {
    // Has to run before AddInfoRow, which places its labels by this panel's width and height.
    const int W = Width(), H = Height();
    PanelInfo = new TPanel(this);
    PanelInfo->SetParent(this);
    PanelInfo->SetName("PanelInfo");
    PanelInfo->SetCaption("");
    PanelInfo->Font().SetName("Arial");
    PanelInfo->SetColor(kInfoColor);
    PanelInfo->SetBounds(8, 8, W / 8, H - 16);
    PanelInfo->SetBevelInner(bvLowered);
    PanelInfo->SetBevelOuter(bvNone);
    PanelInfo->SetBevelWidth(1);
    PanelInfo->Show();
    PanelInfo->BringToFront();
    // Narrow bars give the info area a larger share: 800 wide gives 160, 1024 gives 170 and 1280
    // gives 182. Above that the W / 8 set earlier stays, so 1920 gives 240.
    if (W <= 800)
        PanelInfo->SetWidth(W / 5);
    else if (W <= 1024)
        PanelInfo->SetWidth(W / 6);
    else if (W <= 1280)
        PanelInfo->SetWidth(W / 7);
}

// Adds one row: 1 to 6 are a caption with a value beside it, 7 is the large level number. Does
// nothing without an info area or for another row number.
void ControlPanel::AddInfoRow(int row, const AnsiString& text) {
    if (!PanelInfo || row < 1 || row > 7) return;
    // Without a parent the height counts as 0, which selects the smallest layout.
    const int P = Parent() ? Parent()->Height() : 0;
    const int C = ClientHeight();
    const int h = PanelInfo->Height();

    int size = 8;
    bool bold = false;
    int top = 0;
    if (P <= 600) {
        size = 7;
        top = C / 64 + (h / 7 + 1) * (row - 1);
    } else if (P <= 768) {
        top = C / 32 + (h / 7 + 1) * (row - 1);
    } else {
        bold = true;
        // Multiplying before dividing keeps the remainder: with h = 144, row 3 lies 288 / 7 = 41
        // pixels below the first, where 2 * (144 / 7) would give 40.
        top = C / 16 + ((row - 1) * h) / 7;
    }

    {
        // A throwaway label measures the real font height. The size shrinks until the text is no
        // taller than a sixth of the info area, or reaches 0; width plays no part.
        auto* probe = new TLabel(PanelInfo);
        probe->SetParent(PanelInfo);
        probe->SetName("LabelTestCzcionki");
        probe->SetAutoSize(true);
        probe->Font().SetName("Arial");
        probe->Font().SetSize(size);
        probe->SetCaption("Tremorak - panel kontrolny");
        while (h / 6 < probe->Height() && size > 0) probe->Font().SetSize(--size);
        delete probe;
    }

    // Captures size, bold and top by reference, so it uses the size that is left after the
    // shrinking above.
    auto makeLabel = [&](const AnsiString& caption, int left) {
        auto* label = new TLabel(PanelInfo);
        label->SetParent(PanelInfo);
        label->Font().SetName("Arial");
        label->Font().SetSize(size);
        if (bold) SetBold(label->Font());
        label->SetAutoSize(true);
        label->SetCaption(caption);
        label->SetBounds(left, top, label->Width(), label->Height());
        return label;
    };

    // Row 7 ignores the text argument and takes four times the row size, always bold. It sits at
    // mid-height, in the same space as the other rows, and ApplyInfoMode shows one or the other.
    if (row == 7) {
        auto* label = new TLabel(PanelInfo);
        label->SetParent(PanelInfo);
        label->SetName("LabelLevelNumber");
        label->SetAutoSize(true);
        label->SetCaption("");
        label->Font().SetName("Arial");
        label->Font().SetSize(4 * size);
        SetBold(label->Font());
        // Automatic sizing is on while the font is set, so the height fits the digits, and is then
        // turned off so that the fixed width below holds and the text can be centred in it.
        label->SetAutoSize(false);
        label->SetWidth(PanelInfo->Width() - 8);
        label->SetAlignment(taCenter);
        label->SetLeft(4);
        label->SetTop(PanelInfo->Height() / 2 - label->Height() / 2);
        label->Font().SetColor(kBlue);
        LabelLevelNumber = label;
        return;
    }

    struct RowPlan {
        const char* captionName;
        const char* valueName;
        // Pointers to members let one piece of code store each new label in the right field of the
        // panel.
        TLabel* ControlPanel::*captionSlot;
        TLabel* ControlPanel::*valueSlot;
        int valueLeft;
        TColor valueColor;
    };
    static const RowPlan plans[6] = {
        {"LabelNazwa", "LabelModuleName", &ControlPanel::LabelNazwa, &ControlPanel::LabelModuleName, 60, kBlue},
        {"LabelCzasMiniony", "LabelTimeExpired", &ControlPanel::LabelCzasMiniony, &ControlPanel::LabelTimeExpired, 100, kBlue},
        {"LabelCzasPozostaly", "LabelTimeLeft", &ControlPanel::LabelCzasPozostaly, &ControlPanel::LabelTimeLeft, 100, kBlue},
        {"LabelPoziomTrudn", "LabelLevel", &ControlPanel::LabelPoziomTrudn, &ControlPanel::LabelLevel, 136, kBlue},
        {"LabelPoprawne", "LabelCorrect", &ControlPanel::LabelPoprawne, &ControlPanel::LabelCorrect, 136, kGreen},
        {"LabelBledne", "LabelFailed", &ControlPanel::LabelBledne, &ControlPanel::LabelFailed, 136, kRed},
    };
    const RowPlan& plan = plans[row - 1];

    TLabel* captionLabel = makeLabel(text, 8);
    captionLabel->SetName(plan.captionName);
    this->*plan.captionSlot = captionLabel;

    TLabel* value = makeLabel("", plan.valueLeft);
    value->SetName(plan.valueName);
    value->SetAutoSize(false);
    // The value reaches to 2 pixels before the right edge: in an area 170 wide, a left of 136
    // leaves 32 pixels.
    value->SetWidth(PanelInfo->Width() - plan.valueLeft - 2);
    value->Font().SetColor(plan.valueColor);
    this->*plan.valueSlot = value;
}

// Mode 0 hides all the labels, 1 shows only the level number and 2 only the six caption and value
// pairs. Nothing changes for another mode, -1 included, or until all seven rows have been added.
void ControlPanel::ApplyInfoMode(int mode) {
    TLabel* const rows[] = {LabelNazwa, LabelModuleName, LabelCzasMiniony, LabelTimeExpired,
                            LabelCzasPozostaly, LabelTimeLeft, LabelPoziomTrudn, LabelLevel,
                            LabelPoprawne, LabelCorrect, LabelBledne, LabelFailed};
    if (!LabelLevelNumber) return;
    for (TLabel* l : rows)
        if (!l) return;
    if (mode < 0 || mode > 2) return;
    for (TLabel* l : rows) l->SetVisible(mode == 2);
    LabelLevelNumber->SetVisible(mode == 1);
}

// ---------------------------------------------------------------------------------------------
// The tempo dialog

int AskTempo(TComponent* owner, int currentTempo) {
    // Returns 1 to 3 for the chosen tempo, or 0 when no choice is marked. The form owns every
    // control made here, so deleting it frees them all.
    auto* form = new TForm(owner);
    form->SetBorderStyle(bsDialog);
    form->SetBounds(0, 0, 200, 185);
    form->SetPosition(poScreenCenter);
    form->SetCaption("Przyspieszenie");

    auto* label = new TLabel(form);
    label->SetParent(form);
    label->SetAutoSize(false);
    label->SetBounds(8, 8, 177, 20);
    label->SetCaption("Określ tempo zadania:"_a);

    auto* group = new TGroupBox(form);
    group->SetParent(form);
    group->SetBounds(8, 28, form->Width() - 3 * 8, 85);
    group->SetCaption("Tempo");

    const char* texts[3] = {"wolne (domyślne)", "normalne", "szybkie"};
    TRadioButton* radios[3] = {};
    for (int i = 0; i < 3; ++i) {
        auto* radio = new TRadioButton(form);
        // The group box as common parent makes the three choices exclude one another.
        radio->SetParent(group);
        radio->SetBounds(28, 18 + 20 * i, group->Width() - 36, 17);
        radio->SetCaption(AnsiString::FromUtf8(texts[i]));
        radio->SetTabStop(true);
        radios[i] = radio;
    }

    auto* ok = new TButton(form);
    ok->SetParent(form);
    ok->SetBounds(100, 120, 82, 30);
    ok->SetCaption("OK");
    ok->SetDefault(true);
    ok->SetModalResult(mrOk);

    // A current tempo outside 1..3 leaves every choice unmarked, which is how the result can be 0.
    if (currentTempo >= 1 && currentTempo <= 3) radios[currentTempo - 1]->SetChecked(true, AllowCallback::No);

    // Escape closes the dialog like its title bar's close box; the choice counts either way.
    form->SetKeyPreview(true);
    form->OnKeyDown = [form](TObject*, int& key, TShiftState) {
        if (key == VK_ESCAPE) {
            key = 0;
            form->SetModalResult(mrCancel);
        }
    };

    int result = 0;
    try {
        form->ShowModal();
    } catch (...) {
        // The form is freed here as well, so an exception from the modal loop does not leave it
        // behind.
        delete form;
        throw;
    }
    // The choices must be read before the form is deleted, since they go with it.
    for (int i = 0; i < 3; ++i)
        if (radios[i]->Checked()) result = i + 1;
    delete form;
    return result;
}
