// The training summary: where it sits on the screen, its labels' places, and what ShowResults
// writes into them (the shares, the user's date, time and number formats).
#include <gtest/gtest.h>

#include <memory>

#include "InfoPanel.h"
#include "NumberFormat.h"
#include "Toolkit.h"
#include "TrnResults.h"

namespace {

// Builds an InfoPanel in a borderless window on a headless backend and compares its bounds, label
// places and captions with literal values. The fixture installs the clock, backend and user
// formats before the window exists, then hands out panels through MakePanel and a record through
// Counts. Tests of the values pass that record to ShowResults and read the labels back. The format
// settings are global, so SetUp saves them and TearDown restores them.
class InfoPanelTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetClock(&clock);
        SetBackend(&backend);
        savedFormats = FormatSettings();
        savedNumbers = NumberFormatSettings();
        FormatSettings().ShortDateFormat = "dd.mm.yyyy";
        FormatSettings().DateSeparator = '.';
        FormatSettings().LongTimeFormat = "hh:nn:ss";
        NumberFormatSettings().DecimalSeparator = ',';
        NumberFormatSettings().ThousandSeparator = ' ';
        window = std::make_unique<TForm>(nullptr);
        window->SetBorderStyle(bsNone);
        window->SetBounds(0, 0, 1024, 768);
        window->Show();
    }
    // The window owns the panel, so the panel goes first; the other way round the window would
    // delete it and the unique_ptr would delete it again. The backend and clock are detached only
    // after the controls are gone.
    void TearDown() override {
        panel.reset();
        window.reset();
        FormatSettings() = savedFormats;
        NumberFormatSettings() = savedNumbers;
        SetBackend(nullptr);
        SetClock(nullptr);
    }
    // Deletes the panel from the previous call, so an earlier reference dangles afterwards.
    InfoPanel& MakePanel() {
        panel = std::make_unique<InfoPanel>(window.get());
        panel->SetParent(window.get());
        return *panel;
    }
    // Sets only the three answer counts in the fixture's single record. Other fields keep their
    // values, and a later call changes the record behind an earlier reference.
    TRN_RESULTS& Counts(int correct, int wrong, int delayed) {
        results.record.correctCount = correct;
        results.record.incorrectCount = wrong;
        results.record.timeoutCount = delayed;
        return results.record;
    }

    VirtualClock clock;
    HeadlessBackend backend;
    TFormatSettings savedFormats;
    TNumberFormatSettings savedNumbers;
    std::unique_ptr<TForm> window;
    std::unique_ptr<InfoPanel> panel;
    OwnedTrnResults results;
};

TEST_F(InfoPanelTest, SitsCentredAboveTheBottomOfTheScreenAndStartsHidden) {
    // Left is half the free width with the fraction dropped: (1024 - 457) / 2 = 283.5 gives 283.
    // The tops fit 87 percent of the screen height less the panel's 230: 1080 * 0.87 = 939.6, less
    // 230, gives 709. The window stays 1024 by 768 throughout, so the screen decides, not the
    // parent.
    const struct {
        int width, height, left, top;
    } cases[] = {{1024, 768, 283, 438}, {1920, 1080, 731, 709}, {800, 600, 171, 292}};
    for (const auto& k : cases) {
        backend.SetScreenSize(k.width, k.height);
        InfoPanel& p = MakePanel();
        EXPECT_EQ(p.BoundsRect(), Bounds(k.left, k.top, 457, 230)) << k.width;
        EXPECT_FALSE(p.Visible());
    }
    InfoPanel& p = MakePanel();
    // Places count from the direct parent, so a label in a group box is measured from that box.
    const struct {
        TControl* control;
        TWinControl* parent;
        int left, top;
    } places[] = {
        {p.LTytul, &p, 8, 8},           {p.LZatrzymanie, &p, 128, 40},   {p.LCzasTreningu, &p, 128, 64},
        {p.LCzasDoKonca, &p, 328, 64},  {p.LPrezentacje, &p, 260, 208},  {p.GBPoziom, &p, 24, 88},
        {p.GBOdpowiedzi, &p, 232, 88},  {p.LPoziomPoczatkowy, p.GBPoziom, 104, 16},
        {p.LPoziomAktualny, p.GBPoziom, 104, 36},  {p.LPrawidlowe, p.GBOdpowiedzi, 88, 16},
        {p.LProcBledne, p.GBOdpowiedzi, 126, 32},  {p.LOpoznione, p.GBOdpowiedzi, 88, 48},
        {p.LPoprawki, p.GBOdpowiedzi, 96, 80},
    };
    for (const auto& k : places) {
        EXPECT_EQ(k.control->Parent(), k.parent);
        EXPECT_EQ(k.control->Left(), k.left);
        EXPECT_EQ(k.control->Top(), k.top);
    }
    EXPECT_EQ(p.GBPoziom->Width(), 185);
    EXPECT_EQ(p.GBOdpowiedzi->Height(), 105);
    EXPECT_EQ(p.LTytul->Caption(), "Trening - podsumowanie");
    // The text from construction; ShowResults replaces it with the number of corrections.
    EXPECT_EQ(p.LPoprawki->Caption(), "Data");
    EXPECT_EQ(p.LPoprawki->Font().Style(), fsBold);
    EXPECT_EQ(p.LPoprawki->Font().Height(), -11);
}

