/*
 * Builds all the controls once in the constructor and refreshes parts of them on request.
 * ShowResults, ShowChart and SetStatus write into controls made there, so they may be called in
 * whatever order and repeated, each replacing what it showed before. A click on the start button
 * leaves through OnStart; a finished training comes back as text in LWyniki and as a picture
 * painted by DrawProgressChart.
 */
#include "HostWindow.h"

#include <cstdio>

#include "Button.h"
#include "DateTime.h"
#include "Image.h"
#include "Label.h"
#include "Panel.h"
#include "ProgressChart.h"

namespace {

// The left area is 608 x 312 pixels and the right column starts at 632, so the constructor asks
// for a client area of 1000 (632 + 360 + 8) by 376 (8 + 312 + 56).
constexpr int kPanelWidth = 608, kPanelHeight = 312;
constexpr int kRightLeft = kPanelWidth + 24, kRightWidth = 360;

AnsiString Polish(const char* utf8) { return AnsiString::FromUtf8(utf8); }

// Rounds to one decimal and writes the Polish decimal comma: 12.34 becomes "12,3".
std::string OneDecimal(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.1f", value);
    std::string text = buffer;
    for (char& c : text) {
        if (c == '.') c = ',';
    }
    return text;
}

}  // namespace

HostWindow::HostWindow(TComponent* owner) : TForm(owner) {
    SetName("HostWindow");
    SetCaption(Polish("Tremorak – Zarvelin - Czytanie: ustawienia treningu"));
    SetBorderStyle(bsSingle);
    SetPosition(poScreenCenter);
    SetColor(clBtnFace);
    Font().SetName("Arial");
    Font().SetSize(9);
    SetClientWidth(kRightLeft + kRightWidth + 8);
    SetClientHeight(kPanelTop + kPanelHeight + 56);
    SetShowHint(true);

    BStart = new TButton(this);
    BStart->SetParent(this);
    BStart->SetName("BStart");
    BStart->SetCaption(Polish("Rozpocznij trening"));
    BStart->SetBounds(kPanelLeft, kPanelTop + kPanelHeight + 12, 200, 32);
    BStart->SetDefault(true);
    // OnStart is read at the click, so it can be set after construction. The test is needed
    // because calling an empty std::function throws.
    BStart->OnClick = [this](TObject*) {
        if (OnStart) OnStart();
    };

    LStatus = new TLabel(this);
    LStatus->SetParent(this);
    LStatus->SetName("LStatus");
    LStatus->SetBounds(kPanelLeft + 216, kPanelTop + kPanelHeight + 20, kPanelWidth - 216, 20);
    LStatus->SetCaption("");

    LTytulWynikow = new TLabel(this);
    LTytulWynikow->SetParent(this);
    LTytulWynikow->SetName("LTytulWynikow");
    LTytulWynikow->SetBounds(kRightLeft, kPanelTop, kRightWidth, 18);
    LTytulWynikow->Font().SetName("Arial");
    LTytulWynikow->Font().SetSize(10);
    LTytulWynikow->Font().SetStyle(fsBold);
    LTytulWynikow->SetCaption(Polish("Ostatni trening"));

    LWyniki = new TLabel(this);
    LWyniki->SetParent(this);
    LWyniki->SetName("LWyniki");
    LWyniki->SetWordWrap(true);
    LWyniki->SetBounds(kRightLeft, kPanelTop + 22, kRightWidth, 112);
    LWyniki->SetCaption(Polish("Jeszcze nie było treningu."));

    IPostep = new TImage(this);
    IPostep->SetParent(this);
    IPostep->SetName("IPostep");
    IPostep->SetBounds(kRightLeft, kPanelTop + 140, kRightWidth, kPanelHeight - 140);
}

// Sets only parent and position. The panel keeps its own size, which has to fit kPanelWidth x
// kPanelHeight to stay clear of the button and the right column.
void HostWindow::Embed(TPanel* panel) {
    if (!panel) {
        SetStatus(Polish("Moduł nie dał panelu ustawień."));
        return;
    }
    panel->SetParent(this);
    panel->SetLeft(kPanelLeft);
    panel->SetTop(kPanelTop);
}

void HostWindow::ShowResults(const TRN_RESULTS& r) {
    // The duration is a fraction of a day: 0.0125 gives 1080 seconds and the clock text
    // "00:18:00". Adding 0.5 before the cast rounds to the nearest second.
    const double seconds = r.duration * 86400.0;
    const int whole = static_cast<int>(seconds + 0.5);
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d", whole / 3600, whole / 60 % 60, whole % 60);
    std::string text = "Rozpoczęty: " + DateToStr(r.beginTime).ToUtf8() + " " + TimeToStr(r.beginTime).ToUtf8() + "\n";
    text += "Zadania: " + std::to_string(r.taskCount) + " (dobrze " + std::to_string(r.correctCount) + ", źle " +
            std::to_string(r.incorrectCount) + ", po czasie " + std::to_string(r.timeoutCount) + ")\n";
    if (r.taskCount > 0)
        text += "Poziom: od " + std::to_string(r.levelStart) + " do " + std::to_string(r.levelStop) + "\n";
    else
        text += "Poziom: żadne zadanie nie zostało ukończone\n";
    text += "Wynik: " + OneDecimal(r.score) + "\n";
    text += "Czas pracy: " + std::string(clock) + ", przerwy: " + std::to_string(r.pausesTotal) + "\n";
    text += std::string("Zakończony klawiszem Esc: ") + (r.userBreak ? "tak" : "nie");
    LWyniki->SetCaption(AnsiString::FromUtf8(text));
}

void HostWindow::ShowChart(const std::vector<SavedTraining>& trainings) {
    TBitmap& bitmap = IPostep->Picture().NewBitmap();
    // Sized to the control first, 360 x 172, because DrawProgressChart keeps the size of a bitmap
    // that is not empty. The painting touches only the bitmap, hence the Invalidate at the end.
    bitmap = TBitmap(IPostep->Width(), IPostep->Height());
    DrawProgressChart(trainings, bitmap);
    IPostep->Invalidate();
}

void HostWindow::SetStatus(const AnsiString& text) { LStatus->SetCaption(text); }
