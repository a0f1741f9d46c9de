/*
 * Shows the summary of a finished or stopped training as a panel of captions and bold values. The
 * constructor creates all the labels once and leaves the panel hidden; ShowResults then overwrites
 * the value labels and makes it visible, and can do so again for later results. The panel owns its
 * labels and group boxes, so it keeps pointers just to those it has to reach later.
 */
#include "InfoPanel.h"

#include <cmath>
#include <string>

#include "Application.h"
#include "NumberFormat.h"

namespace {

// The summary's labels: "MS Sans Serif" (or its nearest equivalent), 11 pixels high, sized to
// their text. Values are bold in the window-text colour and read "Data" until filled.
void UseSummaryFont(TFont& font) {
    font.SetName("MS Sans Serif");
    font.SetHeight(-11);
}

// The owner decides who frees the label, the parent where it is drawn and what left and top are
// measured from. Width and height are not set, because auto-size takes them from the text and
// font.
TLabel* MakeLabel(TComponent* owner, TWinControl* parent, int left, int top, const AnsiString& text, bool bold) {
    auto* label = new TLabel(owner);
    label->SetParent(parent);
    UseSummaryFont(label->Font());
    if (bold) {
        label->Font().SetStyle(fsBold);
        label->Font().SetColor(clWindowText);
    }
    label->SetAutoSize(true);
    label->SetCaption(text);
    label->SetLeft(left);
    label->SetTop(top);
    return label;
}

TLabel* PlainLabel(TComponent* owner, TWinControl* parent, int left, int top, const AnsiString& text) {
    return MakeLabel(owner, parent, left, top, text, false);
}

TLabel* Value(TComponent* owner, TWinControl* parent, int left, int top) {
    return MakeLabel(owner, parent, left, top, "Data", true);
}

TGroupBox* Group(TComponent* owner, TWinControl* parent, int left, int top, int width, int height,
                 const AnsiString& text, int tabOrder) {
    auto* box = new TGroupBox(owner);
    box->SetParent(parent);
    box->SetBounds(left, top, width, height);
    box->SetCaption(text);
    UseSummaryFont(box->Font());
    box->SetTabOrder(tabOrder);
    return box;
}

AnsiString Decimal(int value) { return AnsiString(std::to_string(value)); }

// The long time format writes a time of day; a negative duration (worked past the limit)
// gets a minus sign in front of its length.
AnsiString Duration(TDateTime value) {
    // With a limit of 30 minutes and 32 worked, the value is minus 2 minutes and is written as a
    // minus sign before the time for 2 minutes.
    if (value < 0) return AnsiString("-") + TimeToStr(-value);
    return TimeToStr(value);
}

}  // namespace

InfoPanel::InfoPanel(TComponent* owner) : TPanel(owner) {
    const int screenWidth = Screen->Width(), screenHeight = Screen->Height();
    // Centred across the screen, while the bottom edge stays 13 percent of the screen height above
    // the lower border: on a screen 1000 pixels high it lies at 870, whatever kHeight is.
    SetBounds((screenWidth - kWidth) / 2,
              static_cast<int>(std::trunc((screenHeight - kHeight) - 0.13 * screenHeight)), kWidth, kHeight);
    SetCaption("");

    LTytul = MakeLabel(this, this, 8, 8, "Trening - podsumowanie", true);
    PlainLabel(this, this, 32, 40, "Zatrzymanie");
    LZatrzymanie = Value(this, this, 128, 40);
    PlainLabel(this, this, 32, 64, "Czas treningu");
    LCzasTreningu = Value(this, this, 128, 64);
    PlainLabel(this, this, 232, 64, "Czas do końca"_a);
    LCzasDoKonca = Value(this, this, 328, 64);
    PlainLabel(this, this, 30, 208, "Liczba prezentacji dźwiękowych"_a);
    LPrezentacje = Value(this, this, 260, 208);

    GBPoziom = Group(this, this, 24, 88, 185, 57, "Poziom", 1);
    PlainLabel(this, GBPoziom, 8, 16, "początkowy"_a);
    LPoziomPoczatkowy = Value(this, GBPoziom, 104, 16);
    PlainLabel(this, GBPoziom, 8, 36, "aktualny");
    LPoziomAktualny = Value(this, GBPoziom, 104, 36);

    GBOdpowiedzi = Group(this, this, 232, 88, 205, 105, "Odpowiedzi", 2);
    struct Row {
        int top;
        AnsiString caption;
        TLabel** count;
        TLabel** share;
    };
    // The rows hold the addresses of the member pointers, so the loop below can fill the members
    // themselves. For the first row the count goes to 88, 16 and the share to 126, 16, between the
    // opening bracket at 120 and the percent sign at 170.
    const Row rows[] = {
        {16, "prawidłowe"_a, &LPrawidlowe, &LProcPrawidlowe},
        {32, "błędne"_a, &LBledne, &LProcBledne},
        {48, "opóźnione"_a, &LOpoznione, &LProcOpoznione},
    };
    for (const Row& row : rows) {
        PlainLabel(this, GBOdpowiedzi, 8, row.top, row.caption);
        *row.count = Value(this, GBOdpowiedzi, 88, row.top);
        PlainLabel(this, GBOdpowiedzi, 120, row.top, "(");
        *row.share = Value(this, GBOdpowiedzi, 126, row.top);
        PlainLabel(this, GBOdpowiedzi, 170, row.top, "%)");
    }
    PlainLabel(this, GBOdpowiedzi, 8, 80, "Poprawek");
    LPoprawki = Value(this, GBOdpowiedzi, 96, 80);

    // Stays out of sight until ShowResults has replaced the "Data" placeholders.
    Hide();
}

void InfoPanel::ShowResults(const TRN_RESULTS& results, TDateTime limit) {
    LZatrzymanie->SetCaption(DateToStr(results.beginTime) + " " + TimeToStr(results.beginTime));
    // The remaining time turns negative once the training has run past its limit, which Duration
    // allows for.
    LCzasDoKonca->SetCaption(Duration(limit - results.duration));
    LCzasTreningu->SetCaption(Duration(results.duration));
    LPoziomPoczatkowy->SetCaption(Decimal(results.levelStart));
    LPoziomAktualny->SetCaption(Decimal(results.levelStop));
    LPrezentacje->SetCaption(Decimal(results.presentationsTotal));
    LPoprawki->SetCaption(Decimal(results.correctionsTotal));
    LPrawidlowe->SetCaption(Decimal(results.correctCount));
    LBledne->SetCaption(Decimal(results.incorrectCount));
    LOpoznione->SetCaption(Decimal(results.timeoutCount));

    // Whole-number shares, written with two (zero) decimals in the user's number format.
    // The sum is taken in 64 bits, so counts near the top of their range cannot overflow it.
    long long total = static_cast<long long>(results.correctCount) + results.incorrectCount + results.timeoutCount;
    // Without answers the three counts are 0, and a divisor of 1 makes the shares 0 instead of
    // dividing by zero.
    if (total == 0) total = 1;
    // The division drops the fraction, so the shares need not add up to 100: counts 2, 1 and 0
    // give 66, 33 and 0. The count is widened before the multiplication, as a 32-bit product would
    // overflow from 21474837 upwards.
    auto share = [total](int count) {
        return FormatFloat("#,##0.00", static_cast<double>((static_cast<long long>(count) * 100) / total));
    };
    LProcPrawidlowe->SetCaption(share(results.correctCount));
    LProcBledne->SetCaption(share(results.incorrectCount));
    LProcOpoznione->SetCaption(share(results.timeoutCount));

    // Comes last, so the panel appears with its captions already filled.
    Show();
}