TEST_F(InfoPanelTest, SharesAreWholePercentsWithTwoZeroDecimals) {
    // A share is cut to a whole percent before the decimals are added: 2 of 3 is 66.67 and reads
    // 66,00, so shares need not add up to 100. A total of zero gives zero shares, not a division
    // by zero. The last row's total does not fit a 32-bit int.
    const struct {
        int correct, wrong, delayed;
        const char* shares[3];
    } cases[] = {
        {0, 0, 0, {"0,00", "0,00", "0,00"}},
        {2, 1, 0, {"66,00", "33,00", "0,00"}},
        {1, 1, 1, {"33,00", "33,00", "33,00"}},
        {1, 0, 0, {"100,00", "0,00", "0,00"}},
        {2147483647, 0, 2147483647, {"50,00", "0,00", "50,00"}},
    };
    InfoPanel& p = MakePanel();
    for (const auto& k : cases) {
        p.ShowResults(Counts(k.correct, k.wrong, k.delayed), EncodeTime(1, 0, 0, 0));
        EXPECT_EQ(p.LProcPrawidlowe->Caption(), k.shares[0]) << k.correct << "/" << k.wrong << "/" << k.delayed;
        EXPECT_EQ(p.LProcBledne->Caption(), k.shares[1]);
        EXPECT_EQ(p.LProcOpoznione->Caption(), k.shares[2]);
        EXPECT_EQ(p.LPrawidlowe->Caption(), AnsiString(std::to_string(k.correct)));
    }
}

TEST_F(InfoPanelTest, FillsEveryValueFromTheRecordAndTheLimit) {
    InfoPanel& p = MakePanel();
    TRN_RESULTS& r = Counts(5, 2, 1);
    r.beginTime = EncodeDate(2026, 3, 9) + EncodeTime(8, 7, 6, 0);
    r.duration = EncodeTime(0, 12, 34, 0);
    r.levelStart = 2;
    r.levelStop = 5;
    r.correctionsTotal = 3;
    r.presentationsTotal = 0;
    p.ShowResults(r, EncodeTime(1, 0, 0, 0));
    EXPECT_TRUE(p.Visible());
    EXPECT_EQ(p.LZatrzymanie->Caption(), "09.03.2026 08:07:06");
    EXPECT_EQ(p.LCzasTreningu->Caption(), "00:12:34");
    // Limit less duration: 01:00:00 - 00:12:34.
    EXPECT_EQ(p.LCzasDoKonca->Caption(), "00:47:26");
    EXPECT_EQ(p.LPoziomPoczatkowy->Caption(), "2");
    EXPECT_EQ(p.LPoziomAktualny->Caption(), "5");
    EXPECT_EQ(p.LPoprawki->Caption(), "3");
    EXPECT_EQ(p.LPrezentacje->Caption(), "0");
    EXPECT_EQ(p.LBledne->Caption(), "2");
    EXPECT_EQ(p.LOpoznione->Caption(), "1");
    // 5 of 8 answers is 62.5 percent, cut to 62.
    EXPECT_EQ(p.LProcPrawidlowe->Caption(), "62,00");

    // Worked past the limit: the time left is negative and says so.
    r.duration = EncodeTime(1, 0, 30, 0);
    p.ShowResults(r, EncodeTime(1, 0, 0, 0));
    EXPECT_EQ(p.LCzasDoKonca->Caption(), "-00:00:30");
}

}  // namespace
