// The one-second phase machine: how many ticks each phase lasts and where it leads.
#include <vector>

#include "Mytime.h"
#include "WindowFixture.h"

namespace window_test {
namespace {

class FlowTest : public WindowTest {};

// Repeat and Join spell out an expected course as phases with their lengths, to be compared with
// what Ticks returns: the phase in which each tick began.
std::vector<int> Repeat(int phase, int n) { return std::vector<int>(static_cast<std::size_t>(n), phase); }
std::vector<int> Join(std::initializer_list<std::vector<int>> parts) {
    std::vector<int> all;
    for (const auto& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(FlowTest, TheInstructionLastsSevenFourAndThreeTicksAtTempoOneTwoAndThree) {
    // The lengths equal 7 divided by the tempo, rounded up: 7, 3.5 to 4, and 2.33 to 3.
    for (const auto& [tempo, ticks] : {std::pair{1, 7}, std::pair{2, 4}, std::pair{3, 3}}) {
        SetTempo(tempo);
        Started();
        EXPECT_EQ(Task().phase, 11);
        // TicksUntil returns how many ticks it took to reach the phase.
        EXPECT_EQ(TicksUntil(0), ticks) << "tempo " << tempo;
        EXPECT_TRUE(window->CenterPanel->Visible());
        EXPECT_GT(Task().itemCount, 0);
        window->Close();
        // A fresh window for each tempo, so that nothing carries over from the run before.
        delete window;
        window = nullptr;
    }
}

TEST_F(FlowTest, ARightAnswerAtTempoOneSpendsTwoTicksAnsweredFourEvaluatedOneFinished) {
    Started();
    ToFirstTask();
    Answer(RightIndex());
    // Remembered now, because the seventh tick already replaces the task with the next one.
    const int number = Task().number;
    const std::vector<int> phases = Ticks(7);
    EXPECT_EQ(phases, Join({Repeat(5, 2), Repeat(2, 4), Repeat(4, 1)}));
    EXPECT_EQ(Task().phase, 0);
    EXPECT_NE(Task().number, number);  // the next task
    // The record is written when phase 4 ends, so it exists only after that seventh tick.
    ASSERT_EQ(window->engine.records.size(), 1u);
    EXPECT_TRUE(window->engine.records[0].correct);
    EXPECT_EQ(window->engine.records[0].corrections, 0);
}

TEST_F(FlowTest, TheAnswerIsEvaluatedAtTheNextTickAtTempoTwoAndThree) {
    for (int tempo : {2, 3}) {
        SetTempo(tempo);
        Started();
        ToFirstTask();
        Answer(RightIndex());
        // The tick still begins in phase 5 but ends in phase 2, so the answer waits one tick
        // instead of two.
        EXPECT_EQ(Ticks(1), std::vector<int>{5});
        EXPECT_EQ(Task().phase, 2) << tempo;
        window->Close();
        delete window;
        window = nullptr;
    }
}

TEST_F(FlowTest, ConfirmingAtOnceAnswersWithTheTopLeftPanel) {
    Started();
    ToFirstTask();
    // The order of the panels depends on the draw, so the test works out beforehand whether the
    // top left one is right and expects the matching verdict and frame colour.
    const bool topLeftRight = window->AnswerShown(0) == Task().answerText.Trim();
    Key(VK_RETURN);
    Ticks(2);
    EXPECT_EQ(Task().cursorIndex, 0);
    EXPECT_EQ(Task().correct, topLeftRight);
    EXPECT_TRUE(window->SRamkaOdpowiedzi1->Visible());
    EXPECT_EQ(window->SRamkaOdpowiedzi1->Pen().Color, topLeftRight ? 3126105 : 255);
}

TEST_F(FlowTest, WithoutCorrectionsAWrongAnswerGoesStraightToTheCorrectOne) {
    SetCorrections(0);
    Started();
    ToFirstTask();
    const int wrong = WrongIndex(), right = RightIndex();
    Answer(wrong);
    // Phase 10 follows the evaluation directly. With corrections left, phase 9 would stand in its
    // place and lead back to the task.
    EXPECT_EQ(Ticks(7), Join({Repeat(5, 2), Repeat(2, 4), Repeat(10, 1)}));
    // The wrong choice keeps its red frame beside the right one framed green.
    EXPECT_EQ(Task().phase, 6);
    EXPECT_TRUE(window->answerFrames[2][wrong]->Visible());
    EXPECT_EQ(window->answerFrames[2][wrong]->Pen().Color, 255);
    EXPECT_TRUE(window->answerFrames[2][right]->Visible());
    EXPECT_EQ(window->answerFrames[2][right]->Pen().Color, 3126105);
    EXPECT_EQ(Ticks(11), Repeat(6, 11));
    EXPECT_EQ(Task().phase, 4);
    EXPECT_FALSE(window->answerFrames[2][right]->Visible());
    // Phase 4 has been reached, but its tick has not run yet, so nothing is recorded until the
    // next one.
    ASSERT_EQ(window->engine.records.size(), 0u);
    Ticks(1);
    ASSERT_EQ(window->engine.records.size(), 1u);
    EXPECT_FALSE(window->engine.records[0].correct);
    EXPECT_EQ(window->engine.records[0].corrections, 0);
}

TEST_F(FlowTest, TwoCorrectionsAllowedTheThirdWrongAnswerShowsTheCorrectOne) {
    SetCorrections(2);
    Started();
    ToFirstTask();
    const int wrong = WrongIndex(), right = RightIndex();
    std::vector<int> phases;
    for (int attempt = 0; attempt < 3; ++attempt) {
        Answer(wrong);
        PassDebounce();
        // A wrong answer that may be corrected takes 2 + 4 + 2 = 8 ticks back to phase 0. The
        // third takes 2 + 4 + 1 = 7 and ends in phase 6.
        const std::vector<int> p = Ticks(attempt < 2 ? 8 : 7);
        phases.insert(phases.end(), p.begin(), p.end());
        if (attempt < 2) {
            EXPECT_EQ(Task().phase, 0);
            EXPECT_EQ(Task().cursorIndex, wrong);  // back on the answer chosen before
            EXPECT_TRUE(window->SKursor->Visible());
            EXPECT_FALSE(window->answerFrames[2][wrong]->Visible());
        }
    }
    const std::vector<int> once = Join({Repeat(5, 2), Repeat(2, 4), Repeat(9, 2)});
    EXPECT_EQ(phases, Join({once, once, Repeat(5, 2), Repeat(2, 4), Repeat(10, 1)}));
    EXPECT_EQ(Task().phase, 6);
    // The task's own counter includes the third wrong answer, which goes beyond the allowance. The
    // record below has 2.
    EXPECT_EQ(Task().corrections, 3);
    // The wrong choice in red, the right one in green.
    EXPECT_EQ(window->answerFrames[2][wrong]->Pen().Color, 255);
    EXPECT_TRUE(window->answerFrames[2][right]->Visible());
    EXPECT_EQ(window->answerFrames[2][right]->Pen().Color, 3126105);
    TicksUntil(0);
    ASSERT_EQ(window->engine.records.size(), 1u);
    EXPECT_EQ(window->engine.records[0].corrections, 2);  // counted up to the allowance
}

TEST_F(FlowTest, ATimeOutAtTempoOneRunsThreeTicksOfTimeOutOneOfAnnouncementElevenOfTheAnswer) {
    SetTaskMinutes(1);
    Started();
    ToFirstTask();
    // The task's minute is up at the 61st tick.
    EXPECT_EQ(Ticks(60), Repeat(0, 60));
    EXPECT_EQ(Task().phase, 0);
    // The tick begins in phase 0, so that is what the list shows; the time-out is visible only in
    // the phase it leaves behind.
    EXPECT_EQ(Ticks(1), Repeat(0, 1));
    EXPECT_EQ(Task().phase, 7);
    EXPECT_EQ(Task().timedOut, 1);
    // The ticks are 3 + 1 + 11 + 1 = 16, and the last one ends phase 4 and writes the record.
    EXPECT_EQ(Ticks(16), Join({Repeat(7, 3), Repeat(10, 1), Repeat(6, 11), Repeat(4, 1)}));
    ASSERT_EQ(window->engine.records.size(), 1u);
    EXPECT_EQ(window->engine.records[0].timedOut, 1);
    EXPECT_FALSE(window->engine.records[0].correct);
}

TEST_F(FlowTest, TheClockRunsDownInFiftyStepsAfterATimeOut) {
    SetTaskMinutes(1);
    Started();
    ToFirstTask();
    TicksUntil(7);
    EXPECT_EQ(window->TimerOpoznienie->Interval(), 15u);
    // At 15 ms a step, 500 ms make about 33 steps, well inside the limits checked.
    app->AdvanceTime(500);
    EXPECT_GT(Task().fadeStep, 20);
    EXPECT_LT(Task().fadeStep, 40);
    // Step 51 is due after 765 ms, so 900 ms in all are enough, yet short of the next one-second
    // tick, which could change the phase.
    app->AdvanceTime(400);
    EXPECT_EQ(Task().fadeStep, 51);
    EXPECT_FALSE(window->TimerOpoznienie->Enabled());
    ASSERT_NE(window->Bar()->clock, nullptr);
    EXPECT_EQ(window->Bar()->clock->step, 0);
    TicksUntil(10);
    // The same timer serves other delays, so the fast interval must not outlast the run-down.
    EXPECT_EQ(window->TimerOpoznienie->Interval(), 200u);
}

TEST_F(FlowTest, ATaskAcrossMidnightTimesOutAfterItsMinuteAndRecordsItsRealLength) {
    // Dates count in days, so 1/86400 is a second. The task opens seven ticks later at 23:59:37
    // and its minute ends on the next day, where comparing times of day alone would give a
    // negative length.
    clock.SetNow(EncodeDate(2013, 5, 14) + 1.0 - 30.0 / 86400.0);  // 23:59:30
    SetTaskMinutes(1);
    Started();
    ToFirstTask();  // 23:59:37
    EXPECT_EQ(Ticks(60), Repeat(0, 60));
    Ticks(1);
    EXPECT_EQ(Task().phase, 7);

    // An answer given across midnight: 40 seconds to the answer and the two ticks before it
    // is judged; the feedback ticks are not answering time.
    delete window;
    window = nullptr;
    clock.SetNow(EncodeDate(2013, 5, 15) - 20.0 / 86400.0);
    // Five minutes, so that the limit cannot cut off the 40 seconds of waiting.
    SetTaskMinutes(5);
    Started();
    // The task opens at 23:59:47, seven ticks after the start, so midnight passes 13 seconds into
    // it.
    ToFirstTask();
    Ticks(40);
    Answer(RightIndex());
    TicksUntil(0);
    ASSERT_EQ(window->engine.records.size(), 1u);
    EXPECT_EQ(SecondsOf(window->engine.records[0].answerTime), 42);
}

TEST_F(FlowTest, ALevelNoticeStandsAloneForSevenDivTempoPlusOneTicks) {
    settings->CkInformacjaZmianyPoziomu->SetChecked(true, AllowCallback::No);
    // One set per level: every task after the first closes a pass.
    Started("POZIOM 1\n1. a, b, <b>c</b>\nPOZIOM 2\n1. d, e, <b>f</b>\nPOZIOM 3\n1. g, h, <b>i</b>\n");
    ToFirstTask();
    Answer(RightIndex());
    TicksUntil(4);
    Ticks(1);  // the second task: the pass over level 1 was right, so it goes up
    // The decision is only pending here. The second task still runs, and the notice comes when it
    // is finished.
    EXPECT_EQ(window->engine.decision, 'N');
    Answer(RightIndex());
    TicksUntil(4);
    // The tick that leaves phase 4 brings the notice in place of a third task.
    EXPECT_EQ(Ticks(1), Repeat(4, 1));
    EXPECT_EQ(Task().phase, 15);
    EXPECT_EQ(LInfoText(), "Następne zadania będą trudniejsze.");
    EXPECT_EQ(window->LSecInfo->Caption(), AnsiString());
    EXPECT_FALSE(window->CenterPanel->Visible());
    EXPECT_EQ(window->LInfo->Top(), 768 / 3);
    EXPECT_EQ(window->LInfo->Font().Size(), 32);
    // Cleared once it has been acted on, so the same decision cannot move the level a second time.
    EXPECT_EQ(window->engine.decision, 0);
    // At tempo one this is 7 / 1 + 1 = 8 ticks, after which the exercise panel returns.
    EXPECT_EQ(Ticks(8), Repeat(15, 8));
    EXPECT_EQ(Task().phase, 0);
    EXPECT_TRUE(window->CenterPanel->Visible());
}

TEST_F(FlowTest, TheEngineEndingTheTrainingClosesTheWindowAfterEightTicks) {
    TRN_RESULTS got{};
    // A lambda without captures can become the plain function pointer the callback takes, and it
    // can still use a static. The pointer is set anew in the next line because `got` is a new
    // object on each run.
    static TRN_RESULTS* out;
    out = &got;
    Make("POZIOM 1\n1. a, b, <b>c</b>\n");
    // The pointers are dropped from the copy, since the record they came from is reset after the
    // callback.
    window->SetCallbackFunction([](TRN_RESULTS* r) { *out = *r; out->props = out->script = nullptr; });
    Started();
    ToFirstTask();
    Answer(RightIndex());
    TicksUntil(4);
    Ticks(1);  // the only level's pass earned a move up: nowhere to go
    EXPECT_EQ(Task().phase, 8);
    EXPECT_EQ(LInfoText(), "KONIEC TRENINGU");
    EXPECT_FALSE(window->CenterPanel->Visible());
    EXPECT_FALSE(window->Bar()->Visible());
    EXPECT_EQ(Ticks(8), Repeat(8, 8));
    EXPECT_FALSE(window->Visible());
    EXPECT_EQ(got.taskCount, 1);
    // The engine ended this training itself, so it must not count as broken off by the user.
    EXPECT_EQ(got.userBreak, 0);
}

TEST_F(FlowTest, WhenTheTrainingTimeIsUpTheWindowSaysSoAndClosesAfterTheLastTask) {
    SetTrainingMinutes(1);
    Started();
    ToFirstTask();
    // Uses up the whole training minute while the task is still open. The task is not cut short,
    // and the check comes when phase 4 ends.
    Ticks(60);
    Answer(RightIndex());
    TicksUntil(4);
    Ticks(1);
    EXPECT_EQ(Task().phase, 12);
    EXPECT_TRUE(window->trainingOver);
    EXPECT_EQ(LInfoText(), "MINĄŁ CZAS TRENINGU");
    EXPECT_FALSE(window->CenterPanel->Visible());
    // Only Escape still counts.
    Key(VK_PAUSE);
    EXPECT_EQ(Task().phase, 12);
    // The pause key has neither stopped nor lengthened the countdown: the window still closes on
    // the eighth tick.
    EXPECT_EQ(Ticks(8), Repeat(12, 8));
    EXPECT_FALSE(window->Visible());
    // Running out of time is a regular end. Escape pressed during the same phase would set the
    // break.
    EXPECT_FALSE(window->userBreak);
}

}  // namespace
}  // namespace window_test
