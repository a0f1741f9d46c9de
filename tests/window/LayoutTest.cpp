// The window's layout and how a task's items reach the answer panels.
#include <algorithm>
#include <set>

#include "FontCache.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

// Checks where the window puts its controls and how ShowTask spreads a task's items over the four
// answer panels of group 2. Positions are compared with figures worked out by hand for a client
// area of 1024x768 and for a window of 800x600. Item tests pass their own CCwiczenie to ShowTask
// and read the panels back with AnswerShown, since the order is shuffled. Others check the
// selection frame, the component names, drawn pixels, and what is freed on closing and made again
// on showing.
class LayoutTest : public WindowTest {};

TEST_F(LayoutTest, At1024x768TheAnswerPanelsFramesAndClickShapesStandWhereTheArithmeticPutsThem) {
    TZarvelinCzytMainForm& w = Started();
    ASSERT_EQ(w.ClientWidth(), 1024);
    ASSERT_EQ(w.ClientHeight(), 768);
    EXPECT_EQ(w.Bar()->BoundsRect(), Bounds(0, 672, 1024, 96));
    EXPECT_EQ(w.CenterPanel->BoundsRect(), Bounds(0, 0, 1024, 672));
    // Across the width, 76 + 398 + 76 + 398 + 76 = 1024, so the margins and the gap between the
    // columns are equal at this size.
    const TRect expected[] = {Bounds(76, 168, 398, 76), Bounds(550, 168, 398, 76), Bounds(76, 360, 398, 76),
                              Bounds(550, 360, 398, 76)};
    TShape* frames[] = {w.SRamkaOdpowiedzi1, w.SRamkaOdpowiedzi2, w.SRamkaOdpowiedzi3, w.SRamkaOdpowiedzi4};
    TShape* clicks[] = {w.Shape101, w.Shape102, w.Shape103, w.Shape104};
    for (int i = 0; i < 4; ++i) {
        const TRect r = expected[i];
        EXPECT_EQ(w.itemPanels[2][i]->BoundsRect(), r) << i;
        EXPECT_EQ(frames[i]->BoundsRect(), Rect(r.Left - 8, r.Top - 8, r.Right + 8, r.Bottom + 8)) << i;
        EXPECT_FALSE(frames[i]->Visible());
        EXPECT_EQ(clicks[i]->BoundsRect(), r) << i;
        // Brush and pen both take the centre panel's colour, so a click shape does not stand out
        // from its background.
        EXPECT_EQ(clicks[i]->Brush().Color, w.CenterPanel->Color());
        EXPECT_EQ(clicks[i]->Pen().Color, w.CenterPanel->Color());
    }
    // The instruction lines: 32 points (min(1024/32, 768/24) = 32, 32), tops 256 -+ 32.
    EXPECT_EQ(w.LInfo->Font().Size(), 32);
    // The two lines meet without a gap: the first ends at 224 + 64 = 288, where the second begins.
    EXPECT_EQ(w.LInfo->BoundsRect(), Bounds(0, 224, 1024, 64));
    EXPECT_EQ(w.LSecInfo->BoundsRect(), Bounds(0, 288, 1024, 64));
    EXPECT_EQ(LInfoText(), "Proszę wykluczyć to,");
    EXPECT_EQ(w.LSecInfo->Caption().ToUtf8(), "co nie pasuje do pozostałych elementów.");
    EXPECT_FALSE(w.CenterPanel->Visible());
}

TEST_F(LayoutTest, ResizingMovesPanelsFramesAndShapesTogetherButKeepsTheFontUntilTheNextTask) {
    TZarvelinCzytMainForm& w = Started();
    ToFirstTask();
    const int size = w.ItemFontSize();
    w.SetWindowState(wsNormal);
    w.SetBounds(0, 0, 800, 600);
    // c = 15, d = 60, e = 131, f = 75, g = 430, w = 310.
    EXPECT_EQ(w.itemPanels[2][3]->BoundsRect(), Bounds(430, 281, 310, 60));
    EXPECT_EQ(w.SRamkaOdpowiedzi4->BoundsRect(), Bounds(422, 273, 326, 76));
    EXPECT_EQ(w.Shape104->BoundsRect(), Bounds(430, 281, 310, 60));
    // The bar takes an eighth of the height, 600 / 8 = 75 here and 768 / 8 = 96 at the larger
    // size.
    EXPECT_EQ(w.Bar()->BoundsRect(), Bounds(0, 525, 800, 75));
    EXPECT_EQ(w.itemLabels[2][0]->Font().Size(), size);
    EXPECT_EQ(w.itemLabels[2][0]->BoundsRect(), Rect(0, 0, 310, 60));
}

