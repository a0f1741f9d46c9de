/*
 * Pins down the binary layout of the records a host reads, the values InitResults resets, and the
 * counted references behind the record's texts. The tests fill a TRN_RESULTS directly or through
 * OwnedTrnResults, then watch the reference count of a local AnsiString to see how many records
 * still hold it. A moved field, a reset of a value the host owns, or one reference too many or too
 * few fails here.
 */
#include "TrnResults.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "Clock.h"
#include "DateTime.h"

namespace {

TEST(ResultsRecord, LayoutOfThisTarget) {
    const bool narrow = sizeof(void*) == 4;
    EXPECT_EQ(offsetof(TRN_RESULTS, duration), 8u);
    EXPECT_EQ(offsetof(TRN_RESULTS, hostParam2), 28u);
    EXPECT_EQ(offsetof(TRN_RESULTS, taskCount), 48u);
    EXPECT_EQ(offsetof(TRN_RESULTS, score), 68u);
    EXPECT_EQ(offsetof(TRN_RESULTS, meanReaction), 80u);
    // meanReaction ends at 84. A 4-byte pointer can start there, while an 8-byte one is aligned up
    // to 88, and the later offsets differ for the same reason.
    EXPECT_EQ(offsetof(TRN_RESULTS, script), narrow ? 84u : 88u);
    EXPECT_EQ(offsetof(TRN_RESULTS, props), narrow ? 88u : 96u);
    // With 4-byte pointers props ends at 92 and percent is aligned up to 96; with 8-byte pointers
    // it follows directly at 96 + 8 = 104.
    EXPECT_EQ(offsetof(TRN_RESULTS, percent), narrow ? 96u : 104u);
    EXPECT_EQ(offsetof(TRN_RESULTS, userBreak), narrow ? 104u : 112u);
    EXPECT_EQ(sizeof(TRN_RESULTS), narrow ? 112u : 120u);
    EXPECT_EQ(alignof(TRN_RESULTS), 8u);
    EXPECT_EQ(sizeof(SCRIPT_INIT), 160u);
    EXPECT_EQ(offsetof(SCRIPT_INIT, shortName), 130u);
}

TEST(ResultsRecord, InitialStateKeepsTheHostsFieldsAndReleasesTexts) {
    // The fraction .25 is exact in binary, so beginTime can be compared for equality below.
    VirtualClock clock(41408.25);
    SetClock(&clock);
    AnsiString props = "EPoziom=3;";
    TRN_RESULTS r{};
    r.hostParam1 = 7;
    r.hostParam2 = 42;
    r.percent = 99.0;
    r.userBreak = 1;
    // Every field InitResults owns starts away from its initial value.
    r.beginTime = 1;
    r.duration = 0.1;
    r.pauseTime = 0.2;
    r.levelStart = 2;
    r.levelStop = 4;
    r.correctCount = 3;
    r.incorrectCount = 2;
    r.taskCount = 5;
    r.timeoutCount = 1;
    r.pausesTotal = 6;
    r.presentationsTotal = 7;
    r.correctionsTotal = 8;
    r.score = 50;
    r.minReaction = 2;
    r.maxReaction = 9;
    r.meanReaction = 4;
    SetResultProps(r, props);
    SetResultScript(r, "s");
    // One reference for the local variable and one for the record.
    EXPECT_EQ(props.RefCount(), 2);

    InitResults(r);
    // The clock is a local object, so it is uninstalled before it goes out of scope.
    SetClock(nullptr);

    EXPECT_EQ(props.RefCount(), 1);
    EXPECT_EQ(r.props, nullptr);
    EXPECT_EQ(r.script, nullptr);
    EXPECT_EQ(r.beginTime, 41408.25);
    EXPECT_EQ(r.duration, 0);
    EXPECT_EQ(r.pauseTime, 0);
    EXPECT_EQ(r.levelStart, 100);
    const std::int32_t counts[] = {r.levelStop,   r.correctCount, r.incorrectCount,     r.taskCount,
                                   r.timeoutCount, r.pausesTotal, r.presentationsTotal, r.correctionsTotal};
    for (std::int32_t count : counts) EXPECT_EQ(count, 0);
    EXPECT_EQ(r.score, 0.0f);
    EXPECT_EQ(r.minReaction, 60.0f);
    EXPECT_EQ(r.maxReaction, 0.0f);
    EXPECT_EQ(r.meanReaction, 0.0f);
    EXPECT_EQ(r.hostParam1, 7);
    EXPECT_EQ(r.hostParam2, 42);
    EXPECT_EQ(r.percent, 99.0);
    EXPECT_EQ(r.userBreak, 1);
}

TEST(ResultsRecord, TextsAreSharedWithCountedReferences) {
    AnsiString props = "ECzasTreningu=30;";
    {
        OwnedTrnResults a;
        SetResultProps(a.record, props);
        // What the host reads: the bare characters with the length just before them.
        EXPECT_STREQ(a.record.props, "ECzasTreningu=30;");
        EXPECT_EQ(reinterpret_cast<const std::int32_t*>(a.record.props)[-1], props.Length());

        std::vector<OwnedTrnResults> blocks(3, a);
        blocks[1] = blocks[2];
        blocks[0] = blocks[0];
        // The local, `a` and three blocks make 5. Assigning between holders of the same text, or a
        // block to itself, must leave the count unchanged.
        EXPECT_EQ(props.RefCount(), 5);
        EXPECT_EQ(ResultProps(blocks[2].record), props);

        // Setting the text already held must not change the count; clearing blocks[0] then takes
        // it from 5 to 4.
        SetResultProps(a.record, props);  // the same text again
        SetResultProps(blocks[0].record, AnsiString());
        EXPECT_EQ(props.RefCount(), 4);
    }
    // Leaving the scope destroyed `a` and the blocks, so only the local's reference remains.
    EXPECT_EQ(props.RefCount(), 1);
}

}  // namespace
