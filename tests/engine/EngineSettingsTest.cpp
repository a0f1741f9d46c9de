// The engine against real settings controls: reading them at the start of a training,
// writing a new level back, the level counts, and the settings text in the closing line.
#include <gtest/gtest.h>

#include <memory>

#include "CheckBox.h"
#include "ComboBox.h"
#include "Edit.h"
#include "EngineFixture.h"
#include "RadioButton.h"
#include "SettingsLink.h"
#include "UpDown.h"

namespace engine_test {
namespace {

// The controls the engine reads, as a freshly built settings panel holds them. One owner
// frees them all.
struct Panel {
    // The defaults here are what the "fresh panel" case checks: switches on mean their number
    // counts, switches off leave the number in the edit but out of use. EMinLiczbaZadan is left
    // unset, so cases that need it add it themselves.
    Panel() {
        link.EPoziom = Edit("1");
        link.UDPoziom = UpDown(link.EPoziom, 1, 100, 1);
        link.ECzasTreningu = Edit("30");
        link.CkCzasTreningu = Check(true);
        link.ECzasReakcji = Edit("3");
        link.CkCzasReakcji = Check(false);
        link.ELiczbaPoprawek = Edit("2");
        link.CkLiczbaPoprawek = Check(true);
        link.CBInfoPanel = List({"brak", "poziom", "wszystko"}, 1);
        link.CBSzybkosc = List({"wolne", "normalne", "szybkie"}, 1);
        link.EPoziomWyzszy = Edit("80");
        link.EPoziomNizszy = Edit("60");
        link.CkKlawiatura = Check(true);
        link.CkPanel = Check(false);
        link.CkMysz = Check(true);
        link.CkEkran = Check(false);
        link.CkInformacjaWzrokowa = Check(true);
        link.CkInformacjaSluchowa = Check(false);
        link.CkInformacjaZmianyPoziomu = Check(false);
        link.CkPoziomMaterial = Check(false);
        link.RBZarvelin = Radio(true);
        link.RBDodatkowy = Radio(false);
        link.EPoziomMaterial = Edit("1");
        link.UDPoziomMaterial = UpDown(link.EPoziomMaterial, 1, 100, 1);
        // Both callbacks hold this panel's address, so a Panel must stay where it was built; the
        // fixture keeps it behind a unique_ptr. The text is returned as it is at the time of the
        // call, so a test may change props after the engine is linked.
        link.captureProps = [this] { return props; };
        // Notes the calls in order and touches no control, so a changed spin range cannot come
        // from here.
        link.setLevelCount = [this](int which, int count) { counts.push_back({which, count}); };
    }

    TEdit* Edit(const char* text) {
        auto* e = new TEdit(&owner);
        e->SetText(text);
        return e;
    }
    // The edit passed in already shows the same number as position, so the pair agrees before the
    // engine reads or moves it.
    TUpDown* UpDown(TEdit* edit, int min, int max, int position) {
        auto* u = new TUpDown(&owner);
        u->SetMin(min);
        u->SetMax(max);
        u->SetPosition(position);
        u->SetAssociate(edit);
        return u;
    }
    TCheckBox* Check(bool on) {
        auto* c = new TCheckBox(&owner);
        c->SetChecked(on, AllowCallback::No);
        return c;
    }
    TRadioButton* Radio(bool on) {
        auto* r = new TRadioButton(&owner);
        r->SetChecked(on, AllowCallback::No);
        return r;
    }
    // The items go in before the index is set, because the index refers to an item already in the
    // list; -1 stands for no choice.
    TComboBox* List(std::initializer_list<const char*> items, int index) {
        auto* l = new TComboBox(&owner);
        l->SetStyle(csDropDownList);
        for (const char* item : items) l->Items().Add(item);
        l->SetItemIndex(index);
        return l;
    }

    // Declared first, so it exists before the constructor body creates controls on it and is
    // destroyed last, after the link that points at those controls.
    TComponent owner{nullptr};
    SettingsLink link;
    AnsiString props;
    std::vector<std::pair<int, int>> counts;
};

// Hides the base Engine() with one that also links a panel. The engine is given the address of
// panel->link, so a test that replaces the panel has to build a new engine after it.
class EngineSettingsTest : public EngineFixture {
protected:
    // The links and the message handler go in before LoadMaterial(), since the load already
    // reports the level counts through the settings link. Messages land in a list, so a test can
    // count them as well as read them.
    std::unique_ptr<CZarvelinCzyt> Engine(const std::string& utf8Material) {
        WriteArchive(ArchivePath(), utf8Material);
        auto engine = std::make_unique<CZarvelinCzyt>();
        engine->SetWindowLink(&window);
        engine->SetSettingsLink(&panel->link);
        engine->showMessage = [this](const AnsiString& text) { messages.push_back(text.ToUtf8()); };
        EXPECT_TRUE(engine->LoadMaterial());
        return engine;
    }

