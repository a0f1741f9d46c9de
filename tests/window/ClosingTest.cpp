// Whole trainings as the host runs them, and every way one ends: the callback's record, the
// closing line, Escape, a material that failed, an error raised during the training.
#include <fstream>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "TrnResults.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

// What the host's callback saw, copied while the record was valid.
struct Delivered {
    TRN_RESULTS record{};
    std::string props;
};
// The host callback is a plain function that gets no context of its own, so what it saw has to go
// through a global. SetUp empties it for each test.
std::vector<Delivered> g_delivered;

// The text is taken from the live record, while the copy has its two pointers cleared: the window
// resets the record after the callback, and a copied pointer could then be left dangling.
void Collect(TRN_RESULTS* r) {
    Delivered d;
    d.record = *r;
    d.record.props = d.record.script = nullptr;
    d.props = ResultProps(*r).ToUtf8();
    g_delivered.push_back(d);
}

class ClosingTest : public WindowTest {
protected:
    void SetUp() override {
        WindowTest::SetUp();
        g_delivered.clear();
    }

    // Returns the log lines containing the prefix, cut so that they start with it, which drops
    // whatever stands before. The log is converted to UTF-8 because the prefix is a UTF-8 literal.
    // The path has a fixed date, so entries written on another virtual day are not found, and a
    // log that cannot be opened gives an empty list.
    std::vector<std::string> LogTail(const char* prefix) const {
        std::ifstream in(root + "/Log/qel_ZarvelinCzyt/2013-05-14.log", std::ios::binary);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            const std::string text = AnsiString(line).ToUtf8();
            const auto at = text.find(prefix);
            if (at != std::string::npos) lines.push_back(text.substr(at));
        }
        return lines;
    }
};

TEST_F(ClosingTest, AWholeTrainingReachesTheHostOnceWithItsCountsItsValuesAndABreakByEscape) {
    // With no corrections allowed the wrong answer closes its task at once and counts as
    // incorrect, instead of coming back for another try.
    SetCorrections(0);
    Make();
    window->SetCallbackFunction(Collect);
    int calls = 0;
    // Plays the patient while RunTraining holds the test: it looks twice a virtual second, answers
    // when a task is open and books its own next call. It ends when the window is hidden or after
    // it has pressed Escape. It captures by reference, so it and `calls` must live until
    // RunTraining returns.
    std::function<void()> patient = [&] {
        if (!window->Visible()) return;
        if (Task().phase == 0 && Task().itemCount > 0) {
            if (calls == 3) {
                backend.PressKey(window, VK_ESCAPE);
                return;
            }
            // Calls 0 and 2 answer right and call 1 wrong, which gives the 2 correct and 1
            // incorrect checked below.
            ClickAnswer(calls == 1 ? WrongIndex() : RightIndex());
            ClickGotowe();
            ++calls;
        }
        backend.After(500, patient);
    };
    // Booked beforehand, since RunTraining returns only when the training is over.
    backend.After(500, patient);
    EXPECT_EQ(window->RunTraining(7, 42), 0);
    ASSERT_EQ(g_delivered.size(), 1u);
    const TRN_RESULTS& r = g_delivered[0].record;
    EXPECT_EQ(r.hostParam1, 7);
    EXPECT_EQ(r.hostParam2, 42);
    EXPECT_EQ(r.taskCount, 3);
    EXPECT_EQ(r.correctCount, 2);
    EXPECT_EQ(r.incorrectCount, 1);
    EXPECT_EQ(r.levelStart, 1);
    EXPECT_EQ(r.levelStop, 1);
    // This is not the plain share of right answers, which would be about 67 for two of three.
    EXPECT_EQ(r.percent, 99.0);
    EXPECT_EQ(r.userBreak, 1);
    EXPECT_GT(r.duration, 0.0);
    EXPECT_NE(g_delivered[0].props.find("ZarvelinCzytEPoziom=1; "), std::string::npos);
    // Handed over, the record is back in its initial state, the host's values kept.
    const TRN_RESULTS& after = window->Engine().results.record;
    // The copy in g_delivered still has the counts, so the record was reset after the callback and
    // not before it.
    EXPECT_EQ(after.taskCount, 0);
    EXPECT_EQ(after.props, nullptr);
    EXPECT_EQ(after.hostParam1, 7);
    const auto closing = LogTail("Zamknięcie: ");
    ASSERT_EQ(closing.size(), 1u);
    // rfind with position 0 can match only at the start, so this is a test for the beginning of
    // the line. The working time that follows is left open.
    EXPECT_EQ(closing[0].rfind("Zamknięcie: Ekranow=3;CzasPracy=", 0), 0u) << closing[0];
    EXPECT_NE(closing[0].find(";Percent=99;UsrBreak=1;Props="), std::string::npos) << closing[0];
    // "Script=;" is exactly eight characters, so the line ends with an empty script field.
    EXPECT_EQ(closing[0].substr(closing[0].size() - 8), "Script=;");

    // The next training: the new host values, nothing of the last one.
    backend.After(100, [&] { backend.PressKey(window, VK_ESCAPE); });
    EXPECT_EQ(window->RunTraining(1, 2), 0);
    ASSERT_EQ(g_delivered.size(), 2u);
    EXPECT_EQ(g_delivered[1].record.hostParam1, 1);
    EXPECT_EQ(g_delivered[1].record.hostParam2, 2);
    EXPECT_EQ(g_delivered[1].record.taskCount, 0);
    // Escape came during the instruction, before any task, so levelStart still has its initial
    // 100, not the 1 of the first training.
    EXPECT_EQ(g_delivered[1].record.levelStart, 100);
    EXPECT_EQ(g_delivered[1].record.percent, 0.0);
    // The closing lines are appended: the second training leaves the first one's line in the log.
    EXPECT_EQ(LogTail("Zamknięcie: ").size(), 2u);
}

