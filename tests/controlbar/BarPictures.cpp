// Writes the pictures of the control bar, its clock and the summary panel from the built
// archive, for looking at: controlbar-pictures <archive> <output folder>.
#include <cstdio>
#include <string>

#include "CClockMSz.h"
#include "InfoPanel.h"
#include "NumberFormat.h"
#include "Toolkit.h"
#include "TrnResults.h"
#include "UntControlPanel.h"

namespace {

// Renders three forms on a headless backend with a virtual clock and saves each result as a PNG: a
// sheet of bar layouts and captions, a row of clocks, and the summary panel. Each picture has its
// own scope in main, so its form and controls are gone before the next begins. Clock and backend
// are installed before the first form and removed after the last scope closes, so both outlive the
// controls. The sheet is put together by Blit from strips cut out of whole-form renderings.
std::string Out(const std::string& dir, const char* name) { return dir + "/" + name; }

// Copies `from` into `to` at (x, y).
void Blit(TBitmap& to, const TBitmap& from, int x, int y) {
    // Copying stops at the right and bottom edges of the target, so an oversized source is cut
    // off. There is no such check on the other side: x and y must not be negative.
    for (int j = 0; j < from.Height() && y + j < to.Height(); ++j)
        for (int i = 0; i < from.Width() && x + i < to.Width(); ++i)
            to.Pixels()[static_cast<std::size_t>(y + j) * to.Width() + x + i] = from.Pixel(i, j);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: controlbar-pictures <archive> <output folder>\n");
        return 2;
    }
    const AnsiString archive(argv[1]);
    const std::string dir = argv[2];
    VirtualClock clock;
    SetClock(&clock);
    HeadlessBackend backend;
    SetBackend(&backend);
    backend.SetScreenSize(1920, 1080);

    constexpr int W = 1920, H = 135, gap = 6;
    {
        // All fifteen layouts with the loudspeaker, the clock and all info rows, one per row,
        // then the captions one after another on layout 10.
        TForm form(nullptr);
        form.SetBorderStyle(bsNone);
        form.SetBounds(0, 0, W, 1080);
        form.Show();
        // Declared after the form it belongs to, so it is destroyed before it.
        ControlPanel bar(&form, archive);
        bar.SetParent(&form);
        bar.SetBounds(0, 1080 - H, W, H);
        // Fifteen layouts plus caption kinds 0 to 5 make 21 rows of 135 + 6 pixels, a sheet 2961
        // high.
        const int rows = 15 + 6;
        TBitmap sheet(W, rows * (H + gap), 0xFF404040);
        // Renders the whole form but keeps only its lowest 135 lines, from y 945 on, where the bar
        // lies. Row 15, the first caption, lands at y 15 * 141 = 2115.
        auto shoot = [&](int row) {
            const TBitmap shot = RenderForm(form);
            TBitmap strip(W, H);
            for (int j = 0; j < H; ++j)
                for (int i = 0; i < W; ++i) strip.Pixels()[static_cast<std::size_t>(j) * W + i] = shot.Pixel(i, 1080 - H + j);
            Blit(sheet, strip, 0, row * (H + gap));
        };
        // Everything after BuildBar is repeated for each layout because the build creates new,
        // unfilled controls.
        auto setUp = [&](int layout) {
            bar.SetInfoMode(2);
            bar.BuildBar(layout, true, true, 40, true, true);
            bar.SetInfoValue(1, "ZarvelinCzyt");
            bar.SetInfoValue(2, "00:12:34");
            bar.SetInfoValue(3, "00:47:26");
            bar.SetInfoValue(4, "3");
            bar.SetInfoValue(5, "17");
            bar.SetInfoValue(6, "4");
            bar.SetCaptionColors(clRed);
            bar.SetButtonColor(clWhite);
            bar.SetButtonFrameWidth(3);
            bar.SetClock(0.75f);
        };
        for (int layout = 0; layout < 15; ++layout) {
            setUp(layout);
            shoot(layout);
        }
        setUp(10);
        // No HideCaption is needed in between, since showing a caption replaces the previous one.
        // Kind 5 gives the blank bar in the last row.
        for (int kind = 0; kind <= 5; ++kind) {
            bar.ShowCaption(kind);
            shoot(15 + kind);
        }
        SavePng(sheet, AnsiString(Out(dir, "controlbar-layouts.png")));
    }
    {
        // The clock at side 192 for the fractions 1, 0.75, 0.5, 0.25 and 0.
        TForm form(nullptr);
        form.SetBorderStyle(bsNone);
        // Five clocks of 192 with gaps of 8 around them: 5 * 200 + 8 = 1008 wide and 8 + 192 + 8 =
        // 208 high.
        form.SetBounds(0, 0, 5 * (192 + 8) + 8, 208);
        form.SetColor(13871749);
        form.Show();
        RESDATFILE reader(archive);
        const float fractions[] = {1.0f, 0.75f, 0.5f, 0.25f, 0.0f};
        for (int i = 0; i < 5; ++i) {
            auto* c = new CClock(&form, &reader);
            c->SetSize(192);
            c->SetLeft(8 + i * 200);
            c->SetTop(8);
            c->SetFraction(fractions[i]);
        }
        SavePng(RenderForm(form), AnsiString(Out(dir, "controlbar-clock.png")));
        // The reader was declared after the form and so would be destroyed before it; freeing the
        // clocks here ends them while the reader they were given still exists.
        form.DestroyComponents();
    }
    {
        // The summary panel on a 1024 x 768 window, filled with a paused training.
        backend.SetScreenSize(1024, 768);
        TForm form(nullptr);
        form.SetBorderStyle(bsNone);
        form.SetBounds(0, 0, 1024, 768);
        form.SetColor(clWhite);
        form.Show();
        // The formats are global and must be set before ShowResults turns dates and numbers into
        // text. They are not restored, as this is the last picture.
        FormatSettings().ShortDateFormat = "dd.mm.yyyy";
        FormatSettings().DateSeparator = '.';
        NumberFormatSettings().DecimalSeparator = ',';
        NumberFormatSettings().ThousandSeparator = ' ';
        auto* panel = new InfoPanel(&form);
        panel->SetParent(&form);
        OwnedTrnResults results;
        TRN_RESULTS& r = results.record;
        // A date is a whole number of days and a time a fraction of one, so adding them gives a
        // single moment.
        r.beginTime = EncodeDate(2026, 12, 23) + EncodeTime(17, 5, 42, 0);
        r.duration = EncodeTime(0, 12, 34, 0);
        r.levelStart = 2;
        r.levelStop = 4;
        r.correctCount = 17;
        r.incorrectCount = 4;
        r.timeoutCount = 2;
        r.correctionsTotal = 3;
        panel->ShowResults(r, EncodeTime(1, 0, 0, 0));
        panel->BringToFront();
        SavePng(RenderForm(form), AnsiString(Out(dir, "summary-panel.png")));
    }
    // All forms are gone by now, so no control is left that could still use the backend or the
    // clock.
    SetBackend(nullptr);
    SetClock(nullptr);
    return 0;
}
