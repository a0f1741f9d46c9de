/*
 * Runs one training: it shows tasks of up to four answers, lets the user pick the one that does
 * not fit, judges it and hands the results back at the close. A one-second timer drives a state
 * machine held in engine.task.phase, while answers are accepted only in phase 0. Event handlers
 * run through Guarded, so an error is reported and closes the window. Construction builds the
 * controls and loads the material; FormShow makes the bar and the item labels for one showing, and
 * FormClose takes them away again.
 */
#include "ZarvelinCzytMainForm.h"

#include <algorithm>
#include <exception>

#include "Application.h"
#include "CClockMSz.h"
#include "HeadlessBackend.h"
#include "InfoPanel.h"
#include "Label.h"
#include "MessageBox.h"
#include "Mytime.h"
#include "Panel.h"
#include "Random.h"
#include "Shape.h"
#include "Sound.h"
#include "SystemServices.h"
#include "Timer.h"
#include "UntControlPanel.h"
#include "UpDown.h"
#include "VirtualKeys.h"
#include "ZarvelinCzytPanelForm.h"

namespace {

constexpr TColor kWindowColour = 10801789;   // red 125, green 210, blue 164
constexpr TColor kShapeBrush = 15859198;     // red 254, green 253, blue 241
constexpr TColor kShapePen = 0x008000;       // green
constexpr TColor kCursorPen = 256508;        // red 252, green 233, blue 3
constexpr TColor kYellow = 65535;
constexpr TColor kGreen = 32768;
constexpr TColor kWrongFrame = 255;
constexpr TColor kRightFrame = 3126105;      // red 89, green 179, blue 47
constexpr int kFrameWidth = 8;
constexpr int kMaxItemFont = 48;
// A TDateTime counts days, so one second is a day divided by 86400.
constexpr TDateTime kSecond = 1.0 / 86400.0;

// Bar button kinds for SetButtonClick.
constexpr int kButtonTak = 5, kButtonNie = 6, kButtonGotowe = 7;
// Bar captions.
constexpr int kCaptionRight = 0, kCaptionWrong = 1, kCaptionTimeOut = 2, kCaptionCorrect = 3,
              kCaptionShowAnswer = 4, kCaptionBlank = 5;

const char* const kButtons[] = {"PTak", "PNie", "PGotowe"};

AnsiString U(const char* utf8) { return AnsiString::FromUtf8(utf8); }

// "Moduł: <folder>/qel_ZarvelinCzyt.dll" and the line that names what failed.
AnsiString ModuleMessage(const char* what) {
    return U("Moduł: ") + Sys().ExeFolder() + AnsiString(std::string(1, kPathDelim)) + "qel_ZarvelinCzyt.dll\n" + U(what);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction

TZarvelinCzytMainForm::TZarvelinCzytMainForm(TComponent* owner) : TForm(owner) {
    // The settings form is made first; the newest one is ours.
    TZarvelinCzytPanelForm* settingsForm = nullptr;
    // Without a Screen, or without such a form on it, Initialise gets null and the engine is given
    // no settings link.
    if (Screen) {
        for (int i = Screen->FormCount() - 1; i >= 0 && !settingsForm; --i)
            settingsForm = dynamic_cast<TZarvelinCzytPanelForm*>(Screen->Forms(i));
    }
    Initialise(settingsForm);
}

TZarvelinCzytMainForm::TZarvelinCzytMainForm(TComponent* owner, TZarvelinCzytPanelForm* settingsForm) : TForm(owner) {
    Initialise(settingsForm);
}

TZarvelinCzytMainForm::~TZarvelinCzytMainForm() {
    RestoreScreenCursor();
    // The bar belongs to the window's owner; a window destroyed while shown takes it along.
    delete bar;
    bar = nullptr;
}

void TZarvelinCzytMainForm::Initialise(TZarvelinCzytPanelForm* settingsForm) {
    // Built first, because the steps below already use its controls, TimerSec among them.
    Build();
    shownAt = 0;
    if (settingsForm) {
        settingsForm->FillSettingsLink(settingsLink_);
        engine.SetSettingsLink(&settingsLink_);
    }
    engine.SetWindowLink(this);
    tempo = 1;
    // Seeded once per window, from the calendar time in seconds.
    GlobalRandom().Seed(static_cast<std::uint32_t>(static_cast<long long>((Now() - 25569.0) * 86400.0)));
    loadFailed = false;
    // A failed load is only noted here; FormShow sees the flag and closes. The summary stays null
    // in that case, which is why its users test it.
    if (engine.LoadMaterial() && engine.archive.status == 0) {
        TimerSec->SetEnabled(false);
        summary = new InfoPanel(this);
        summary->SetParent(this);
        summary->Hide();
    } else {
        loadFailed = true;
    }
}

void TZarvelinCzytMainForm::Build() {
    SetName("ZarvelinCzytMainForm");
    SetBorderStyle(bsNone);
    SetColor(kWindowColour);
    Font().SetName("Arial");
    Font().SetHeight(-11);
    Font().SetColor(clBlack);
    SetPosition(poScreenCenter);
    SetClientWidth(528);
    SetClientHeight(388);

    // Both message lines are made alike. With automatic sizing off they keep the bounds given in
    // FormShow, however long the caption is.
    auto line = [this](const char* name) {
        auto* l = new TLabel(this);
        l->SetName(name);
        l->SetParent(this);
        l->SetAutoSize(false);
        l->SetTransparent(true);
        l->SetAlignment(taCenter);
        l->SetLayout(tlCenter);
        l->Font().SetName("Arial");
        l->SetCaption(AnsiString());
        return l;
    };
    LInfo = line("LInfo");
    LSecInfo = line("LSecInfo");

    // Covers the two message lines while a task is on show. Hiding this panel is what brings the
    // pause, notice and end messages into view.
    CenterPanel = new TPanel(this);
    CenterPanel->SetName("CenterPanel");
    CenterPanel->SetParent(this);
    CenterPanel->SetBevelOuter(bvNone);
    CenterPanel->SetColor(kWindowColour);
    CenterPanel->SetBounds(0, 0, 528, 340);

    // Graphic controls lie beneath the panels; among them, later ones lie on top. The frames
    // go first so that the click shapes, made last, take a click where a panel is hidden.
    SKursor = new TShape(this);
    SKursor->SetName("SKursor");
    SKursor->SetParent(CenterPanel);
    SKursor->Pen().Color = kCursorPen;
    SKursor->Pen().Width = kFrameWidth;
    SKursor->Hide();

    TShape** frames[] = {&SRamkaOdpowiedzi1, &SRamkaOdpowiedzi2, &SRamkaOdpowiedzi3, &SRamkaOdpowiedzi4};
    for (int i = 0; i < kPerGroup; ++i) {
        auto* f = new TShape(this);
        f->SetName(AnsiString("SRamkaOdpowiedzi") + AnsiString::IntToStr(i + 1));
        f->SetParent(CenterPanel);
        f->Pen().Width = kFrameWidth;
        f->Brush().Color = kWindowColour;
        f->Hide();
        *frames[i] = f;
        answerFrames[kAnswerGroup][i] = f;
    }

    for (int g = 0; g < kGroups; ++g) {
        for (int i = 0; i < kPerGroup; ++i) {
            const AnsiString suffix = AnsiString::IntToStr(g) + AnsiString::IntToStr(i + 1);
            auto* p = new TPanel(this);
            p->SetName(AnsiString("Panel") + suffix);
            p->SetParent(CenterPanel);
            p->SetBevelOuter(bvNone);
            p->SetCaption(AnsiString());
            // Starting places only: item 2 of group 1 stands at x 272, y 80. FormResize replaces
            // them when IsMainCategory holds.
            p->SetBounds(16 + 128 * i, 16 + 64 * g, 120, 48);
            p->OnClick = [this](TObject* s) { Guarded([&] { PanelClick(s); }); };
            auto* s = new TShape(this);
            s->SetName(AnsiString("Shape") + suffix);
            s->SetParent(p);
            s->SetAlign(alClient);
            s->Brush().Color = kShapeBrush;
            s->Pen().Color = kShapePen;
            s->Pen().Width = 2;
            // The design's text label of each item panel; emptied, it never shows.
            auto* text = new TLabel(this);
            text->SetName(AnsiString("Label") + suffix);
            text->SetParent(p);
            text->SetCaption(AnsiString());
            text->SetTransparent(true);
            itemPanels[g][i] = p;
            itemShapes[g][i] = s;
            if (g != kAnswerGroup) p->Hide();
        }
    }
    // Second names for controls already in the arrays, not further controls; both must go on
    // pointing at the same ones.
    Panel21 = itemPanels[2][0];
    Panel22 = itemPanels[2][1];
    Panel23 = itemPanels[2][2];
    Panel24 = itemPanels[2][3];
    Shape21 = itemShapes[2][0];
    Shape22 = itemShapes[2][1];
    Shape23 = itemShapes[2][2];
    Shape24 = itemShapes[2][3];

    TShape** clicks[] = {&Shape101, &Shape102, &Shape103, &Shape104};
    for (int i = 0; i < kPerGroup; ++i) {
        auto* s = new TShape(this);
        s->SetName(AnsiString("Shape10") + AnsiString::IntToStr(i + 1));
        s->SetParent(CenterPanel);
        s->Brush().Color = kWindowColour;
        s->Pen().Color = kWindowColour;
        // The index is captured by value, since the loop variable is gone when the handler runs.
        // The inner capture by reference is used up within the call.
        s->OnMouseDown = [this, i](TObject*, TMouseButton b, TShiftState, int, int) { Guarded([&] { ShapeMouseDown(i, b); }); };
        *clicks[i] = s;
    }

    TimerSec = new TTimer(this);
    TimerSec->SetName("TimerSec");
    TimerSec->SetEnabled(false);
    // One tick a second is the unit of the countdowns in TimerSecTimer.
    TimerSec->SetInterval(1000);
    TimerSec->OnTimer = [this](TObject* s) { Guarded([&] { TimerSecTimer(s); }); };
    // This timer has two jobs: at 200 ms it locks the keys for a moment after a key press, and in
    // phase 7 it runs the clock down at 15 ms.
    TimerOpoznienie = new TTimer(this);
    TimerOpoznienie->SetName("TimerOpoznienie");
    TimerOpoznienie->SetEnabled(false);
    TimerOpoznienie->SetInterval(200);
    TimerOpoznienie->OnTimer = [this](TObject* s) { Guarded([&] { TimerOpoznienieTimer(s); }); };

    OnShow = [this](TObject* s) { Guarded([&] { FormShow(s); }); };
    OnClose = [this](TObject* s, TCloseAction& a) { Guarded([&] { FormClose(s, a); }); };
    OnResize = [this](TObject* s) { Guarded([&] { FormResize(s); }); };
    OnKeyDown = [this](TObject* s, int& k, TShiftState sh) { Guarded([&] { FormKeyDown(s, k, sh); }); };
    OnKeyUp = [this](TObject* s, int& k, TShiftState sh) { Guarded([&] { FormKeyUp(s, k, sh); }); };
}

// ---------------------------------------------------------------------------------------------
// Errors

template <class F>
void TZarvelinCzytMainForm::Guarded(F&& body) {
    // The stall clause comes before the others, so a stall goes on to the caller and is not
    // reported as a failure.
    try {
        body();
    } catch (const EHeadlessStall&) {
        throw;  // a test that cannot go on
    } catch (const std::exception& e) {
        Fail(e.what());
    } catch (...) {
        Fail(std::string());
    }
}

void TZarvelinCzytMainForm::Fail(const std::string& message) {
    // The flag is set before the message box opens, so an error raised while the box is up shows
    // no second one. Later failures still close the window, unless FormClose is already at work.
    const bool first = !failed_;
    failed_ = true;
    if (first) ShowMessage(AnsiString(message));
    if (Visible() && !inClose_) CloseWindow();
}

void TZarvelinCzytMainForm::CloseWindow() { Close(); }

void TZarvelinCzytMainForm::RestoreScreenCursor() {
    // The flag makes a second call harmless, as both FormClose and the destructor come here. If
    // the pointer was hidden before the training too, the default one is shown instead.
    if (!cursorHidden_) return;
    cursorHidden_ = false;
    if (Screen) Screen->SetCursor(savedCursor_ == crNone ? crDefault : savedCursor_);
}

int TZarvelinCzytMainForm::RunTraining(std::int32_t hostParam1, std::int32_t hostParam2) {
    const bool wasShown = Visible();
    try {
        failed_ = false;
        InitResults(engine.results.record);
        // Written after InitResults, so the host's values stand whatever that call puts into the
        // record.
        engine.results.record.hostParam1 = hostParam1;
        engine.results.record.hostParam2 = hostParam2;
        ShowModal();
    } catch (const EHeadlessStall&) {
        throw;
    } catch (const std::exception& e) {
        ShowMessage(AnsiString(e.what()));
        failed_ = true;
    } catch (...) {
        ShowMessage(AnsiString());
        failed_ = true;
    }
    // A window that was visible before this call is not closed from here.
    if (failed_ && !wasShown) {
        // Whatever stopped the showing, the training still ends properly: closed, logged,
        // reported.
        try {
            if (Visible()) Close();
            // Close normally reaches FormClose through OnClose, and that clears trainingOpen_. If
            // it is still set, for instance because the window never became visible, FormClose is
            // called directly so that the engine still closes the training.
            if (trainingOpen_) {
                TCloseAction action = caHide;
                FormClose(this, action);
            }
        } catch (const EHeadlessStall&) {
            throw;
        } catch (...) {
        }
    }
    // Breaking off with Escape is not a failure and gives 0 as well.
    return failed_ ? -1 : 0;
}

// ---------------------------------------------------------------------------------------------
// Layout and task display

bool TZarvelinCzytMainForm::IsMainCategory() const {
    const CProperties& s = engine.settings;
    // With materialCw set the category decides, otherwise the level. Levels count from 0, so with
    // a mainLevelCount of 5 the levels 0 to 4 are main ones.
    if (s.materialCw) return s.category != 1;
    return s.level < engine.mainLevelCount;
}

void TZarvelinCzytMainForm::FormResize(TObject*) {
    if (!Visible() || loadFailed) return;
    const int W = ClientWidth();
    const int H = ClientHeight();
    const int barHeight = H / 8;
    if (bar) bar->SetBounds(0, H - barHeight, W, barHeight);
    CenterPanel->SetBounds(0, 0, W, H - barHeight);
    const int CW = CenterPanel->Width();
    const int CH = CenterPanel->Height();
    // In a window of 1920 by 1080 the bar takes 135, leaving CH 945. Then c is 27, d 108, e 236, f
    // 135 and g 54 + 960 = 1014, so w is 1920 - 1014 - 108 = 798. The columns start at 108 and
    // 1014, and the right one ends at 1812, which leaves the same 108 as on the left.
    const int c = H / 40, d = H / 10, e = CH / 4, f = CH / 7, half = CW / 2;
    const int g = 2 * c + half;
    const int w = CW - g - 4 * c;
    if (IsMainCategory()) {
        const int lefts[] = {4 * c, g, 4 * c, g};
        const int tops[] = {e, e, e + 2 * f, e + 2 * f};
        for (int i = 0; i < kPerGroup; ++i) {
            itemPanels[kAnswerGroup][i]->SetBounds(lefts[i], tops[i], w, d);
            // The hidden groups share the answer panels' rectangles, so anything measured in
            // them measures as in the answer panels.
            for (int grp = 0; grp < kAnswerGroup; ++grp) itemPanels[grp][i]->SetBounds(lefts[i], tops[i], w, d);
        }
    }
    for (int i = 0; i < kPerGroup; ++i) {
        const TRect r = itemPanels[kAnswerGroup][i]->BoundsRect();
        TShape* frame = answerFrames[kAnswerGroup][i];
        // The pen draws inside a shape's bounds, so a frame larger by the pen width on each side
        // surrounds the panel without losing any of its line beneath it.
        frame->SetBounds(r.Left - kFrameWidth, r.Top - kFrameWidth, r.Width() + 2 * kFrameWidth, r.Height() + 2 * kFrameWidth);
        frame->Hide();
        TShape* click = (i == 0 ? Shape101 : i == 1 ? Shape102 : i == 2 ? Shape103 : Shape104);
        click->SetBounds(r.Left, r.Top, r.Width(), r.Height());
        // Fill and outline take the background colour, so the click shapes cannot be seen.
        click->Brush().Color = CenterPanel->Color();
        click->Pen().Color = CenterPanel->Color();
    }
}

void TZarvelinCzytMainForm::CreateItemLabels() {
    // Labels left from an earlier showing go first; otherwise their slots would be overwritten and
    // the old ones would stay in the panels.
    FreeItemLabels();
    for (int g = 0; g < kGroups; ++g) {
        for (int i = 0; i < kPerGroup; ++i) {
            TPanel* p = itemPanels[g][i];
            auto* l = new TLabel(this);
            l->SetName(AnsiString("LItem") + AnsiString::IntToStr(g) + AnsiString::IntToStr(i + 1));
            l->SetParent(p);
            l->Font().Assign(p->Font());
            l->SetVisible(true);
            l->SetEnabled(true);
            l->SetTransparent(true);
            l->SetAlign(alClient);
            l->SetAlignment(taCenter);
            l->SetLayout(tlCenter);
            // The label fills its panel and so takes the mouse first, which is why it needs a
            // handler beside the panel's own.
            l->OnMouseDown = [this](TObject* s, TMouseButton b, TShiftState sh, int x, int y) {
                Guarded([&] { LabelMouseDown(s, b, sh, x, y); });
            };
            itemLabels[g][i] = l;
        }
    }
}

void TZarvelinCzytMainForm::FreeItemLabels() {
    // The closing may come from inside a label's own handler: the labels leave at once but
    // are destroyed by the loop.
    for (auto& group : itemLabels) {
        for (TLabel*& l : group) {
            if (!l) continue;
            l->Hide();
            l->SetParent(nullptr);
            l->DeleteLater();
            // A null slot is how ShowTask and AnswerShown know that there is no label to use.
            l = nullptr;
        }
    }
}

// The texts go into the labels twice: first in the task's order, to find a font size that suits
// them all, then shuffled, so that an answer's place tells nothing. After that only the captions
// know which item stands where, and judging reads them back through AnswerShown.
void TZarvelinCzytMainForm::ShowTask(const CCwiczenie& task) {
    const int n = std::clamp(task.itemCount, 0, kPerGroup);
    for (int g = 0; g < kAnswerGroup; ++g) {
        for (int i = 0; i < kPerGroup; ++i) {
            itemPanels[g][i]->Hide();
            if (itemLabels[g][i]) itemLabels[g][i]->Hide();
        }
    }
    // CreateItemLabels fills the whole array, so the first label stands for all of them, and the
    // loops below use the rest without a test.
    if (!itemLabels[kAnswerGroup][0]) return;

    // The common size: the first at which each text is at least as wide as its panel less
    // 80 pixels, at most 48; the smallest of these serves all answers. (The hidden groups'
    // labels would measure the same texts in panels of the same size: nothing to add.)
    int common = kMaxItemFont;
    for (int j = 0; j < n; ++j) {
        TLabel* l = itemLabels[kAnswerGroup][j];
        TPanel* p = itemPanels[kAnswerGroup][j];
        l->SetCaption(task.items[j]);
        l->Hide();
        // Freed from the panel and sized by its text, the label's width becomes the width of the
        // text, which the loop below measures.
        l->SetAlign(alNone);
        l->SetAutoSize(true);
        // Starts from 1 for each text because the loop only grows the font. In a panel 798 wide it
        // stops once the text is 718 wide or the size is 48.
        l->Font().SetSize(1);
        while (l->Width() < p->Width() - 80 && l->Font().Size() < kMaxItemFont) l->Font().SetSize(l->Font().Size() + 1);
        common = std::min(common, l->Font().Size());
        l->SetAlign(alClient);
        l->Show();
    }
    itemFontSize_ = common;
    for (auto& group : itemLabels)
        for (TLabel* l : group) l->Font().SetSize(common);

    for (int j = 0; j < kPerGroup; ++j) {
        // Panels past the task's items are hidden: a three-item task must not keep showing
        // the previous task's fourth answer.
        itemPanels[kAnswerGroup][j]->SetVisible(j < n);
        itemLabels[kAnswerGroup][j]->SetVisible(j < n);
        if (j >= n) itemLabels[kAnswerGroup][j]->SetCaption(AnsiString());
    }

    // Each of the n items once, in a uniformly random order.
    bool taken[kPerGroup] = {};
    // A draw that hits an item already placed is repeated. With three items and the draws 2, 2, 0,
    // 1, the labels show items 2, 0 and 1.
    for (int i = 0; i < n; ++i) {
        int r;
        do {
            r = GlobalRandom().Next() % n;
        } while (taken[r]);
        taken[r] = true;
        itemLabels[kAnswerGroup][i]->SetCaption(task.items[r].Trim());
    }
}

// Moves the drawn frame and the engine's note of the chosen answer together, even when the frame
// is hidden. A caller that only wants to hide the frame must therefore pass the present group and
// index, as ConfirmAnswer does, or the choice is lost.
void TZarvelinCzytMainForm::MoveCursor(int group, int index, bool visible, TColor colour) {
    group = std::clamp(group, 0, kGroups - 1);
    index = std::clamp(index, 0, kPerGroup - 1);
    // The panels and the cursor share CenterPanel as their parent, so the rectangle can be used
    // without conversion.
    const TRect r = itemPanels[group][index]->BoundsRect();
    SKursor->SetBounds(r.Left - kFrameWidth, r.Top - kFrameWidth, r.Width() + 2 * kFrameWidth, r.Height() + 2 * kFrameWidth);
    SKursor->SetVisible(visible);
    SKursor->Brush().Color = colour;
    engine.task.cursorGroup = group;
    engine.task.cursorIndex = index;
}

void TZarvelinCzytMainForm::SelectAnswer(int group, int index) {
    itemPanels[std::clamp(group, 0, kGroups - 1)][std::clamp(index, 0, kPerGroup - 1)]->Show();
    MoveCursor(group, index, true, kYellow);
}

void TZarvelinCzytMainForm::ResetTaskView() {
    // Group 0 as the cursor's group also keeps the arrow keys from acting until ShowNextTask puts
    // the cursor back among the answers.
    MoveCursor(0, 0, false, kGreen);
    if (bar)
        for (const char* b : kButtons) bar->ShowButton(false, b);
}

AnsiString TZarvelinCzytMainForm::AnswerShown(int index) const {
    if (index < 0 || index >= kPerGroup) return AnsiString();
    const TLabel* l = itemLabels[kAnswerGroup][index];
    return l ? l->Caption().Trim() : AnsiString();
}

// ---------------------------------------------------------------------------------------------
// Showing the window and the task flow

void TZarvelinCzytMainForm::FormShow(TObject*) {
    // Set before the load check, because FormClose does nothing unless a training is open, and a
    // failed load has to be closed through it too.
    trainingOpen_ = true;
    if (loadFailed) {
        CloseWindow();
        return;
    }
    bar = new ControlPanel(Owner(), Sys().ExeFolder() + AnsiString(std::string(1, kPathDelim)) + kArchiveFileName);
    bar->SetParent(this);

    try {
        CreateItemLabels();
    } catch (const EHeadlessStall&) {
        throw;
    } catch (...) {
        ShowMessage(ModuleMessage("Błąd funkcji TworzenieTablicDynamicznych()."));
        CloseWindow();
        return;
    }

    shownAt = Now();
    // The settings are read before the bar, clock, tempo and level are set up from them. Since s
    // is a reference, it shows later changes as well.
    engine.SetPropertiesFromForm();
    engine.ResetTraining();
    const CProperties& s = engine.settings;

    // Maximising raises a resize that does the layout. A window that is already maximised gets
    // none, so the layout is called by hand.
    if (WindowState() == wsMaximized)
        FormResize(this);
    else
        SetWindowState(wsMaximized);

    const int W = ClientWidth();
    const int H = ClientHeight();
    bar->SetBounds(0, H - H / 8, W, H / 8);
    CenterPanel->Hide();
    bar->Hide();

    // A linked check box decides whether there is a task clock; without one, the clock is left out
    // only when the task time is unlimited.
    const bool taskClock = settingsLink_.CkCzasReakcji ? SettingsLink::CheckedOf(*settingsLink_.CkCzasReakcji)
                                                       : s.taskMinutes != kUnlimitedMinutes;
    bar->SetInfoMode(s.infoMode);
    bar->BuildBar(10, false, taskClock, taskClock ? 40 : 30, true, true);
    bar->SetCursors(Cursor());
    bar->SetInfoValue(1, "ZarvelinCzyt");
    // The test of cursorHidden_ keeps a second showing from saving crNone as the pointer to bring
    // back.
    if (s.touchScreen && Screen && !cursorHidden_) {
        savedCursor_ = Screen->Cursor();
        Screen->SetCursor(crNone);
        cursorHidden_ = true;
    }
    bar->SetCaptionColors(clRed);
    bar->SetButtonColor(clWhite);
    bar->SetButtonFrameWidth(3);
    bar->SetButtonClick(kButtonTak, [this](TObject* x) { Guarded([&] { PTakClick(x); }); });
    bar->SetButtonClick(kButtonNie, [this](TObject* x) { Guarded([&] { PNieClick(x); }); });
    bar->SetButtonClick(kButtonGotowe, [this](TObject* x) { Guarded([&] { sbKoniecClick(x); }); });
    bar->ShowCaption(kCaptionBlank);
    bar->Show();

    trainingOver = false;
    // The settings controls already count levels from 1, while the stored levels count from 0;
    // hence the + 1 only where no control is linked.
    if (s.materialCw)
        levelShown = settingsLink_.UDPoziomMaterial ? settingsLink_.UDPoziomMaterial->Position() : s.materialLevel + 1;
    else
        levelShown = settingsLink_.UDPoziom ? settingsLink_.UDPoziom->Position() : s.level + 1;
    // The tempo divides countdowns: no choice in the settings (0) counts as the slow one.
    tempo = std::clamp(s.tempo, 1, 3);

    ResetTaskView();

    // At 1920 by 1080 this is the smaller of 60 and 45, so 45.
    const int size = std::min(W / 32, H / 24);
    LInfo->Font().SetSize(size);
    LSecInfo->Font().SetSize(size);
    LInfo->SetCaption(U("Proszę wykluczyć to,"));
    LSecInfo->SetCaption(U("co nie pasuje do pozostałych elementów."));
    // The two lines meet just at the middle: with both heights 1080 the first runs from 315 to 405
    // and the second starts at 405.
    LInfo->SetBounds(0, Height() / 3 - H / 24, W, H / 12);
    LSecInfo->SetBounds(0, Height() / 3 + H / 24, W, H / 12);

    // Phase 11 shows the instruction and ends in the first task. The tempo has to be settled
    // before this point, since it divides the countdown.
    engine.task.countdown = Div(6);
    engine.task.phase = 11;
    TimerSec->SetEnabled(true);
    Play("Proszę wykluczyć to, co nie pasuje do pozostałych elementów.wav", SND_ASYNC);
}

void TZarvelinCzytMainForm::Play(const char* utf8Name, unsigned flags) {
    // One switch silences everything played through here, spoken instructions as well as result
    // sounds.
    if (!engine.settings.soundFeedback) return;
    engine.archive.PlayWave(U(utf8Name), flags, false);
}

void TZarvelinCzytMainForm::StartTask() {
    // Time already excluded is taken off the start, because later sums subtract all of
    // excludedTime again. With 10 s excluded, a start at 12:00:00 is stored as 11:59:50; at
    // 12:00:05 that gives 15 - 10 = 5 s of answering.
    taskStart = Now() - engine.task.excludedTime;
    engine.task.startTime = TimeOf(taskStart);
}

TDateTime TZarvelinCzytMainForm::TrainingLimit() const {
    // More than 60 minutes counts as 60. The result is in days like other date-time values, so 30
    // minutes give 1800 seconds, or 1/48.
    const int minutes = engine.settings.trainingMinutes >= 60 ? 60 : engine.settings.trainingMinutes;
    return minutes * 60 * kSecond;
}

void TZarvelinCzytMainForm::ShowNextTask() {
    if (!TimerSec->Enabled()) TimerSec->SetEnabled(true);
    ResetTaskView();
    // Ends a key lock or clock run-down still in progress, so the new task takes keys at once.
    TimerOpoznienie->SetEnabled(false);
    try {
        engine.NextTask(engine.AbsoluteLevel());
        ShowTask(engine.task);
    } catch (const EHeadlessStall&) {
        throw;
    } catch (...) {
        ShowMessage(ModuleMessage("Błąd ustawienia wartości dla ćwiczenia."));
    }
    // The clock starts after the task has been drawn and laid out, so that work does not use up
    // the user's time.
    StartTask();
    if (bar) {
        if (engine.settings.taskMinutes == kUnlimitedMinutes)
            bar->HideClock();
        else
            bar->ShowClock();
        bar->SetClock(1.0f);
        for (const char* b : kButtons) bar->ShowButton(true, b);
        bar->HideCaption(true);
    }
    Repaint();
    for (int i = 0; i < kPerGroup; ++i) answerFrames[kAnswerGroup][i]->Hide();
    // The cursor starts on the first answer, so confirming without moving it gives that one.
    MoveCursor(kAnswerGroup, 0, true, kYellow);
    engine.task.clickGroup = engine.task.clickIndex = 0;
    userBreak = false;
}

void TZarvelinCzytMainForm::FinishTask() {
    // Recorded first, while engine.task and taskStart still belong to the finished task.
    RecordTask();
    ShowNextTask();
}

void TZarvelinCzytMainForm::RecordTask() {
    const CCwiczenie& t = engine.task;
    const CProperties& s = engine.settings;
    CWyniki r;
    r.pauseCount = t.pauseCount;
    // The last failed attempt raises the counter past the limit before it is tested. With a limit
    // of 2, the third wrong answer makes it 3, and 2 is recorded.
    r.corrections = std::min(t.corrections, s.maxCorrections);
    r.excludedTime = t.excludedTime;
    // On full date-time values: a task that runs across midnight keeps its length.
    r.answerTime = Now() - taskStart - t.excludedTime;
    r.correct = t.correct;
    r.timedOut = t.timedOut;
    r.level = (s.materialCw ? s.materialLevel : s.level) + 1;
    r.presentations = 0;
    engine.records.push_back(r);
}

// Hides the cursor but keeps its index, which EvaluateAnswer reads once phase 5 has run out.
// Leaving phase 0 also stops further answers, so one confirm cannot be followed by another.
void TZarvelinCzytMainForm::ConfirmAnswer() {
    if (bar)
        for (const char* b : kButtons) bar->ShowButton(false, b);
    MoveCursor(engine.task.cursorGroup, engine.task.cursorIndex, false, 0);
    engine.task.countdown = Div(1);
    engine.task.phase = 5;
}

void TZarvelinCzytMainForm::NextAnswer() {
    const int n = std::clamp(engine.task.itemCount, 0, kPerGroup);
    // Without items the remainder below would divide by zero.
    if (n == 0) return;
    // Goes round from the last answer to the first: with four items, index 3 gives (3 + 1) % 4 =
    // 0. Hidden panels are passed over.
    for (int i = (engine.task.cursorIndex + 1) % n; i < n; ++i) {
        if (itemPanels[kAnswerGroup][i]->Visible()) {
            MoveCursor(kAnswerGroup, i, true, kYellow);
            return;
        }
    }
}

void TZarvelinCzytMainForm::MoveByArrow(int key) {
    const int n = engine.task.itemCount;
    int i = engine.task.cursorIndex;
    switch (key) {
        // In two columns, answers 0 and 1 stand above 2 and 3, so Up and Down change the index by
        // 2. With three items, Down from 1 stays put, as no answer lies below it.
        case VK_DOWN: if (i < n - 2) i += 2; break;
        case VK_UP: if (i >= 2) i -= 2; break;
        case VK_RIGHT: if (i == 0 || i == 2) i += 1; break;
        case VK_LEFT: if (i == 1 || i == 3) i -= 1; break;
        default: break;
    }
    MoveCursor(engine.task.cursorGroup, i, true, kYellow);
}

// The running timer is itself the lock: a key that confirms or moves is ignored until
// TimerOpoznienieTimer has switched it off.
bool TZarvelinCzytMainForm::DebounceFree() const { return !TimerOpoznienie->Enabled(); }

void TZarvelinCzytMainForm::StartDebounce() {
    // Set again each time, because StartTimeOver uses the same timer with a far shorter interval.
    TimerOpoznienie->SetInterval(200);
    TimerOpoznienie->SetEnabled(true);
}

void TZarvelinCzytMainForm::PhaseZeroTick() {
    CCwiczenie& t = engine.task;
    const CProperties& s = engine.settings;
    const TDateTime now = Now();
    const TDateTime limit = static_cast<double>(s.taskMinutes) * 60.0 * kSecond;
    // Excluded time is added to the limit, so pauses and feedback do not bring the time-out
    // nearer.
    if (taskStart + limit + t.excludedTime < now) {
        t.timedOut = 1;
        StartTimeOver();
    }
    if (!bar) return;
    const int e = SecondsOf(now - taskStart - t.excludedTime);
    // With two minutes for the task and 30 seconds used, the clock shows 1 - 30 / 120 = 0.75.
    bar->SetClock(static_cast<float>(1.0 - e / (s.taskMinutes * 60.0)));
    const TDateTime worked = now - shownAt - t.excludedTime;
    bar->SetInfoValue(2, TimeToStr(worked));
    bar->SetInfoValue(3, TimeToStr(TrainingLimit() - worked));
    const AnsiString level = AnsiString::IntToStr((s.materialCw ? s.materialLevel : s.level) + 1);
    bar->SetInfoValue(4, level);
    bar->SetInfoValue(7, level);
    // Recounted from the records at each tick, so the task on screen is in neither number until
    // RecordTask has run.
    const auto right = std::count_if(engine.records.begin(), engine.records.end(), [](const CWyniki& r) { return r.correct; });
    const auto wrong = static_cast<long long>(engine.records.size()) - right;
    bar->SetInfoValue(5, AnsiString::IntToStr(right));
    bar->SetInfoValue(6, AnsiString::IntToStr(wrong));
}

// Phase 11, the instruction, leads to 0, answering. A confirmed answer goes through 5 to 2, the
// result. From 2 a right answer goes to 4; a wrong one goes to 9 and back to 0 for another try,
// or, with no tries left, through 10 and 6, which show the right answer, to 4. Time running out
// goes 7, 10, 6, 4. Phase 4 chooses between the next task, a level notice (15) and the end of the
// training time (12). Phase 1 is the pause, and 8 the end asked for with Escape.
void TZarvelinCzytMainForm::TimerSecTimer(TObject*) {
    CCwiczenie& t = engine.task;
    switch (t.phase) {
        case 11:
            t.excludedTime += kSecond;
            // Lowered before the test, so a countdown of n lasts n + 1 ticks: one of 6 ends on the
            // seventh.
            if (--t.countdown < 0) {
                t.phase = 0;
                CenterPanel->Show();
                if (bar) bar->HideCaption(true);
                ShowNextTask();
            }
            break;
        case 0:
            PhaseZeroTick();
            break;
        case 1:
            t.excludedTime += kSecond;
            engine.pauseTotal += kSecond;
            break;
        case 5:
            // Unlike the feedback phases, this short wait adds nothing to excludedTime and so
            // stays in the answer time.
            if (--t.countdown < 0) EvaluateAnswer();
            break;
        case 2:
            t.excludedTime += kSecond;
            if (--t.countdown < 0) {
                t.phase = 0;
                // With maxCorrections 0 the first wrong answer already goes on to phase 10; with 1
                // it earns one more try.
                if (t.correct) {
                    EndFeedback();
                } else if (++t.corrections > engine.settings.maxCorrections) {
                    t.phase = 10;
                } else {
                    t.phase = 9;
                    if (bar)
                        for (const char* b : kButtons) bar->ShowButton(false, b);
                    t.countdown = 1;
                    t.soundPending = true;
                    if (bar) bar->ShowCaption(kCaptionCorrect);
                    // The new attempt gets the full time again. The ticks of phase 9 go into
                    // excludedTime, so its clock really begins when answering does.
                    StartTask();
                    if (bar) bar->SetClock(1.0f);
                }
            }
            break;
        case 9:
            t.excludedTime += kSecond;
            --t.countdown;
            if (t.soundPending) {
                t.soundPending = false;
                // SND_SYNC returns only when the sound has ended, so the flag is cleared first and
                // the prompt plays once for each correction.
                Play("proszę poprawić.wav", SND_SYNC);
            }
            if (t.countdown < 0) {
                for (int i = 0; i < kPerGroup; ++i) answerFrames[kAnswerGroup][i]->Hide();
                if (bar) {
                    bar->ShowCaption(kCaptionBlank);
                    for (const char* b : kButtons) bar->ShowButton(true, b);
                    bar->ShowClock();
                    bar->HideCaption(true);
                }
                t.phase = 0;
                // The cursor returns to the answer that was wrong, from where the user moves on.
                SelectAnswer(kAnswerGroup, t.cursorIndex);
            }
            break;
        case 7:
            t.excludedTime += kSecond;
            // Starting from 2, the caption is set on two ticks, and the third moves on to phase
            // 10.
            if (--t.countdown >= 0) {
                if (bar) bar->ShowCaption(kCaptionTimeOut);
                if (t.soundPending) {
                    t.soundPending = false;
                    Play("minął czas.wav", SND_SYNC);
                }
            } else {
                // Phase 7 is over, so the timer gives up the clock and gets its key-lock interval
                // back.
                TimerOpoznienie->SetEnabled(false);
                TimerOpoznienie->SetInterval(200);
                t.phase = 10;
                t.soundPending = true;
            }
            break;
        case 10:
            t.excludedTime += kSecond;
            // This phase is entered with the countdown already below zero, so a single tick plays
            // the recording and goes on to show the answer.
            --t.countdown;
            if (t.soundPending) {
                t.soundPending = false;
                Play("prawidłowe wykonanie.wav", SND_SYNC);
            }
            if (t.countdown < 0) {
                if (bar) bar->ShowCaption(kCaptionShowAnswer);
                ShowCorrectAnswer(10);
            }
            break;
        case 6:
            t.excludedTime += kSecond;
            if (--t.countdown < 0) EndFeedback();
            break;
        case 4:
            t.excludedTime += kSecond;
            if (--t.countdown < 0) {
                if (engine.TrainingTimeOver()) {
                    // The task was answered and judged: it counts, though no other follows.
                    RecordTask();
                    t.countdown = Div(7);
                    t.phase = 12;
                    LInfo->SetCaption(U("MINĄŁ CZAS TRENINGU"));
                    LSecInfo->SetCaption(AnsiString());
                    CenterPanel->Hide();
                    if (bar) bar->ShowCaption(kCaptionBlank);
                    // From here on answers and the pause key are ignored, and Escape closes the
                    // window at once.
                    trainingOver = true;
                } else if (engine.settings.levelNotices && engine.decision != 0) {
                    ShowLevelNotice();
                } else {
                    t.phase = 0;
                    FinishTask();
                }
            }
            break;
        case 15:
            t.excludedTime += kSecond;
            CenterPanel->Hide();
            if (--t.countdown < 0) {
                t.phase = 0;
                CenterPanel->Show();
                // The task was not recorded while the notice was up; that happens now. The
                // notice's ticks went into excludedTime, so they do not lengthen the answer time.
                FinishTask();
            }
            break;
        case 12:
            --t.countdown;
            if (bar) bar->ShowCaption(kCaptionBlank);
            if (t.countdown < 0) CloseWindow();
            break;
        case 8:
            t.excludedTime += kSecond;
            --t.countdown;
            if (bar) bar->ShowCaption(kCaptionBlank);
            if (t.countdown < 0) {
                t.phase = 0;
                CloseWindow();
            }
            break;
        default:
            break;
    }
}

void TZarvelinCzytMainForm::TimerOpoznienieTimer(TObject*) {
    CCwiczenie& t = engine.task;
    // Outside phase 7 the timer is serving as the key lock, and its one tick opens the keys again.
    if (t.phase != 7) {
        TimerOpoznienie->SetEnabled(false);
        return;
    }
    ++t.fadeStep;
    // From a fadeStep of 0, fifty steps of 0.02 take the clock from 1 to about 0, in some 0.75 s
    // at 15 ms a step. The next tick writes 0 itself, which removes what float rounding has left.
    if (t.fadeStep <= 50) {
        runDown -= 0.02f;
        if (bar) bar->SetClock(runDown);
    } else {
        if (bar) bar->SetClock(0.0f);
        TimerOpoznienie->SetEnabled(false);
    }
}

// ---------------------------------------------------------------------------------------------
// Input

void TZarvelinCzytMainForm::FormKeyDown(TObject*, int& Key, TShiftState Shift) {
    CCwiczenie& t = engine.task;
    const CProperties& s = engine.settings;
    if (Key == VK_ESCAPE) {
        userBreak = true;
        if (summary) summary->Hide();
        // The first Escape shows the end message for a few seconds in phase 8. A second one, or
        // one pressed when the training time is already over, closes without waiting.
        if (t.phase == 8 || trainingOver) {
            CloseWindow();
            return;
        }
        CenterPanel->Hide();
        LInfo->SetCaption(U("KONIEC TRENINGU"));
        LSecInfo->SetCaption(AnsiString());
        if (bar) bar->ShowCaption(kCaptionBlank);
        t.phase = 8;
        t.countdown = Div(7);
        return;
    }
    if (Key == VK_PAUSE) {
        if (trainingOver) return;
        // A pause can begin only while the user is answering; during feedback the key does
        // nothing. The ticks of phase 1 are added to excludedTime, so the task clock stands still
        // until the key is pressed again.
        if (t.phase == 0) {
            OwnedTrnResults block = engine.SummariseBlock();
            block.record.levelStart = levelShown;
            if (summary) {
                summary->ShowResults(block.record, TrainingLimit());
                summary->BringToFront();
            }
            ++t.pauseCount;
            t.savedPhase = t.phase;
            t.savedCountdown = Div(t.countdown);
            t.phase = 1;
            CenterPanel->Hide();
            LInfo->SetCaption(U("PAUZA"));
            LSecInfo->SetCaption(AnsiString());
            if (bar) bar->ShowCaption(kCaptionBlank);
        } else if (t.phase == 1) {
            if (summary) summary->Hide();
            t.phase = t.savedPhase;
            t.countdown = Div(t.savedCountdown);
            CenterPanel->Show();
            if (bar) bar->HideCaption(false);
        }
        return;
    }
    // Escape and Pause are handled above this test and so work even with the keyboard switched off
    // for answering.
    if (trainingOver || t.phase != 0 || !s.useKeyboard) return;
    switch (Key) {
        case VK_RETURN:
        case 'G':
            if (DebounceFree()) {
                StartDebounce();
                ConfirmAnswer();
            }
            break;
        case VK_SPACE:
            if (DebounceFree()) {
                StartDebounce();
                NextAnswer();
            }
            break;
        case VK_LEFT:
        case VK_UP:
        case VK_RIGHT:
        case VK_DOWN:
            if (DebounceFree() && t.cursorGroup != 0) {
                StartDebounce();
                MoveByArrow(Key);
            }
            break;
        case 'T':
            PTakClick(this);
            break;
        case 'N':
            PNieClick(this);
            break;
        case VK_MULTIPLY: {
            const int chosen = AskTempo(bar, tempo);
            tempo = std::clamp(chosen, 1, 3);
            // Kept in the settings as well, so that the window and the engine agree on the tempo.
            engine.settings.tempo = tempo;
            break;
        }
        case VK_ADD:
            // Only Ctrl on its own counts. The present task is dropped without a record, because
            // RecordTask is passed by.
            if (Shift.Keys() == TShiftState(ssCtrl)) ShowNextTask();
            break;
        default:
            break;
    }
}

void TZarvelinCzytMainForm::FormKeyUp(TObject*, int& Key, TShiftState) {
    if (Key == VK_DIVIDE) {
        ShowDebugInfo();
    } else if (Key == VK_TAB && engine.task.phase == 0) {
        NextAnswer();
    }
}

void TZarvelinCzytMainForm::LabelMouseDown(TObject* Sender, TMouseButton Button, TShiftState, int, int) {
    if (!engine.settings.useMouse || engine.task.phase != 0) return;
    for (int i = 0; i < kPerGroup; ++i) {
        if (itemLabels[kAnswerGroup][i] != Sender) continue;
        engine.task.clickGroup = kAnswerGroup;
        engine.task.clickIndex = i;
        // A right press only notes which item was clicked; other buttons also move the cursor
        // there.
        if (Button != mbRight) SelectAnswer(kAnswerGroup, i);
        return;
    }
}

void TZarvelinCzytMainForm::PanelClick(TObject* Sender) {
    if (!engine.settings.useMouse || engine.task.phase != 0) return;
    for (int i = 0; i < kPerGroup; ++i) {
        if (itemPanels[kAnswerGroup][i] != Sender) continue;
        engine.task.clickGroup = kAnswerGroup;
        engine.task.clickIndex = i;
        SelectAnswer(kAnswerGroup, i);
        return;
    }
}

void TZarvelinCzytMainForm::ShapeMouseDown(int index, TMouseButton Button) {
    if (!engine.settings.useMouse || engine.task.phase != 0 || index < 0 || index >= kPerGroup) return;
    if (Button == mbRight) {
        engine.task.clickGroup = kAnswerGroup;
        engine.task.clickIndex = index;
        return;
    }
    TPanel* panel = itemPanels[kAnswerGroup][index];
    // The panel is passed as the sender, since PanelClick finds the answer by comparing senders.
    if (panel->Visible()) PanelClick(panel);
}

void TZarvelinCzytMainForm::sbKoniecClick(TObject*) {
    // The bar's button follows the mouse setting, while Return and G, which do the same, follow
    // the keyboard setting.
    if (!engine.settings.useMouse || engine.task.phase != 0) return;
    ConfirmAnswer();
}

void TZarvelinCzytMainForm::PTakClick(TObject*) {}
void TZarvelinCzytMainForm::PNieClick(TObject*) {}

// ---------------------------------------------------------------------------------------------
// Feedback

void TZarvelinCzytMainForm::EvaluateAnswer() {
    CCwiczenie& t = engine.task;
    t.phase = 2;
    t.countdown = 3;
    t.soundPending = true;
    const int index = std::clamp(t.cursorIndex, 0, kPerGroup - 1);
    // Judged by the text on the label and not by an index, because ShowTask has shuffled the
    // items. Two labels with the same right text would both count as right.
    t.correct = AnswerShown(index) == t.answerText.Trim();
    TShape* frame = answerFrames[kAnswerGroup][index];
    frame->Pen().Color = t.correct ? kRightFrame : kWrongFrame;
    frame->Show();
    // Painted at once, because the synchronous sound below holds up the message loop and the
    // coloured frame would otherwise appear only after it.
    Repaint();
    if (engine.settings.visualFeedback && bar) {
        for (const char* b : kButtons) bar->ShowButton(false, b);
        bar->ShowCaption(t.correct ? kCaptionRight : kCaptionWrong);
    }
    Play(t.correct ? "_ping_dobrze.wav" : "_ping_zle.wav", SND_SYNC);
}

void TZarvelinCzytMainForm::MarkCorrectAnswer() {
    const CCwiczenie& t = engine.task;
    const AnsiString answer = t.answerText.Trim();
    const int n = std::clamp(t.itemCount, 0, kPerGroup);
    // The search does not stop at the first match: equal texts are all framed, just as
    // EvaluateAnswer would accept any of them.
    for (int i = 0; i < n; ++i) {
        if (AnswerShown(i) != answer) continue;
        answerFrames[kAnswerGroup][i]->Pen().Color = kRightFrame;
        answerFrames[kAnswerGroup][i]->Show();
        itemPanels[kAnswerGroup][i]->Show();
    }
}

void TZarvelinCzytMainForm::ShowCorrectAnswer(int ticks) {
    engine.task.countdown = Div(ticks);
    engine.task.phase = 6;
    // This also clears the chosen answer, which no later phase of this task reads.
    MoveCursor(0, 0, false, kGreen);
    MarkCorrectAnswer();
    if (bar)
        for (const char* b : kButtons) bar->ShowButton(false, b);
}

void TZarvelinCzytMainForm::StartTimeOver() {
    CCwiczenie& t = engine.task;
    t.phase = 7;
    t.countdown = 2;
    t.soundPending = true;
    runDown = 1.0f;
    LInfo->SetCaption(AnsiString());
    // Borrows the key-lock timer for the run-down. Its handler tells the two uses apart by phase
    // 7, so the phase is set before the timer starts.
    TimerOpoznienie->SetInterval(15);
    TimerOpoznienie->SetEnabled(true);
    MoveCursor(0, 0, false, kGreen);
    if (bar)
        for (const char* b : kButtons) bar->ShowButton(false, b);
}

void TZarvelinCzytMainForm::EndFeedback() {
    if (bar) bar->ShowCaption(kCaptionBlank);
    LInfo->SetCaption(AnsiString());
    LSecInfo->SetCaption(AnsiString());
    engine.task.phase = 4;
    // A countdown of 0 is below zero after one tick, so phase 4 decides what follows at the next
    // second.
    engine.task.countdown = Div(0);
    for (int i = 0; i < kPerGroup; ++i) answerFrames[kAnswerGroup][i]->Hide();
}

void TZarvelinCzytMainForm::ShowLevelNotice() {
    CenterPanel->Hide();
    engine.task.countdown = Div(7);
    engine.task.phase = 15;
    const int W = ClientWidth();
    const int H = ClientHeight();
    LInfo->SetTop(H / 3);
    LInfo->Font().SetSize(std::min(H / 24, W / 32));
    // As the captions show, C stands for more tasks of the same kind, N for harder ones and P for
    // easier ones.
    switch (engine.decision) {
        case 'C': LInfo->SetCaption(U("Proszę poćwiczyć podobne zadania.")); break;
        case 'N': LInfo->SetCaption(U("Następne zadania będą trudniejsze.")); break;
        case 'P': LInfo->SetCaption(U("Następne zadania będą łatwiejsze.")); break;
        default: break;
    }
    // Phase 4 shows a notice whenever this is not 0, so clearing it keeps one decision from being
    // announced after each task.
    engine.decision = 0;
}

AnsiString TZarvelinCzytMainForm::DebugInfoText() const {
    const CProperties& s = engine.settings;
    const CCwiczenie& t = engine.task;
    const int level = engine.AbsoluteLevel();
    // Short labels are given more tabs than long ones, to bring the equals signs into one column.
    auto line = [](const char* label, int tabs, const AnsiString& value) {
        return U(label) + " " + AnsiString(std::string(static_cast<std::size_t>(tabs), '\t')) + "= \t" + value;
    };
    const int sets = engine.material.SetCount(level);
    AnsiString drawn;
    // One mark for each set of the level, x for used and - for free: five sets with the first and
    // fourth used read x--x-.
    for (int i = 0; i < sets; ++i) drawn += engine.material.IsUsed(level, i) ? 'x' : '-';
    const AnsiString lines[] = {
        line("Poziom abs.", 2, AnsiString::IntToStr(level + 1)),
        line("Materiał zbiorczy", 2, s.materialCw ? "[  ]" : "[x]"),
        line("Poziom", 3, AnsiString::IntToStr(s.level + 1)),
        line("Materiał ćwicz.", 2, s.materialCw ? "[x]" : "[  ]"),
        line("Poziom", 3, AnsiString::IntToStr(s.materialLevel + 1)),
        line("Kategoria", 2, !s.materialCw ? AnsiString("---") : s.category == 0 ? AnsiString("Zarvelin") : AnsiString("dodatkowe")),
        line("Nr ćwicz.", 2, AnsiString::IntToStr(t.drawnIndex + 1)),
        line("Zost./Wsz.", 2, AnsiString::IntToStr(engine.material.RemainingCount(level)) + " / " + AnsiString::IntToStr(sets)),
        line("Wylosowane", 2, drawn),
        line("Prawidłowe", 2, AnsiString("<") + t.answerText + ">"),
        line("FontSize", 3, AnsiString::IntToStr(itemFontSize_)),
    };
    AnsiString text;
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        if (i) text += "\n";
        text += lines[i];
    }
    return text;
}

void TZarvelinCzytMainForm::ShowDebugInfo() { MessageDlg(DebugInfoText(), mtInformation, mbOK); }

// ---------------------------------------------------------------------------------------------
// The end of a training

void TZarvelinCzytMainForm::ShowTrainingEnd() {
    LInfo->SetCaption(U("KONIEC TRENINGU"));
    LSecInfo->SetCaption(AnsiString());
    CenterPanel->Hide();
    if (bar) {
        bar->ShowCaption(kCaptionBlank);
        bar->Hide();
    }
}

void TZarvelinCzytMainForm::FormClose(TObject*, TCloseAction&) {
    // Lets one showing hand in its results once: a second close finds trainingOpen_ cleared, and a
    // close asked for from within the hand-over finds inClose_ set.
    if (!trainingOpen_ || inClose_) return;
    inClose_ = true;
    trainingOpen_ = false;
    // Local objects are destroyed in reverse order, so tidy runs before done and inClose_ stays
    // set until the tidying is finished.
    struct Done {
        TZarvelinCzytMainForm* w;
        ~Done() { w->inClose_ = false; }
    } done{this};
    // Whatever happens in the hand-over, the timers stop, the run-time parts go and the
    // screen's pointer comes back.
    struct Tidy {
        TZarvelinCzytMainForm* w;
        // Runs after CloseTraining, whether that returns or throws, so the bar and the labels are
        // still there during the hand-over.
        ~Tidy() {
            w->TimerSec->SetEnabled(false);
            w->TimerOpoznienie->SetEnabled(false);
            w->TimerOpoznienie->SetInterval(200);
            if (w->summary) w->summary->Hide();
            w->FreeItemLabels();
            // Likewise the bar, whose button may be what closed the window.
            if (w->bar) {
                w->bar->Hide();
                w->bar->SetParent(nullptr);
                w->bar->DeleteLater();
                w->bar = nullptr;
            }
            w->RestoreScreenCursor();
        }
    } tidy{this};
    // The lambda holds its own copy of the pointer and so does not depend on this window. Without
    // a callback it does nothing.
    TRN_CALLBACK callback = callback_;
    engine.CloseTraining(userBreak, [callback](TRN_RESULTS& record) {
        if (callback) callback(&record);
    });
}