TEST_F(ClosingTest, MadeThroughTheApplicationItReadsTheSettingsFormMadeBeforeIt) {
    WriteTestArchive();
    TZarvelinCzytPanelForm* form = nullptr;
    app->CreateForm(form);
    // Set before the window is created, because the window takes the level from this form.
    form->EPoziom->SetText("2");
    form->UDPoziom->SetPosition(2);
    app->CreateForm(window);
    ASSERT_FALSE(window->LoadFailed());
    // The loader told this form how many levels there are.
    EXPECT_EQ(form->UDPoziom->Max(), 2);
    window->Show();
    // The two level values differ here: the 2 chosen on the form arrives in levelShown, while
    // Props().level is 1.
    EXPECT_EQ(Props().level, 1);
    EXPECT_EQ(window->levelShown, 2);
    window->Close();
    // Taken down in reverse order of making, the window before the form it read. Nulling the
    // pointer keeps later code from reaching the freed window.
    delete window;
    window = nullptr;
    delete form;
}

TEST_F(ClosingTest, TwoTasksOfThreeRequiredCountForNothing) {
    SetCorrections(0);
    Make();
    window->SetCallbackFunction(Collect);
    Started();
    for (int i = 0; i < 2; ++i) {
        ToFirstTask();
        Answer(RightIndex());
        // Seven ticks carry a right answer through at tempo one: two answered, four evaluated, one
        // finished. After that the task is counted and the next one is open.
        Ticks(7);
    }
    Key(VK_ESCAPE);
    // Escape leads to the closing phase, and the window closes and reports after its eight ticks.
    Ticks(8);
    ASSERT_EQ(g_delivered.size(), 1u);
    EXPECT_EQ(g_delivered[0].record.taskCount, 2);
    // Both answers were right, yet the percentage is 0; with three tasks done, as in the whole
    // training above, it is worked out.
    EXPECT_EQ(g_delivered[0].record.percent, 0.0);
    EXPECT_NE(LogTail("Zamknięcie: ")[0].find(";Percent=0;"), std::string::npos);
}

TEST_F(ClosingTest, EscapeDuringAPauseEndsTheTrainingWithTheSummaryGone) {
    Make();
    window->SetCallbackFunction(Collect);
    Started();
    ToFirstTask();
    Key(VK_PAUSE);
    ASSERT_TRUE(window->Summary()->Visible());
    // The pause must not swallow the key: the summary has to go and the closing phase begin, just
    // as outside a pause.
    Key(VK_ESCAPE);
    EXPECT_FALSE(window->Summary()->Visible());
    EXPECT_EQ(LInfoText(), "KONIEC TRENINGU");
    EXPECT_EQ(Task().phase, 8);
    // Ticks lists the phase in which each tick began, so eight 8s mean the window closed on the
    // eighth.
    EXPECT_EQ(Ticks(8), std::vector<int>(8, 8));
    EXPECT_FALSE(window->Visible());
    ASSERT_EQ(g_delivered.size(), 1u);
    EXPECT_EQ(g_delivered[0].record.userBreak, 1);
    // A second Escape in phase 8 closes at once.
    g_delivered.clear();
    Started();
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(g_delivered.size(), 1u);
}