TEST_F(LayoutTest, ItemsShareTheSmallestFittedSizeAndAreShuffledEachOnce) {
    TZarvelinCzytMainForm& w = Started();
    ToFirstTask();
    struct Case {
        std::vector<const char*> items;
        bool all48;
    };
    const Case cases[] = {
        {{"a", "b", "c", "d"}, true},
        {{"  a", "b  ", "c", "rzeczownik odmienny przez przypadki"}, false},
        {{"x", "y", "z"}, true},
    };
    for (const Case& c : cases) {
        CCwiczenie task;
        task.itemCount = static_cast<int>(c.items.size());
        for (int i = 0; i < task.itemCount; ++i) task.items[i] = AnsiString::FromUtf8(c.items[i]);
        w.ShowTask(task);
        // Multisets ignore the shuffled order but still count repeats, so equality means that each
        // item is shown exactly once. The given side is trimmed because the panels show items
        // without their outer spaces.
        std::multiset<std::string> shown, given;
        for (int i = 0; i < task.itemCount; ++i) {
            shown.insert(w.AnswerShown(i).ToUtf8());
            given.insert(task.items[i].Trim().ToUtf8());
            EXPECT_EQ(w.itemLabels[2][i]->Font().Size(), w.ItemFontSize());
            EXPECT_TRUE(w.itemPanels[2][i]->Visible());
            EXPECT_EQ(w.itemLabels[2][i]->BoundsRect(), Rect(0, 0, 398, 76));
        }
        EXPECT_EQ(shown, given);
        if (c.all48) {
            EXPECT_EQ(w.ItemFontSize(), 48);
        } else {
            // The first size at which the long text is at least 398 - 80 pixels wide.
            TFont f = w.itemLabels[2][0]->Font();
            f.SetSize(w.ItemFontSize());
            EXPECT_GE(fonts::Measure(f, task.items[3]).X, 318);
            // One size smaller must fall short of 318 pixels. Together with the check above, this
            // pins the fitted size to the first one that reaches the limit.
            f.SetSize(w.ItemFontSize() - 1);
            EXPECT_LT(fonts::Measure(f, task.items[3]).X, 318);
        }
    }
    // The three-item set after a four-item one: the fourth panel goes, with nothing in it.
    EXPECT_FALSE(w.Panel24->Visible());
    EXPECT_EQ(w.AnswerShown(3), AnsiString());
    // Groups 0 and 1 have panels of their own, which must stay hidden while group 2 shows the
    // answers.
    for (int g = 0; g < 2; ++g)
        for (int i = 0; i < 4; ++i) EXPECT_FALSE(w.itemPanels[g][i]->Visible());
}

TEST_F(LayoutTest, EveryOrderOfFourItemsComesUp) {
    TZarvelinCzytMainForm& w = Started();
    ToFirstTask();
    CCwiczenie task;
    task.itemCount = 4;
    const char* items[] = {"a", "b", "c", "d"};
    for (int i = 0; i < 4; ++i) task.items[i] = items[i];
    std::set<std::string> orders;
    for (int round = 0; round < 400; ++round) {
        w.ShowTask(task);
        std::string order;
        for (int i = 0; i < 4; ++i) order += w.AnswerShown(i).str();
        orders.insert(order);
    }
    // Four items have 4! = 24 orders. With an even shuffle, 400 rounds would miss one of them
    // about once in a million runs, and the fixed seed in Make keeps the sequence the same from
    // run to run.
    EXPECT_EQ(orders.size(), 24u);
}

