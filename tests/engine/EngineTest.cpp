/*
 * Runs the engine without a settings panel, from construction through drawing and evaluation to
 * the closed training. NextTask() draws from the level in use; the tests push finished tasks into
 * records themselves, as the engine expects of its window. Once a level's sets are used up, the
 * next NextTask() turns the records into a block, decides the level and only then draws.
 * FinishResults() merges the blocks into the final record, and CloseTraining() hands that record
 * to a callback before resetting it. The clock is virtual and stands still unless a test advances
 * it, which is why times can be compared exactly.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <ctime>
#include <numeric>
#include <utime.h>

#include "EngineFixture.h"
#include "EngineTexts.h"

namespace engine_test {
namespace {

using EngineTest = EngineFixture;

// Levels() writes the level and set into each item, so the first one tells where a task was drawn
// from: "L2S1a" is set 1 of level index 1.
std::string FirstItem(const CCwiczenie& task) { return task.items[0].str(); }

// Draws one task from the level in use, as the window does, and records it.
void TaskDone(CZarvelinCzyt& e, bool correct) {
    // The draw comes before the record on purpose: NextTask() may close a pass and move the level,
    // and the record must carry the level the new task belongs to. The level is taken from
    // settings.level, so this helper suits the general level, not material mode.
    e.NextTask(e.AbsoluteLevel());
    CWyniki r = Rec(correct, 4);
    r.level = e.settings.level + 1;
    e.records.push_back(r);
}

TEST_F(EngineTest, ConstructionOpensTheArchiveBesideTheHostAndPreparesTheLog) {
    WriteArchive(ArchivePath(), Levels({2, 3}));
    {
        // Scoped so that this engine is gone before the old logs are planted; what disappears then
        // is the work of the second construction.
        CZarvelinCzyt e;
        EXPECT_EQ(e.archive.path.ToUtf8(), ArchivePath());
        EXPECT_EQ(e.archive.status, 0);
        EXPECT_TRUE(fs::is_directory(root + "/Log/qel_ZarvelinCzyt"));

        const CProperties& s = e.settings;
        // Counted from 0, so this is the level a user sees as 2.
        EXPECT_EQ(s.level, 1);
        EXPECT_EQ(s.trainingMinutes, 30);
        EXPECT_EQ(s.taskMinutes, 5);
        EXPECT_EQ(s.maxCorrections, 2);
        EXPECT_EQ(s.minTasks, 3);
        EXPECT_EQ(s.lowerPercent, 60);
        EXPECT_EQ(s.upperPercent, 80);
        EXPECT_TRUE(s.useKeyboard && s.useMouse && s.frameAnswer && s.visualFeedback);
        EXPECT_FALSE(s.usePanel || s.touchScreen || s.soundFeedback || s.levelNotices || s.materialCw);
        EXPECT_EQ(s.infoMode, 1);
        EXPECT_EQ(s.tempo, 1);
        EXPECT_EQ(s.category, 0);
        EXPECT_EQ(s.materialLevel, 1);

        // 100 and 60 are starting points for a minimum: the first lower level or reaction time
        // replaces them. A record that still shows them has had no such value.
        EXPECT_EQ(e.results.record.levelStart, 100);
        EXPECT_EQ(e.results.record.minReaction, 60.0f);
        EXPECT_EQ(e.results.record.beginTime, Now());
        EXPECT_EQ(e.trainingStart, Now());
        EXPECT_EQ(e.decision, 0);
        EXPECT_EQ(e.task.drawnIndex, -1);
        // The constructor opens the archive but reads no levels; the counts stay 0 until
        // LoadMaterial().
        EXPECT_EQ(e.levelCount, 0);

        ASSERT_TRUE(e.LoadMaterial());
        EXPECT_EQ(e.material.LevelCount(), 2);
        EXPECT_EQ(e.levelCount, 2);
        EXPECT_EQ(e.mainLevelCount, 2);
        EXPECT_EQ(e.extraLevelCount, 0);
    }

    // Logs older than 92 days go at the next construction; recent ones stay.
    auto stamp = [](int year, int month, int day) {
        // tm counts years from 1900 and months from 0. Noon keeps the date clear of midnight, and
        // -1 lets mktime work out daylight saving.
        std::tm tm{};
        tm.tm_year = year - 1900;
        tm.tm_mon = month - 1;
        tm.tm_mday = day;
        tm.tm_hour = 12;
        tm.tm_isdst = -1;
        return std::mktime(&tm);
    };
    const std::string folder = root + "/Log/qel_ZarvelinCzyt/";
    for (const auto& [name, when] : {std::pair{"2013-01-01.log", stamp(2013, 1, 1)}, std::pair{"2013-05-01.log", stamp(2013, 5, 1)}}) {
        // The temporary stream closes at the end of this statement. It has to, since a write
        // flushed after utime() would put the file's time back to the present.
        std::ofstream(folder + name) << "x\n";
        // Name and modification time say the same date, so the case holds whichever of them the
        // clean-up goes by. Seen from 14 May 2013 the files are 133 and 13 days old, on either
        // side of the 92-day limit.
        utimbuf times{when, when};
        ASSERT_EQ(utime((folder + name).c_str(), &times), 0);
    }
    CZarvelinCzyt again;
    EXPECT_FALSE(fs::exists(folder + "2013-01-01.log"));
    EXPECT_TRUE(fs::exists(folder + "2013-05-01.log"));
}

// Construction must survive a missing archive; the failure shows in status and in the result of
// LoadMaterial(), which leaves one line in the log. LogLines() is used because there is no
// successful load whose two lines could be dropped.
TEST_F(EngineTest, WithoutItsArchiveTheEngineIsBuiltButLoadsNothing) {
    CZarvelinCzyt e;
    EXPECT_EQ(e.archive.status, -1);
    EXPECT_FALSE(e.LoadMaterial());
    EXPECT_EQ(e.levelCount, 0);
    EXPECT_EQ(LogLines(), (std::vector<std::string>{"Wystąpił błąd przy ładowaniu zasobów."}));
}

TEST_F(EngineTest, TaskResetState) {
    auto e = Engine(Levels({2}));
    e->settings.level = 0;
    Advance(3);
    e->NextTask(0);
    // NextTask() has filled the drawn fields; these three are set by hand so that Reset() has
    // something to clear there too.
    e->task.phase = 5;
    e->task.corrections = 2;
    e->task.excludedTime = Seconds(4);
    e->task.Reset();
    const CCwiczenie& t = e->task;
    EXPECT_EQ(t.number, -1);
    EXPECT_EQ(t.answerIndex, -1);
    EXPECT_EQ(t.drawnIndex, -1);
    EXPECT_EQ(t.itemCount, 0);
    EXPECT_TRUE(t.answerText.IsEmpty());
    for (const AnsiString& item : t.items) EXPECT_TRUE(item.IsEmpty());
    EXPECT_EQ(t.phase, 0);
    EXPECT_EQ(t.corrections, 0);
    EXPECT_EQ(t.excludedTime, 0);
    // startTime is a time of day without a date, which is why a task that runs across midnight
    // needs its own case further down.
    EXPECT_EQ(t.startTime, Time());
}

// Seven sets are drawn twice over for 300 seeds. Drawing must neither repeat a set within a pass
// nor leave one out, whatever the random order.
TEST_F(EngineTest, EverySetOfALevelIsDrawnOncePerPass) {
    auto e = Engine(Levels({3, 7, 3}));
    for (std::uint32_t seed = 1; seed <= 300; ++seed) {
        // Seeding before each run makes a failure repeatable from the seed printed with it.
        GlobalRandom().Seed(seed * 7919u);
        e->settings.level = 1;
        e->ResetTraining();
        for (int pass = 0; pass < 2; ++pass) {
            std::vector<int> drawn;
            for (int i = 0; i < 7; ++i) {
                e->NextTask(e->AbsoluteLevel());
                // Checked after the draw, because the first draw of the second pass is what
                // evaluates the first. Had the level moved, the indices below would belong to
                // another level.
                ASSERT_EQ(e->settings.level, 1) << "seed " << seed;
                const CZestaw s = e->material.GetSet(1, e->task.drawnIndex);
                EXPECT_EQ(e->task.items[0], s.items[0]);
                EXPECT_EQ(e->task.answerText, s.answerText);
                EXPECT_EQ(e->task.itemCount, 3);
                drawn.push_back(e->task.drawnIndex);
                // 5 of 7 right (71 %) keeps the level for the second pass.
                e->records.push_back(Rec(i < 5, 4, 0, 0, 2));
            }
            // Sorting removes the random order, so a repeated set shows up as a double and a
            // missing one as a gap.
            std::sort(drawn.begin(), drawn.end());
            EXPECT_EQ(drawn, (std::vector<int>{0, 1, 2, 3, 4, 5, 6})) << "seed " << seed << " pass " << pass;
        }
    }
}

TEST_F(EngineTest, TheFourthTaskOnAThreeSetLevelEvaluatesThePassFirst) {
    auto e = Engine(Levels({3, 3, 3}));
    e->settings.level = 1;
    e->ResetTraining();
    for (int i = 0; i < 3; ++i) {
        TaskDone(*e, true);
        // Level index 1 is written "L2" in the material.
        EXPECT_EQ(FirstItem(e->task).substr(0, 2), "L2");
        EXPECT_TRUE(e->blocks.empty());
    }
    // The argument is worked out as 1 before the call, yet the task comes from L3: after
    // evaluating, NextTask() has to use the new level, not the one it was handed.
    e->NextTask(e->AbsoluteLevel());
    EXPECT_EQ(e->blocks.size(), 1u);
    EXPECT_TRUE(e->records.empty());
    EXPECT_EQ(e->decision, 'N');
    EXPECT_EQ(e->settings.level, 2);
    EXPECT_EQ(FirstItem(e->task).substr(0, 2), "L3");
    // The finished level has all its sets back for a later visit, while the new level has already
    // given one of its three.
    EXPECT_EQ(e->material.RemainingCount(1), 3);
    EXPECT_EQ(e->material.RemainingCount(2), 2);
    EXPECT_EQ(window.ends, 0);
    EXPECT_EQ(e->task.phase, 0);
}

TEST_F(EngineTest, AOneSetLevelEvaluatesAfterEveryTask) {
    auto e = Engine(Levels({1, 1, 1}));
    e->settings.level = 1;
    // Every answer here is wrong, so each pass scores 0 %. That is not below a threshold of 0, and
    // the level stays instead of dropping.
    e->settings.lowerPercent = 0;  // a wrong answer keeps the level
    e->ResetTraining();
    for (int i = 0; i < 4; ++i) {
        TaskDone(*e, false);
        EXPECT_EQ(e->task.drawnIndex, 0);
        EXPECT_EQ(FirstItem(e->task), "L2S1a");
        // The first draw has nothing to evaluate; each later one closes the task before it. After
        // draw i + 1 there are therefore i blocks, and the single set comes round again.
        EXPECT_EQ(e->blocks.size(), static_cast<std::size_t>(i));
    }
}

TEST_F(EngineTest, TheLevelInUse) {
    auto e = Engine(Levels({1, 1, 1, 1, 1, 1, 1}));
    e->mainLevelCount = 5;  // as if two additional levels followed five main ones
    struct Case {
        bool materialCw;
        int category;
        int expected;
    };
    // With level 3 and material level 2: the category is ignored while materialCw is off; category
    // 0 takes the material level itself; category 1 counts on from the five main levels, 5 + 2 =
    // 7; an unknown category falls back to the general level.
    for (const Case& c : {Case{false, 0, 3}, Case{false, 1, 3}, Case{true, 0, 2}, Case{true, 1, 7}, Case{true, 2, 3}}) {
        e->settings.level = 3;
        e->settings.materialLevel = 2;
        e->settings.materialCw = c.materialCw;
        e->settings.category = c.category;
        EXPECT_EQ(e->AbsoluteLevel(), c.expected) << c.materialCw << " " << c.category;
    }
    e->settings.materialCw = true;
    e->settings.category = 0;
    e->NextTask(e->AbsoluteLevel());
    EXPECT_EQ(FirstItem(e->task), "L3S1a");
    e->settings.category = 1;
    // The first additional level follows the five main ones: 5 + 0 is index 5, written "L6".
    e->settings.materialLevel = 0;
    e->NextTask(e->AbsoluteLevel());
    EXPECT_EQ(FirstItem(e->task), "L6S1a");

    // The largest material level the panel can hold lies past the material, not around it.
    e->settings.materialLevel = INT_MAX - 1;
    // Adding the five main levels to INT_MAX - 1 does not fit an int. A wrapped sum would be
    // negative and look like a level below the material, so the result must still compare as past
    // the end.
    EXPECT_GE(e->AbsoluteLevel(), e->levelCount);
    e->NextTask(e->AbsoluteLevel());
    // The count covers the whole test, so the two draws above did not end the training.
    EXPECT_EQ(window.ends, 1);
    EXPECT_EQ(e->task.itemCount, 0);
}

// A pass moves up when its percentage is above the upper threshold minus 1, and down when it is
// below the lower threshold; between the two the level stays. EvaluateBlock() is called directly
// here, without any drawing.
TEST_F(EngineTest, LevelThresholds) {
    auto e = Engine(Levels({1, 1, 1}));
    struct Case {
        int tasks, correct;
        char decision;
        int level;  // after, from 1
        // Last and with a default, so that only the case with another threshold has to name it.
        int upper = 80;
    };
    // Fractions count: 159 of 200 is 79.5 and passes 79, while 79 of 100 does not. The last case
    // scores 0 %, which is also below the lower 60, so its 'N' shows that moving up is tested
    // first. Subtracting 1 from INT_MIN in int arithmetic would overflow.
    const Case cases[] = {
        {100, 79, 'C', 1},  // 79 % is not above 80 - 1
        {200, 159, 'N', 2}, // 79.5 % is
        {5, 4, 'N', 2},     // 80 %
        {5, 3, 'C', 1},     // exactly 60 % stays
        {100, 59, 'P', 0},
        {0, 0, 'P', 0},     // no tasks at all counts as 0 %
        {5, 0, 'N', 2, INT_MIN},  // the lowest threshold there is: everything is above it
    };
    for (const Case& c : cases) {
        // Back to the middle of three levels, so that a move either way has somewhere to go and
        // the result is true.
        e->settings.level = 1;
        e->settings.upperPercent = c.upper;
        for (int i = 0; i < c.tasks; ++i) e->records.push_back(Rec(i < c.correct, 3));
        EXPECT_TRUE(e->EvaluateBlock()) << c.tasks << "/" << c.correct;
        EXPECT_EQ(e->decision, c.decision) << c.tasks << "/" << c.correct;
        EXPECT_EQ(e->settings.level, c.level) << c.tasks << "/" << c.correct;
        // Evaluating uses up the records; left in place, they would count again in the next pass.
        EXPECT_TRUE(e->records.empty());
    }
}

TEST_F(EngineTest, BlockSummaryCountsTimesAndScore) {
    auto e = Engine(Levels({1}));
    struct Case {
        const char* name;
        std::vector<CWyniki> records;
        float score;
    };
    // The plain cases fit right minus wrong over all tasks: (4 - 1) / 5 is 60 %, all right is 100,
    // all wrong is -100. The second case pins how a time-out and corrections enter. Scores are
    // compared exactly, last float digits included, so even reordering the arithmetic can fail
    // here.
    const Case cases[] = {
        {"4 of 5", {Rec(true, 3), Rec(true, 3), Rec(true, 3), Rec(true, 3), Rec(false, 3)}, 60.000004f},
        {"2 of 5, a time-out, 3 corrections",
         {Rec(true, 3), Rec(true, 3, 0, 1), Rec(false, 3, 0, 1), Rec(false, 3, 0, 1), Rec(false, 60, 1)},
         -15.624999f},
        {"all right", {Rec(true, 1), Rec(true, 2)}, 100.0f},
        {"all wrong", {Rec(false, 1), Rec(false, 2)}, -100.0f},
    };
    for (const Case& c : cases) {
        e->records = c.records;
        e->CloseBlock();
        ASSERT_EQ(e->blocks.size(), 1u);
        EXPECT_EQ(e->blocks[0].record.score, c.score) << c.name;
        // Each case reads blocks[0], so the previous block has to go.
        e->blocks.clear();
    }

    // Seconds are whole seconds, truncated; timed-out tasks have no reaction time.
    std::vector<CWyniki> r = {Rec(true, 2.9, 0, 0, 2), Rec(false, 8.99, 0, 2, 2), Rec(true, 5.5, 0, 1, 3),
                              Rec(false, 70, 1, 0, 3)};
    r[0].pauseCount = 1;
    r[0].excludedTime = Seconds(4);
    r[3].excludedTime = Seconds(6);
    e->records = r;
    e->CloseBlock();
    ASSERT_EQ(e->blocks.size(), 1u);
    const TRN_RESULTS& b = e->blocks[0].record;
    // Lowest and highest level among the records, not the first and the last.
    EXPECT_EQ(b.levelStart, 2);
    EXPECT_EQ(b.levelStop, 3);
    EXPECT_EQ(b.taskCount, 4);
    EXPECT_EQ(b.correctCount, 2);
    // The timed-out task is counted here as well as in timeoutCount: one wrong answer and one
    // time-out make 2.
    EXPECT_EQ(b.incorrectCount, 2);
    EXPECT_EQ(b.timeoutCount, 1);
    EXPECT_EQ(b.correctionsTotal, 3);
    EXPECT_EQ(b.pausesTotal, 1);
    EXPECT_EQ(b.presentationsTotal, 0);
    EXPECT_EQ(b.minReaction, 2.0f);
    EXPECT_EQ(b.maxReaction, 8.0f);
    EXPECT_FLOAT_EQ(b.meanReaction, 5.0f);  // (2 + 8 + 5) over the three answered tasks
    // Unlike the reaction times, the duration adds up the untruncated times and includes the 70 s
    // of the timed-out task.
    EXPECT_NEAR(b.duration, Seconds(2.9 + 8.99 + 5.5 + 70), 1e-9);
    // The sum of the tasks' excluded times, 4 + 6 s.
    EXPECT_NEAR(b.pauseTime, Seconds(10), 1e-9);
    EXPECT_TRUE(e->records.empty());

    e->CloseBlock();  // nothing left: no new block
    EXPECT_EQ(e->blocks.size(), 1u);
}

// FinishedTaskRecord() works from the task's start, the clock and the current settings: time spent
// less the excluded time, corrections capped at the maximum, and the level in use counted from 1.
TEST_F(EngineTest, TheRecordOfAFinishedTask) {
    auto e = Engine(Levels({1, 1, 1}));
    e->settings.level = 1;
    e->settings.materialLevel = 2;
    struct Case {
        // A fraction of a day, so 0.5 is noon.
        TDateTime start;  // time of day the task starts
        double answered;  // seconds until it is recorded
        double excluded;
        int corrections;
        bool materialCw;
        int seconds, recordedCorrections, level;
        int maxCorrections = 2;
    };
    // First case: 12.9 - 10 leaves 2.9 s, read as 2 whole seconds; 5 corrections are capped at 2;
    // level index 1 is recorded as 2. The second is in material mode, so material level index 2
    // gives 3. In the third the clock goes from 23:59:58 to 00:00:03, where a plain difference of
    // times of day would be negative.
    const Case cases[] = {
        {0.5, 12.9, 10, 5, false, 2, 2, 2},
        {0.5, 8, 0, 1, true, 8, 1, 3},
        {EncodeTime(23, 59, 58, 0), 5, 0, 0, false, 5, 0, 2},  // across midnight
        {0.5, 4, 0, 3, false, 4, 0, 2, 0},                     // corrections switched off
    };
    for (const Case& c : cases) {
        // The clock is set before Reset(), because Reset() takes the start time from it. The other
        // fields follow Reset(), which would clear them.
        clock.SetNow(EncodeDate(2013, 5, 14) + c.start);
        e->settings.materialCw = c.materialCw;
        e->settings.maxCorrections = c.maxCorrections;
        e->task.Reset();
        e->task.corrections = c.corrections;
        e->task.excludedTime = SecondsToTime(static_cast<int>(c.excluded));
        e->task.correct = true;
        e->task.pauseCount = 1;
        Advance(c.answered);
        const CWyniki r = e->FinishedTaskRecord();
        EXPECT_GT(r.answerTime, 0);
        EXPECT_EQ(SecondsOf(r.answerTime), c.seconds);
        EXPECT_EQ(r.corrections, c.recordedCorrections);
        EXPECT_EQ(r.level, c.level);
        EXPECT_TRUE(r.correct);
        EXPECT_EQ(r.pauseCount, 1);
        EXPECT_EQ(r.presentations, 0);
    }
}

TEST_F(EngineTest, MergingBlocks) {
    auto e = Engine(Levels({1}));
    const std::vector<CWyniki> timedOut = {Rec(false, 60, 1), Rec(false, 60, 1)};
    const std::vector<CWyniki> threeToEight = {Rec(true, 3), Rec(true, 8), Rec(true, 5)};
    // 0.4 s is truncated to 0 whole seconds: a real answer in 0 s, which must not be taken for a
    // missing reaction time.
    const std::vector<CWyniki> zero = {Rec(true, 0.4)};
    struct Case {
        const char* name;
        std::vector<std::vector<CWyniki>> blocks;
        float minReaction, maxReaction;
    };
    // A time-out block merged first leaves a minimum of 1, which a later 3 s does not raise but a
    // later 0 s lowers. Merged after answers, it leaves their 3 and 8 as they are.
    const Case cases[] = {
        {"every task timed out", {timedOut}, 1.0f, 0.0f},
        {"time-outs first", {timedOut, threeToEight}, 1.0f, 8.0f},
        {"time-outs first, then an answer in 0 s", {timedOut, zero}, 0.0f, 0.0f},
        {"time-outs after answers", {threeToEight, timedOut}, 3.0f, 8.0f},
    };
    for (const Case& c : cases) {
        for (const auto& block : c.blocks) {
            e->records = block;
            e->CloseBlock();
        }
        e->FinishResults();
        EXPECT_EQ(e->results.record.minReaction, c.minReaction) << c.name;
        EXPECT_EQ(e->results.record.maxReaction, c.maxReaction) << c.name;
        EXPECT_TRUE(e->blocks.empty());
        // The cases share one engine, and merging adds to what the record holds, so it is put back
        // to its starting values.
        InitResults(e->results.record);
    }

    // A timed-out block on its own: no reaction times at all.
    e->records = timedOut;
    e->CloseBlock();
    // With no answered task the block keeps its starting 60 and 0; the 1 seen above appears only
    // in the merge.
    EXPECT_EQ(e->blocks[0].record.minReaction, 60.0f);
    EXPECT_EQ(e->blocks[0].record.maxReaction, 0.0f);
    EXPECT_EQ(e->blocks[0].record.meanReaction, 0.0f);
    e->blocks.clear();
}

// Each block weighs the same however many tasks it has: (4 + 10) / 2 is 7, where weighting by task
// would give (4 + 30) / 4 = 8.5. In the same way the scores 100 and -100 cancel out to 0.
TEST_F(EngineTest, FinalResultsAreUnweightedMeansOverBlocks) {
    auto e = Engine(Levels({1}));
    e->ResetTraining();
    e->records = {Rec(true, 4, 0, 0, 2)};                                        // mean 4, score 100
    e->CloseBlock();
    e->records = {Rec(false, 10, 0, 0, 1), Rec(false, 10, 0, 0, 1), Rec(false, 10, 0, 0, 3)};  // mean 10, score -100
    e->CloseBlock();
    // Set directly, as the pause time of the final record comes from the training's pause total
    // and not from the tasks' excluded times.
    e->pauseTotal = Seconds(7);
    Advance(100);
    e->FinishResults();
    // A reference, so the checks after the second FinishResults() see the refreshed record.
    const TRN_RESULTS& r = e->results.record;
    EXPECT_FLOAT_EQ(r.meanReaction, 7.0f);
    EXPECT_FLOAT_EQ(r.score, 0.0f);
    EXPECT_EQ(r.taskCount, 4);
    EXPECT_EQ(r.correctCount, 1);
    EXPECT_EQ(r.incorrectCount, 3);
    EXPECT_EQ(r.levelStart, 1);
    EXPECT_EQ(r.levelStop, 3);
    EXPECT_EQ(SecondsOf(r.duration), 100);  // the training's time, not the tasks' sum
    EXPECT_NEAR(r.pauseTime, Seconds(7), 1e-9);
    EXPECT_EQ(r.minReaction, 4.0f);
    EXPECT_EQ(r.maxReaction, 10.0f);

    // Again with no blocks: only the times are refreshed.
    Advance(5);
    e->FinishResults();
    EXPECT_EQ(SecondsOf(r.duration), 105);
    EXPECT_EQ(r.taskCount, 4);
    // With no blocks there is nothing to average: the mean must stay as it was, neither divided by
    // zero nor cleared.
    EXPECT_FLOAT_EQ(r.meanReaction, 7.0f);
}

// Merging takes over counts and levels. The start time, host parameters, percentage and break flag
// belong to the whole training, and a block's own values must not replace them.
TEST_F(EngineTest, MergeLeavesTheHostsFieldsAlone) {
    OwnedTrnResults into, from;
    into.record.hostParam1 = 7;
    into.record.hostParam2 = 42;
    into.record.percent = 99.0;
    into.record.userBreak = 1;
    const TDateTime begin = into.record.beginTime;
    from.record.beginTime = begin + 1;
    from.record.hostParam1 = 1;
    from.record.levelStart = 4;
    from.record.levelStop = 5;
    from.record.taskCount = 2;
    CZarvelinCzyt::MergeResults(into.record, from.record);
    EXPECT_EQ(into.record.beginTime, begin);
    EXPECT_EQ(into.record.hostParam1, 7);
    EXPECT_EQ(into.record.hostParam2, 42);
    EXPECT_EQ(into.record.percent, 99.0);
    EXPECT_EQ(into.record.userBreak, 1);
    // The target's starting 100 gives way to the lower 4.
    EXPECT_EQ(into.record.levelStart, 4);
    EXPECT_EQ(into.record.levelStop, 5);
    EXPECT_EQ(into.record.taskCount, 2);
}

// Two levels, so index 1 cannot rise and index 0 cannot fall. Each case uses up the level's two
// sets, and the third NextTask() then finds no level to move to.
TEST_F(EngineTest, TheTrainingEndsWhenTheLevelCannotMove) {
    struct Case {
        const char* name;
        int level;
        bool correct;
        char decision;
    };
    for (const Case& c : {Case{"top level, all right", 1, true, 'N'}, Case{"level 0, all wrong", 0, false, 'P'}}) {
        auto e = Engine(Levels({2, 2}));
        // The window belongs to the fixture and is shared by both cases, so its count starts
        // again.
        window.ends = 0;
        e->settings.level = c.level;
        e->ResetTraining();
        TaskDone(*e, c.correct);
        TaskDone(*e, c.correct);
        EXPECT_EQ(window.ends, 0) << c.name;
        e->NextTask(e->AbsoluteLevel());
        EXPECT_EQ(window.ends, 1) << c.name;
        // The decision names the direction the result called for, even though the level did not
        // move.
        EXPECT_EQ(e->decision, c.decision) << c.name;
        EXPECT_EQ(e->settings.level, c.level) << c.name;
        EXPECT_EQ(e->task.phase, 8) << c.name;
        EXPECT_EQ(e->task.countdown, 7) << c.name;
        EXPECT_GE(e->task.drawnIndex, 0) << c.name;  // drawn all the same, never shown
        EXPECT_EQ(e->blocks.size(), 1u) << c.name;
    }
}

TEST_F(EngineTest, LevelsWithoutSetsEndTheTrainingWithoutDrawing) {
    // The additional material has no levels: its level index lies past the material.
    auto e = Engine(Levels({2, 2}));
    e->settings.materialCw = true;
    e->settings.category = 1;
    // Additional level index 1 lies at 2 + 1 = 3, beyond the two levels there are. With nothing
    // left to draw, the pass is evaluated without records: 0 % means 'P', and the material level
    // drops to 0. Index 2 is still past the end, so the training ends.
    e->settings.materialLevel = 1;
    e->ResetTraining();
    e->NextTask(e->AbsoluteLevel());
    EXPECT_EQ(e->decision, 'P');
    EXPECT_EQ(e->settings.materialLevel, 0);
    EXPECT_EQ(window.ends, 1);
    EXPECT_EQ(e->task.phase, 8);
    EXPECT_EQ(e->task.itemCount, 0);
    EXPECT_EQ(e->task.drawnIndex, -1);

    // An empty level of the material: nothing to draw, task stays reset.
    auto f = Engine("POZIOM\nPOZIOM\n1. a, <b>b</b>\n");
    // DrawTask() is called directly, without the evaluation in NextTask(): first on the empty
    // level, then below and beyond the two levels of this material.
    f->DrawTask(0);
    f->DrawTask(-1);
    f->DrawTask(5);
    EXPECT_EQ(f->task.drawnIndex, -1);
    EXPECT_EQ(f->task.itemCount, 0);
}

// Sets are marked used on all three levels, because a reset must free each of them and not just
// the level about to be trained.
TEST_F(EngineTest, ResetTrainingStartsEveryPassAfresh) {
    auto e = Engine(Levels({3, 3, 3}));
    for (int level = 0; level < 3; ++level) {
        e->material.MarkUsed(level, 0);
        e->material.MarkUsed(level, 2);
    }
    e->decision = 'N';
    e->pauseTotal = Seconds(30);
    e->task.phase = 4;
    // Time has to pass first, or the old training start would equal Now() and the check could not
    // tell a fresh one.
    Advance(60);
    e->ResetTraining();
    for (int level = 0; level < 3; ++level) EXPECT_EQ(e->material.RemainingCount(level), 3) << level;
    EXPECT_EQ(e->decision, 0);
    EXPECT_EQ(e->pauseTotal, 0);
    EXPECT_EQ(e->trainingStart, Now());
    EXPECT_EQ(e->task.phase, 0);
    EXPECT_EQ(e->task.startTime, Time());
}

// SummariseBlock() gives a summary in mid-pass. It reads the records without using them up, so the
// pass can go on afterwards.
TEST_F(EngineTest, PauseSummaryCountsOnly) {
    auto e = Engine(Levels({1}));
    const OwnedTrnResults empty = e->SummariseBlock();
    EXPECT_EQ(empty.record.levelStart, 100);
    EXPECT_EQ(empty.record.taskCount, 0);
    EXPECT_EQ(empty.record.minReaction, 60.0f);

    e->records = {Rec(true, 3, 0, 1, 2), Rec(false, 9, 1, 0, 3)};
    const OwnedTrnResults s = e->SummariseBlock();
    EXPECT_EQ(s.record.levelStart, 2);
    EXPECT_EQ(s.record.levelStop, 3);
    EXPECT_EQ(s.record.taskCount, 2);
    EXPECT_EQ(s.record.correctCount, 1);
    EXPECT_EQ(s.record.timeoutCount, 1);
    EXPECT_EQ(s.record.correctionsTotal, 1);
    // Although one task was answered in 3 s, reaction times and score keep their starting values;
    // only closing a block works them out.
    EXPECT_EQ(s.record.minReaction, 60.0f);
    EXPECT_EQ(s.record.maxReaction, 0.0f);
    EXPECT_EQ(s.record.meanReaction, 0.0f);
    EXPECT_EQ(s.record.score, 0.0f);
    EXPECT_EQ(e->records.size(), 2u);  // nothing closed, nothing logged
    EXPECT_TRUE(e->blocks.empty());
    EXPECT_TRUE(EngineLogLines().empty());
}

TEST_F(EngineTest, TrainingTimeExcludesPauses) {
    auto e = Engine(Levels({1}));
    e->settings.trainingMinutes = 5;
    e->ResetTraining();
    // Five minutes are 300 s, and the limit itself is not yet over; 301 s are. Ten seconds of
    // pause then bring the time worked back to 291 s.
    Advance(300);
    EXPECT_FALSE(e->TrainingTimeOver());
    Advance(1);
    EXPECT_TRUE(e->TrainingTimeOver());
    e->pauseTotal = Seconds(10);
    EXPECT_FALSE(e->TrainingTimeOver());
}

TEST_F(EngineTest, ClosingTheTraining) {
    struct Case {
        int tasks;
        bool userBreak;
        double percent;
        const char* line;
    };
    // The percentage depends on the number of tasks alone: 99 from minTasks upwards, 0 below. The
    // break flag is passed on without changing it.
    const Case cases[] = {
        {3, false, 99.0, "Zamknięcie: Ekranow=3;CzasPracy=00:01:15;Percent=99;UsrBreak=0;Props=Script=;"},
        {2, true, 0.0, "Zamknięcie: Ekranow=2;CzasPracy=00:01:15;Percent=0;UsrBreak=1;Props=Script=;"},
        {0, false, 0.0, "Zamknięcie: Ekranow=0;CzasPracy=00:01:15;Percent=0;UsrBreak=0;Props=Script=;"},
    };
    for (const Case& c : cases) {
        fs::remove(LogPath());
        // One level of five sets, so three tasks at most do not complete a pass, and the records
        // are still open when the training closes.
        auto e = Engine(Levels({5}));
        e->settings.level = 0;
        e->settings.minTasks = 3;
        e->ResetTraining();
        e->results.record.hostParam1 = 7;
        for (int i = 0; i < c.tasks; ++i) TaskDone(*e, true);
        Advance(75);
        int calls = 0;
        // The record is checked inside the callback because it is reset once the callback returns.
        // The counter makes sure the checks ran, and ran once.
        e->CloseTraining(c.userBreak, [&](TRN_RESULTS& r) {
            ++calls;
            EXPECT_EQ(r.taskCount, c.tasks);
            EXPECT_EQ(r.percent, c.percent);
            EXPECT_EQ(r.userBreak, c.userBreak ? 1 : 0);
            EXPECT_EQ(r.hostParam1, 7);
            EXPECT_EQ(SecondsOf(r.duration), 75);
            if (c.tasks == 0) {
                // Without tasks the callback receives the untouched starting values, so its reader
                // has to expect a first level of 100.
                EXPECT_EQ(r.levelStart, 100);
                EXPECT_EQ(r.levelStop, 0);
                EXPECT_EQ(r.minReaction, 60.0f);
                EXPECT_EQ(r.maxReaction, 0.0f);
            } else {
                EXPECT_EQ(r.levelStart, 1);
                EXPECT_EQ(r.minReaction, 4.0f);
            }
        });
        EXPECT_EQ(calls, 1);
        const std::vector<std::string> lines = EngineLogLines();
        ASSERT_FALSE(lines.empty());
        // The last line, since closing a block writes a line of its own before it.
        EXPECT_EQ(lines.back(), c.line);
        // Back to the initial state for the next training; the host's values stay.
        EXPECT_EQ(e->results.record.taskCount, 0);
        EXPECT_EQ(e->results.record.levelStart, 100);
        // The settings text is no longer in the record after closing, so whoever needs it has to
        // copy it in the callback.
        EXPECT_EQ(e->results.record.props, nullptr);
        EXPECT_EQ(e->results.record.hostParam1, 7);
        EXPECT_TRUE(e->blocks.empty());
        EXPECT_TRUE(e->records.empty());
    }
}

TEST_F(EngineTest, LogTextsOfATraining) {
    auto e = Engine(Levels({1, 4, 4, 1}));
    e->settings.level = 1;
    e->settings.materialLevel = 1;
    e->SetPropertiesFromForm();  // no settings panel: the values held are logged
    e->ResetTraining();
    // The fifth TaskDone() evaluates these four before it draws, so its record already carries
    // level 3, and the two summary lines do not mix levels.
    for (int i = 0; i < 4; ++i) TaskDone(*e, true);  // 100 %: up to level 3
    for (int i = 0; i < 4; ++i) TaskDone(*e, i < 3);  // 75 %: stays on level 3
    // This ninth task is drawn but not recorded, so the closing line counts 8. With no records
    // left open, CloseTraining() adds no third summary line.
    e->NextTask(e->AbsoluteLevel());                   // closes that pass
    // The callback may be left out. The clock was not advanced, hence a working time of 00:00:00.
    e->CloseTraining(false, nullptr);
    EXPECT_EQ(EngineLogLines(), (std::vector<std::string>{
                                    "Właściwości: Poziom=2;PozMaterial=2;CzasTreningu=30;MaterialCw=0;Kategoria=0;",
                                    "Ustawienia: LevelStart=2;LevelStop=2;Correct=4;Incorrect=0;Total=4;TimeExp=0;",
                                    "Ustawienia: LevelStart=3;LevelStop=3;Correct=3;Incorrect=1;Total=4;TimeExp=0;",
                                    "Zamknięcie: Ekranow=8;CzasPracy=00:00:00;Percent=99;UsrBreak=0;Props=Script=;",
                                }));
}

TEST(EngineTexts, PercentAndNumbers) {
    EXPECT_EQ(ShortestNumberText(99.0), "99");
    EXPECT_EQ(ShortestNumberText(0.0), "0");
    EXPECT_EQ(ShortestNumberText(12.5), "12.5");
    EXPECT_EQ(ClosingPercent(3, 3), 99.0);
    EXPECT_EQ(ClosingPercent(2, 3), 0.0);
    // Defaults fill the rest of the line: material level index 1 is written as 2, and the training
    // time is 30.
    CProperties s;
    // Written as -3 + 1 = -2: the text adds one and does not clamp.
    s.level = -3;
    s.materialCw = true;
    s.category = 1;
    EXPECT_EQ(PropertiesText(s).ToUtf8(), "Właściwości: Poziom=-2;PozMaterial=2;CzasTreningu=30;MaterialCw=1;Kategoria=1;");
}

}  // namespace
}  // namespace engine_test