TEST_F(ClosingTest, EscapeWhileTheTrainingTimeIsUpClosesAtOnceAsABreak) {
    SetTrainingMinutes(1);
    Make();
    window->SetCallbackFunction(Collect);
    Started();
    ToFirstTask();
    // The training's minute runs out while the task is still open. The task may be finished, and
    // only then does phase 12 with its notice appear.
    Ticks(60);
    Answer(RightIndex());
    TicksUntil(12);
    ASSERT_EQ(LInfoText(), "MINĄŁ CZAS TRENINGU");
    // Phase 12 already is an ending, so Escape skips the eight closing ticks but still marks the
    // training as broken off by the user.
    Key(VK_ESCAPE);
    EXPECT_FALSE(window->Visible());
    ASSERT_EQ(g_delivered.size(), 1u);
    EXPECT_EQ(g_delivered[0].record.userBreak, 1);
    // The task finished after the minute was up still counts.
    EXPECT_EQ(g_delivered[0].record.taskCount, 1);
}

TEST_F(ClosingTest, AWindowWhoseMaterialFailedClosesAtOnceAndStillReportsAnEmptyTraining) {
    // No archive at all.
    window = new TZarvelinCzytMainForm(app.get(), settings.get());
    EXPECT_TRUE(window->LoadFailed());
    // A window that failed to load has no summary, so code that uses it must check for null first.
    EXPECT_EQ(window->Summary(), nullptr);
    window->SetCallbackFunction(Collect);
    // Failed material is no failure of the showing: the result is 0, and the host learns of it
    // through an empty record.
    EXPECT_EQ(window->RunTraining(3, 4), 0);
    ASSERT_EQ(g_delivered.size(), 1u);
    EXPECT_EQ(g_delivered[0].record.taskCount, 0);
    EXPECT_EQ(g_delivered[0].record.hostParam1, 3);
    EXPECT_EQ(g_delivered[0].record.levelStart, 100);
    // The reaction minimum keeps its starting value when no task was answered.
    EXPECT_FLOAT_EQ(g_delivered[0].record.minReaction, 60.0f);
    EXPECT_EQ(LogTail("Zamknięcie: ").size(), 1u);

    // An archive without the material.
    delete window;
    window = nullptr;
    ::WriteArchive(ArchivePath(), {{"_ping_zle.wav", Wave(10), kEntryWave}});
    window = new TZarvelinCzytMainForm(app.get(), settings.get());
    // The archive opens this time but holds just one ping, and a window without its exercise
    // material counts as failed all the same.
    EXPECT_TRUE(window->LoadFailed());
}

// A sound device that breaks in the middle of a training.
class BrokenSound : public SoundService {
public:
    // Asynchronous sounds, such as the spoken instruction, are accepted, so the training gets as
    // far as its first ping. That one is played synchronously from memory and throws.
    bool PlayMemory(const void*, std::size_t, unsigned flags) override {
        if (!(flags & SND_ASYNC)) throw std::runtime_error("device gone");
        return true;
    }
    bool PlayFile(const AnsiString&, unsigned) override { return true; }
    void Stop() override {}
};