    std::unique_ptr<Panel> panel = std::make_unique<Panel>();
    std::vector<std::string> messages;
};

// Four levels give a running 1, 2, 3, 4 under number 0 while they are read, then three closing
// calls: 4 again under 0, 4 under 1 and 0 under 2.
TEST_F(EngineSettingsTest, TheLoaderHandsTheLevelCountsToThePanel) {
    auto e = Engine(Levels({1, 1, 1, 1}));
    EXPECT_EQ(panel->counts, (std::vector<std::pair<int, int>>{{0, 1}, {0, 2}, {0, 3}, {0, 4}, {0, 4}, {1, 4}, {2, 0}}));
    // The spin started with a maximum of 100 and the panel's callback only takes notes, so the
    // range was narrowed through the link's own control pointer.
    EXPECT_EQ(panel->link.UDPoziom->Max(), 4);
}

// Each case changes a fresh panel, reads it once and expects the settings, no message and exactly
// one log line. The material has a single level, yet a level text of 4 is read as it stands:
// reading does not clamp to the level count.
TEST_F(EngineSettingsTest, ReadingThePanel) {
    struct Case {
        const char* name;
        // Runs after the load and before the read, so the load cannot overwrite what a case sets.
        std::function<void(Panel&)> change;
        std::function<void(const CProperties&)> check;
        const char* logged;
    };
    const Case cases[] = {
        {"fresh panel", [](Panel&) {},
         [](const CProperties& s) {
             // The panel and the log count levels from 1, the settings from 0: the text "1"
             // becomes 0 and is logged as Poziom=1.
             EXPECT_EQ(s.level, 0);
             EXPECT_EQ(s.trainingMinutes, 30);
             EXPECT_EQ(s.taskMinutes, kUnlimitedMinutes);  // reaction time switched off
             EXPECT_EQ(s.maxCorrections, 2);
             EXPECT_EQ(s.minTasks, 3);  // this panel has no minimum-tasks row
             EXPECT_EQ(s.upperPercent, 80);
             EXPECT_EQ(s.lowerPercent, 60);
             // The tempo is the list index plus one (1 gives 2), while infoMode below is the index
             // unchanged.
             EXPECT_EQ(s.tempo, 2);
             EXPECT_EQ(s.infoMode, 1);
             EXPECT_FALSE(s.materialCw);
             EXPECT_EQ(s.category, 0);
             EXPECT_EQ(s.materialLevel, 0);
             // frameAnswer has no control in this panel; true is also the value a new engine
             // holds.
             EXPECT_TRUE(s.frameAnswer && s.useKeyboard && s.useMouse && s.visualFeedback);
             EXPECT_FALSE(s.usePanel || s.touchScreen || s.soundFeedback || s.levelNotices);
         },
         "Właściwości: Poziom=1;PozMaterial=1;CzasTreningu=30;MaterialCw=0;Kategoria=0;"},
        {"numbers and switches",
         [](Panel& p) {
             p.link.EPoziom->SetText("4");
             // With the switch on, the text "2" counts; with it off the result would be
             // kUnlimitedMinutes, as in the fresh panel.
             p.link.CkCzasReakcji->SetChecked(true, AllowCallback::No);
             p.link.ECzasReakcji->SetText("2");
             p.link.EPoziomWyzszy->SetText("90");
             p.link.EPoziomNizszy->SetText("40");
             p.link.CBSzybkosc->SetItemIndex(2);
             // No choice passes through as infoMode -1. For the tempo list the same index gives 0,
             // as the last case shows.
             p.link.CBInfoPanel->SetItemIndex(-1);
             p.link.CkInformacjaSluchowa->SetChecked(true, AllowCallback::No);
             p.link.CkInformacjaZmianyPoziomu->SetChecked(true, AllowCallback::No);
             p.link.CkPanel->SetChecked(true, AllowCallback::No);
             p.link.CkKlawiatura->SetChecked(false, AllowCallback::No);
             p.link.EMinLiczbaZadan = p.Edit("5");
         },
         [](const CProperties& s) {
             EXPECT_EQ(s.level, 3);
             EXPECT_EQ(s.taskMinutes, 2);
             EXPECT_EQ(s.upperPercent, 90);
             EXPECT_EQ(s.lowerPercent, 40);
             EXPECT_EQ(s.tempo, 3);
             EXPECT_EQ(s.infoMode, -1);
             EXPECT_EQ(s.minTasks, 5);
             EXPECT_TRUE(s.soundFeedback && s.levelNotices && s.usePanel);
             EXPECT_FALSE(s.useKeyboard);
         },
         "Właściwości: Poziom=4;PozMaterial=1;CzasTreningu=30;MaterialCw=0;Kategoria=0;"},
        {"training time switched off",
         [](Panel& p) {
             // The switch outranks the text: 45 is ignored, and the log shows the value of
             // kUnlimitedMinutes, 1380.
             p.link.CkCzasTreningu->SetChecked(false, AllowCallback::No);
             p.link.ECzasTreningu->SetText("45");
         },
         [](const CProperties& s) { EXPECT_EQ(s.trainingMinutes, kUnlimitedMinutes); },
         "Właściwości: Poziom=1;PozMaterial=1;CzasTreningu=1380;MaterialCw=0;Kategoria=0;"},
        {"corrections switched off", [](Panel& p) { p.link.CkLiczbaPoprawek->SetChecked(false, AllowCallback::No); },
         [](const CProperties& s) { EXPECT_EQ(s.maxCorrections, 0); },
         "Właściwości: Poziom=1;PozMaterial=1;CzasTreningu=30;MaterialCw=0;Kategoria=0;"},
        {"touch screen brings the mouse",
         [](Panel& p) {
             // The mouse box is cleared as well, so useMouse can only come from the touch screen
             // switch.
             p.link.CkEkran->SetChecked(true, AllowCallback::No);
             p.link.CkMysz->SetChecked(false, AllowCallback::No);
         },
         [](const CProperties& s) { EXPECT_TRUE(s.touchScreen && s.useMouse); },
         "Właściwości: Poziom=1;PozMaterial=1;CzasTreningu=30;MaterialCw=0;Kategoria=0;"},
        {"exercise material, additional",
         [](Panel& p) {
             // Material level text "3" becomes index 2, the additional button gives category 1,
             // and an empty tempo choice gives -1 + 1 = 0.
             p.link.CkPoziomMaterial->SetChecked(true, AllowCallback::No);
             p.link.RBZarvelin->SetChecked(false, AllowCallback::No);
             p.link.RBDodatkowy->SetChecked(true, AllowCallback::No);
             p.link.EPoziomMaterial->SetText("3");
             p.link.CBSzybkosc->SetItemIndex(-1);
         },
         [](const CProperties& s) {
             EXPECT_TRUE(s.materialCw);
             EXPECT_EQ(s.category, 1);
             EXPECT_EQ(s.materialLevel, 2);
             EXPECT_EQ(s.tempo, 0);
         },
         "Właściwości: Poziom=1;PozMaterial=3;CzasTreningu=30;MaterialCw=1;Kategoria=1;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one log path and one virtual day, so the old file must go for the single
        // expected line to be this case's.
        fs::remove(LogPath());
        // The panel is replaced before the engine is built, because the engine takes the address
        // of its link. The previous engine ended with the previous turn of the loop.
        panel = std::make_unique<Panel>();
        auto e = Engine(Levels({1}));
        c.change(*panel);
        e->SetPropertiesFromForm();
        c.check(e->settings);
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(EngineLogLines(), (std::vector<std::string>{c.logged}));
    }
}

// The fields are read in a fixed order: level and training time are already stored when the
// reaction time fails, and the corrections and switches after it are not reached.
TEST_F(EngineSettingsTest, ABadNumberStopsTheCopyThereWithAMessageAndNoLogLine) {
    auto e = Engine(Levels({1}));
    panel->link.EPoziom->SetText("3");
    panel->link.ECzasTreningu->SetText("20");
    // The reaction time switch is off, yet its text is still converted, so a bad text stops the
    // read even when its value would not be used.
    panel->link.ECzasReakcji->SetText("x");
    panel->link.ELiczbaPoprawek->SetText("1");
    panel->link.CkCzasReakcji->SetChecked(false, AllowCallback::No);
    panel->link.CkInformacjaSluchowa->SetChecked(true, AllowCallback::No);
    e->SetPropertiesFromForm();
    EXPECT_EQ(messages, (std::vector<std::string>{"ZarvelinCzyt - Błąd w funkcji SetPropertiesFromForm()."}));
    EXPECT_EQ(e->settings.level, 2);
    EXPECT_EQ(e->settings.trainingMinutes, 20);
    EXPECT_EQ(e->settings.taskMinutes, 5);      // as it was, and not switched off either
    EXPECT_EQ(e->settings.maxCorrections, 2);
    EXPECT_FALSE(e->settings.soundFeedback);
    EXPECT_TRUE(EngineLogLines().empty());

    // A text the material level cannot be: said once, the level held, the rest read.
    messages.clear();
    panel->link.ECzasReakcji->SetText("3");
    panel->link.EPoziomMaterial->SetText("");
    // A value no control shows and no default has, so finding 4 afterwards proves the field was
    // left alone.
    e->settings.materialLevel = 4;
    e->SetPropertiesFromForm();
    EXPECT_EQ(messages.size(), 1u);
    EXPECT_EQ(e->settings.materialLevel, 4);
    EXPECT_TRUE(e->settings.soundFeedback);
    // One line in total: the failed read above wrote none, this one completes and writes its own.
    EXPECT_EQ(EngineLogLines().size(), 1u);
}

TEST_F(EngineSettingsTest, ANewLevelIsWrittenBackAndCarriesIntoTheNextTraining) {
    auto e = Engine(Levels({2, 2, 2, 2}));
    panel->link.EPoziom->SetText("2");
    e->SetPropertiesFromForm();
    e->ResetTraining();
    // The level has two sets, so the third NextTask() finds them used up and evaluates first: 2 of
    // 2 is 100 %, and index 1 moves to 2, shown as "3". The third task gets no record because it
    // is drawn only to set off the evaluation.
    for (int i = 0; i < 3; ++i) {  // two right answers, then the pass is evaluated
        e->NextTask(e->AbsoluteLevel());
        if (i < 2) e->records.push_back(Rec(true, 3, 0, 0, 2));
    }
    EXPECT_EQ(panel->link.EPoziom->Text(), "3");
    EXPECT_EQ(panel->link.UDPoziom->Position(), 3);
    e->CloseTraining(false, nullptr);

    // Reading the panel again must give the level the engine wrote, or the next training would
    // fall back to the old one.
    e->SetPropertiesFromForm();
    EXPECT_EQ(e->settings.level, 2);

    // In material mode the material pair moves, and the tempo choice is written as well.
    panel->link.CkPoziomMaterial->SetChecked(true, AllowCallback::No);
    panel->link.EPoziomMaterial->SetText("2");
    panel->link.CBSzybkosc->SetItemIndex(0);
    e->SetPropertiesFromForm();
    // Set behind the panel's back, where index 0 was read as tempo 1. The list ending on index 2
    // shows that the tempo is written back as tempo minus one.
    e->settings.tempo = 3;
    e->ResetTraining();
    // Two wrong answers make 0 %, below the lower threshold of 60, so material level index 1 drops
    // to 0 and its edit shows "1".
    for (int i = 0; i < 3; ++i) {
        e->NextTask(e->AbsoluteLevel());
        if (i < 2) e->records.push_back(Rec(false, 3, 0, 0, 2));
    }
    EXPECT_EQ(e->settings.materialLevel, 0);
    EXPECT_EQ(panel->link.EPoziomMaterial->Text(), "1");
    EXPECT_EQ(panel->link.UDPoziomMaterial->Position(), 1);
    EXPECT_EQ(panel->link.CBSzybkosc->ItemIndex(), 2);
    EXPECT_EQ(panel->link.EPoziom->Text(), "3");  // the general level stays
}

TEST_F(EngineSettingsTest, TheLogLinesOfATrainingAsWritten) {
    auto e = Engine(Levels({1, 10, 1}));
    panel->link.EPoziom->SetText("2");
    panel->link.EPoziomMaterial->SetText("2");
    panel->props = "ZarvelinCzytECzasTreningu=30; ZarvelinCzytEPoziom=3; ";
    e->SetPropertiesFromForm();
    e->ResetTraining();
    // Ten sets, so the eleventh call evaluates: 9 of 10 right. Only the tenth record carries level
    // 3, which is where LevelStop=3 comes from.
    for (int i = 0; i < 11; ++i) {
        e->NextTask(e->AbsoluteLevel());
        if (i < 10) e->records.push_back(Rec(i != 4, 3, 0, 0, i < 9 ? 2 : 3));
    }
    // 3723 s is 1 h, 2 min and 3 s, the CzasPracy of the closing line.
    Advance(3723);
    AnsiString props;
    // The text is copied inside the callback, because closing the training takes it out of the
    // record. The log line drops the ZarvelinCzyt prefix and the blanks from it; the record does
    // not. Percent is 99 despite the user's break, as ten tasks exceed the minimum of three.
    e->CloseTraining(true, [&](TRN_RESULTS& r) { props = ResultProps(r); });
    EXPECT_EQ(props, panel->props);  // the record keeps the control names whole
    EXPECT_EQ(EngineLogLines(), (std::vector<std::string>{
                                    "Właściwości: Poziom=2;PozMaterial=2;CzasTreningu=30;MaterialCw=0;Kategoria=0;",
                                    "Ustawienia: LevelStart=2;LevelStop=3;Correct=9;Incorrect=1;Total=10;TimeExp=0;",
                                    "Zamknięcie: Ekranow=10;CzasPracy=01:02:03;Percent=99;UsrBreak=1;"
                                    "Props=ECzasTreningu=30;EPoziom=3;Script=;",
                                }));
}

}  // namespace
}  // namespace engine_test