TEST_F(LayoutTest, TheSelectionFrameSurroundsItsPanelAndRemembersWhereItIs) {
    TZarvelinCzytMainForm& w = Started();
    ToFirstTask();
    EXPECT_EQ(w.SKursor->BoundsRect(), Bounds(68, 160, 414, 92));
    EXPECT_TRUE(w.SKursor->Visible());
    EXPECT_EQ(w.SKursor->Brush().Color, 65535);
    EXPECT_EQ(w.SKursor->Pen().Width, 8);
    w.SelectAnswer(2, 3);
    // Panel 3 stands at 550, 360 and measures 398 by 76. With 8 pixels added on each side, the
    // frame starts at 542, 352 and measures 414 by 92.
    EXPECT_EQ(w.SKursor->BoundsRect(), Bounds(542, 352, 414, 92));
    EXPECT_EQ(Task().cursorGroup, 2);
    EXPECT_EQ(Task().cursorIndex, 3);
    w.ResetTaskView();
    EXPECT_FALSE(w.SKursor->Visible());
    EXPECT_EQ(w.SKursor->Brush().Color, 32768);
    EXPECT_EQ(Task().cursorGroup, 0);
    EXPECT_FALSE(ButtonShown(w.Bar()->PGotowe));
}

TEST_F(LayoutTest, ComponentsCarryTheirNamesSoScriptsFindThem) {
    TZarvelinCzytMainForm& w = Started();
    for (const char* name : {"LInfo", "LSecInfo", "CenterPanel", "Panel21", "Panel24", "Shape21", "SKursor",
                             "SRamkaOdpowiedzi1", "SRamkaOdpowiedzi4", "Shape101", "Shape104", "TimerSec",
                             "TimerOpoznienie"})
        EXPECT_NE(w.FindComponent(name), nullptr) << name;
    EXPECT_EQ(w.FindChildControl("SRamkaOdpowiedzi3"), w.SRamkaOdpowiedzi3);
    // Labels count from 0 and panel names from 1, so label 1 of group 2 belongs to Panel22.
    EXPECT_EQ(w.itemLabels[2][1]->Parent(), w.Panel22);
}

TEST_F(LayoutTest, AnAnswerPanelShowsItsFramedFaceAndNothingOfTheEmptiedDesignLabel) {
    TZarvelinCzytMainForm& w = Started();
    ToFirstTask();
    const TBitmap shot = RenderForm(w);
    const TPoint at = w.Panel22->OriginInForm();
    EXPECT_EQ(shot.Pixel(at.X + 1, at.Y + 1), ColorToArgb(0x008000));           // the shape's pen
    EXPECT_EQ(shot.Pixel(at.X + 4, at.Y + 4), ColorToArgb(15859198));           // its brush
    EXPECT_EQ(shot.Pixel(at.X - 4, at.Y - 4), ColorToArgb(10801789));           // no frame here
    const TPoint first = w.Panel21->OriginInForm();
    // Index 0 is selected when a task appears, so the frame is around Panel21. Its pen is 8 pixels
    // wide and it reaches 8 pixels beyond the panel, which puts a point 4 pixels outside in the
    // middle of the line.
    EXPECT_EQ(shot.Pixel(first.X - 4, first.Y - 4), ColorToArgb(256508));       // the selection frame
}

TEST_F(LayoutTest, TheItemLabelsAndTheBarLiveOnlyWhileTheWindowIsShown) {
    TZarvelinCzytMainForm& w = Started();
    EXPECT_NE(w.Bar(), nullptr);
    EXPECT_NE(w.itemLabels[0][0], nullptr);
    w.Close();
    // Lets deletions put off during Close take place before the pointers and the child count are
    // checked.
    ProcessDeferredDeletes();
    EXPECT_EQ(w.Bar(), nullptr);
    for (auto& group : w.itemLabels)
        for (TLabel* l : group) EXPECT_EQ(l, nullptr);
    EXPECT_EQ(w.Panel21->ControlCount(), 2);  // its shape and the design's emptied label
    w.Show();
    // Showing the same window again must build a new bar and new labels, since closing left their
    // pointers null.
    EXPECT_NE(w.Bar(), nullptr);
    EXPECT_NE(w.itemLabels[2][3], nullptr);
}

}  // namespace
}  // namespace window_test
