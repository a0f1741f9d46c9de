// What the patient sees and hears after an answer: frames, the bar's captions, sounds.
#include <string>
#include <vector>

#include "WindowFixture.h"

namespace window_test {
namespace {

class FeedbackTest : public WindowTest {
protected:
    // Has to be called before Started, so that the spoken instruction is already played.
    void SoundOn(bool on = true) { settings->CkInformacjaSluchowa->SetChecked(on, AllowCallback::No); }

    // The bar's caption at each of the next n ticks (after the tick).
    std::vector<std::string> Captions(int n) {
        // Reads the caption after each tick, while Ticks lists the phase before it, so the two
        // lists are shifted by one tick against each other.
        std::vector<std::string> seen;
        for (int i = 0; i < n; ++i) {
            app->AdvanceTime(1000);
            seen.push_back(BarCaption());
        }
        return seen;
    }
};

// The form in which Played lists a sound: the file name, then " async" if the window does not wait
// for it. The pings and the other spoken prompts have no such ending.
const char* const kInstruction = "Proszę wykluczyć to, co nie pasuje do pozostałych elementów.wav async";

TEST_F(FeedbackTest, ARightAnswerIsFramedGreenCaptionedAndPingedThenTheBarComesBack) {
    SoundOn();
    Started();
    ToFirstTask();
    EXPECT_EQ(Played(), std::vector<std::string>{kInstruction});
    EXPECT_TRUE(ButtonShown(window->Bar()->PTak));
    EXPECT_EQ(BarCaption(), "");
    const int right = RightIndex();
    Answer(right);
    // At tempo one the answer waits two ticks. The first shows nothing yet and the second
    // evaluates it, so caption, frame and ping arrive together.
    EXPECT_EQ(Captions(2), (std::vector<std::string>{"", "DOBRZE"}));
    EXPECT_EQ(Task().phase, 2);
    EXPECT_TRUE(window->answerFrames[2][right]->Visible());
    EXPECT_EQ(window->answerFrames[2][right]->Pen().Color, 3126105);
    EXPECT_FALSE(ButtonShown(window->Bar()->PGotowe));
    // The frame is on the screen before the ping holds the window.
    EXPECT_GT(backend.UpdateCount(), 0);
    EXPECT_EQ(Played(), (std::vector<std::string>{kInstruction, "_ping_dobrze.wav"}));
    // "DOBRZE" stands after ticks 2 to 5, the four ticks of phase 2. Tick 6 enters phase 4 and
    // clears it, and tick 7 opens the next task.
    EXPECT_EQ(Captions(5), (std::vector<std::string>{"DOBRZE", "DOBRZE", "DOBRZE", "", ""}));
    EXPECT_FALSE(window->answerFrames[2][right]->Visible());
    EXPECT_EQ(Task().phase, 0);
    EXPECT_TRUE(ButtonShown(window->Bar()->PTak));
    EXPECT_TRUE(ButtonShown(window->Bar()->PNie));
    EXPECT_TRUE(ButtonShown(window->Bar()->PGotowe));
    // Still two sounds: the instruction is not spoken again for the second task.
    EXPECT_EQ(Played().size(), 2u);
}

TEST_F(FeedbackTest, AWrongAnswerAsksForACorrectionOnceSpokenThenTheBarComesBack) {
    SoundOn();
    Started();
    ToFirstTask();
    const int wrong = WrongIndex();
    Answer(wrong);
    // "ŹLE" stands for the four evaluation ticks, then the request to correct takes over for two.
    // The eighth tick clears it and gives the task back.
    EXPECT_EQ(Captions(6), (std::vector<std::string>{"", "ŹLE", "ŹLE", "ŹLE", "ŹLE", "PROSZĘ POPRAWIĆ"}));
    EXPECT_EQ(window->answerFrames[2][wrong]->Pen().Color, 255);
    EXPECT_EQ(Captions(2), (std::vector<std::string>{"PROSZĘ POPRAWIĆ", ""}));
    // The request stays up for two ticks but is spoken once.
    EXPECT_EQ(Played(), (std::vector<std::string>{kInstruction, "_ping_zle.wav", "proszę poprawić.wav"}));
    EXPECT_TRUE(ButtonShown(window->Bar()->PGotowe));
    EXPECT_FALSE(window->answerFrames[2][wrong]->Visible());
}

TEST_F(FeedbackTest, ATimeOutIsCaptionedAndSpokenOnceThenTheCorrectAnswerIsAnnouncedAndFramed) {
    SoundOn();
    SetTaskMinutes(1);
    Started();
    ToFirstTask();
    const int right = RightIndex();
    // Stops one tick short of the time-out, which comes with the 61st.
    Ticks(60);
    // Drops the instruction from the list, so that Played shows only what the time-out brings.
    sound.events.clear();
    // The caption runs one tick behind the phase. Tick 61 enters phase 7 with the bar still empty,
    // and "MINĄŁ CZAS" then stands after ticks 62 to 64, the last of which has already entered
    // phase 10.
    EXPECT_EQ(Captions(4), (std::vector<std::string>{"", "MINĄŁ CZAS", "MINĄŁ CZAS", "MINĄŁ CZAS"}));
    EXPECT_EQ(Played(), std::vector<std::string>{"minął czas.wav"});
    EXPECT_FALSE(window->SKursor->Visible());
    EXPECT_FALSE(ButtonShown(window->Bar()->PGotowe));
    EXPECT_EQ(Captions(1), std::vector<std::string>{"PRAWIDŁOWE WYKONANIE"});
    EXPECT_EQ(Played(), (std::vector<std::string>{"minął czas.wav", "prawidłowe wykonanie.wav"}));
    EXPECT_TRUE(window->answerFrames[2][right]->Visible());
    EXPECT_EQ(window->answerFrames[2][right]->Pen().Color, 3126105);
    // Together with the caption just checked this makes eleven, one for each tick that the correct
    // answer stays up.
    EXPECT_EQ(Captions(10), std::vector<std::string>(10, "PRAWIDŁOWE WYKONANIE"));
    EXPECT_EQ(Captions(1), std::vector<std::string>{""});
    EXPECT_EQ(Played().size(), 2u);
}

TEST_F(FeedbackTest, WithoutVisualFeedbackOnlyTheFramesTellRightFromWrong) {
    settings->CkInformacjaWzrokowa->SetChecked(false, AllowCallback::No);
    SetCorrections(0);
    Started();
    ToFirstTask();
    const int wrong = WrongIndex();
    Answer(wrong);
    // The verdict "ŹLE" is suppressed, but the heading over the correct answer is not: it appears
    // at tick 7, after two ticks answered, four evaluated and one of announcement.
    EXPECT_EQ(Captions(7), (std::vector<std::string>{"", "", "", "", "", "", "PRAWIDŁOWE WYKONANIE"}));
    EXPECT_EQ(window->answerFrames[2][wrong]->Pen().Color, 255);
    EXPECT_TRUE(window->answerFrames[2][wrong]->Visible());
}

TEST_F(FeedbackTest, AnswersAreComparedTrimmedAndWithCase) {
    Started();
    ToFirstTask();
    struct Case {
        const char* shown;
        const char* answer;
        bool correct;
    };
    // White space is cut from both sides of the comparison: the first case has it in the panel,
    // the second in the expected answer. The last two show that a different capital or an extra
    // letter is enough to fail.
    for (const Case& c : {Case{"  kot ", "kot", true}, Case{"kot", "\tkot\n", true}, Case{"Kot", "kot", false},
                          Case{"kot", "kota", false}}) {
        // The same task is reused for each case, so it is put back to the phase in which answers
        // are taken. Evaluation is called directly and no tick is needed.
        Task().phase = 0;
        Task().answerText = AnsiString::FromUtf8(c.answer);
        window->itemLabels[2][0]->SetCaption(AnsiString::FromUtf8(c.shown));
        window->SelectAnswer(2, 0);
        window->EvaluateAnswer();
        EXPECT_EQ(Task().correct, c.correct) << c.shown << " / " << c.answer;
    }
}

TEST_F(FeedbackTest, WithSpokenFeedbackOffNothingIsPlayedInAWholeTraining) {
    // One correction allows both paths for a wrong answer, the request to correct and then the
    // display of the correct one.
    SetCorrections(1);
    SetTaskMinutes(1);
    Started();
    ToFirstTask();
    Answer(RightIndex());
    TicksUntil(0);
    Answer(WrongIndex());
    PassDebounce();
    TicksUntil(0);
    // The second wrong answer to the same task uses up the correction, so this time the correct
    // answer is shown.
    Answer(WrongIndex());
    TicksUntil(0);
    // One tick beyond the 61st, at which the task's minute is up.
    Ticks(62);  // a time-out
    TicksUntil(0);
    Key(VK_ESCAPE);
    Ticks(8);
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(window->engine.blocks.size(), 0u);
    EXPECT_TRUE(sound.events.empty());
}

}  // namespace
}  // namespace window_test