TEST_F(ClosingTest, AnErrorRaisedDuringTheTrainingIsShownClosesTheWindowAndFailsTheShowing) {
    BrokenSound broken;
    SetSoundService(&broken);
    // With spoken feedback off no ping would be played and nothing would throw.
    settings->CkInformacjaSluchowa->SetChecked(true, AllowCallback::No);
    Make();
    window->SetCallbackFunction(Collect);
    // The instruction takes seven ticks at tempo one, so 7.5 seconds falls between two ticks with
    // the first task open. Confirming without a choice answers with the top left panel, and right
    // or wrong, a ping follows.
    backend.After(7500, [&] {
        ClickGotowe();  // the ping of the evaluation two ticks later throws
    });
    EXPECT_EQ(window->RunTraining(5, 6), -1);
    // The broken service is a local of this test, so it is replaced before it goes out of scope,
    // and the later training needs a working one.
    SetSoundService(&sound);
    ASSERT_EQ(backend.messages.size(), 1u);
    EXPECT_EQ(backend.messages[0].text, AnsiString("device gone"));
    EXPECT_FALSE(window->Visible());
    ASSERT_EQ(g_delivered.size(), 1u);  // the closing still reported
    EXPECT_EQ(g_delivered[0].record.hostParam1, 5);
    // A timer left running would keep ticking in a window that is already closed.
    EXPECT_FALSE(window->TimerSec->Enabled());

    // The next training runs normally again.
    backend.After(100, [&] { backend.PressKey(window, VK_ESCAPE); });
    // The first Escape starts the closing phase and the second, 100 ms later, closes at once.
    backend.After(200, [&] { backend.PressKey(window, VK_ESCAPE); });
    EXPECT_EQ(window->RunTraining(1, 1), 0);
}

TEST_F(ClosingTest, AnErrorWhileTheWindowIsBeingShownFailsTheShowingToo) {
    Make();
    window->SetCallbackFunction(Collect);
    // Text that is no number makes reading the settings report an error, which happens while the
    // window is being shown.
    settings->ECzasReakcji->SetText("x");
    // Turning the engine's message into an exception makes the error leave the showing itself. The
    // one message counted below is therefore the window's report of the exception.
    window->Engine().showMessage = [](const AnsiString& text) { throw std::runtime_error(text.str()); };
    EXPECT_EQ(window->RunTraining(0, 0), -1);
    ASSERT_EQ(backend.messages.size(), 1u);
    EXPECT_EQ(backend.messages[0].text.ToUtf8(), "ZarvelinCzyt - Błąd w funkcji SetPropertiesFromForm().");
    // The closing is reported to the host here too, once.
    EXPECT_EQ(g_delivered.size(), 1u);
    EXPECT_FALSE(window->Visible());
}

TEST_F(ClosingTest, ATouchScreenHidesThePointerForTheTrainingOnly) {
    // Ticked before Started, as the settings are read when the window is shown.
    settings->CkEkran->SetChecked(true, AllowCallback::No);
    Started();
    EXPECT_FALSE(backend.CursorVisible());
    EXPECT_TRUE(Props().useMouse);
    // Two presses, the first for the closing phase and the second to leave it without waiting
    // eight ticks.
    Key(VK_ESCAPE);
    Key(VK_ESCAPE);
    EXPECT_FALSE(window->Visible());
    EXPECT_TRUE(backend.CursorVisible());
}

TEST_F(ClosingTest, TheInformationDialogNamesLevelsSetsAndTheAnswer) {
    Started();
    ToFirstTask();
    backend.KeyUp(window, VK_DIVIDE);
    ASSERT_EQ(backend.messages.size(), 1u);
    EXPECT_EQ(backend.messages[0].type, mtInformation);
    // The expected text is built from the task, because which set is drawn is random. Of three
    // sets one has been drawn, so two are left.
    const std::string expected = std::string("Poziom abs. \t\t= \t1\n") + "Materiał zbiorczy \t\t= \t[x]\n" +
                                 "Poziom \t\t\t= \t1\n" + "Materiał ćwicz. \t\t= \t[  ]\n" + "Poziom \t\t\t= \t1\n" +
                                 "Kategoria \t\t= \t---\n" + "Nr ćwicz. \t\t= \t" +
                                 std::to_string(Task().drawnIndex + 1) + "\n" + "Zost./Wsz. \t\t= \t2 / 3\n" +
                                 "Wylosowane \t\t= \t" + [&] {
                                     // One character per set, with an x at the drawn one: index 1
                                     // gives "-x-", and the number shown above is then 2.
                                     std::string s(3, '-');
                                     s[static_cast<std::size_t>(Task().drawnIndex)] = 'x';
                                     return s;
                                 }() + "\n" + "Prawidłowe \t\t= \t<" + Task().answerText.ToUtf8() + ">\n" +
                                 "FontSize \t\t\t= \t" + std::to_string(window->ItemFontSize());
    EXPECT_EQ(backend.messages[0].text.ToUtf8(), expected);
    EXPECT_EQ(Task().phase, 0);  // it changes nothing
}

}  // namespace
}  // namespace window_test
