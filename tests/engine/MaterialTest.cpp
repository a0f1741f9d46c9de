/*
 * Checks how CVektorPoziomow stores sets by level and tracks which were used in a pass. Levels
 * have to be added before their sets, and both are addressed by indexes from zero. An index out of
 * range is answered with false, zero, the first set or an empty set, not with an error.
 */
#include "Material.h"

#include <gtest/gtest.h>

namespace {

CZestaw Set(int number, const char* first) {
    CZestaw s;
    s.number = number;
    s.items[0] = first;
    // The count is set by hand, since filling items does not change it.
    s.itemCount = 1;
    return s;
}

TEST(CVektorPoziomow, SetsGoToExistingLevelsOnly) {
    CVektorPoziomow m;
    EXPECT_FALSE(m.AddSet(0, Set(1, "a")));
    m.AddLevel(CPoziom{});
    m.AddLevel(CPoziom{});
    EXPECT_TRUE(m.AddSet(1, Set(1, "a")));
    EXPECT_TRUE(m.AddSet(1, Set(2, "b")));
    EXPECT_FALSE(m.AddSet(2, Set(3, "c")));
    EXPECT_FALSE(m.AddSet(-1, Set(3, "c")));
    EXPECT_EQ(m.LevelCount(), 2);
    EXPECT_EQ(m.SetCount(0), 0);
    EXPECT_EQ(m.SetCount(1), 2);
    EXPECT_EQ(m.SetCount(2), 0);
    EXPECT_EQ(m.SetCount(-1), 0);
}

TEST(CVektorPoziomow, GetSetFallsBackToTheFirstOrAnEmptySet) {
    CVektorPoziomow m;
    m.AddLevel(CPoziom{});
    m.AddLevel(CPoziom{});
    m.AddSet(1, Set(1, "a"));
    m.AddSet(1, Set(2, "b"));
    // A bad set index gives the level's first set; a missing level, or one without sets, gives an
    // empty set.
    const std::pair<std::pair<int, int>, const char*> cases[] = {
        {{1, 1}, "b"}, {{1, 0}, "a"}, {{1, 2}, "a"}, {{1, -1}, "a"}, {{0, 0}, ""}, {{5, 0}, ""}, {{-1, 0}, ""},
    };
    for (const auto& [at, first] : cases) {
        CZestaw s = m.GetSet(at.first, at.second);
        EXPECT_EQ(s.items[0], first) << at.first << "," << at.second;
        EXPECT_EQ(s.itemCount, *first ? 1 : 0);
    }
}

TEST(CVektorPoziomow, UsedSetsOfAPass) {
    CVektorPoziomow m;
    m.AddLevel(CPoziom{});
    for (int i = 0; i < 3; ++i) m.AddSet(0, Set(i, "x"));
    EXPECT_EQ(m.RemainingCount(0), 3);
    m.MarkUsed(0, 2);
    m.MarkUsed(0, 0);
    EXPECT_TRUE(m.IsUsed(0, 2));
    EXPECT_TRUE(m.IsUsed(0, 0));
    EXPECT_FALSE(m.IsUsed(0, 1));
    EXPECT_EQ(m.RemainingCount(0), 1);
    // The used list holds set indexes in the order they were marked, not sorted. Two of three are
    // used here, so one remains until ClearUsed makes all three available again.
    EXPECT_EQ(m.Levels()[0].used, (std::vector<int>{2, 0}));
    m.ClearUsed(0);
    EXPECT_FALSE(m.IsUsed(0, 2));
    EXPECT_EQ(m.RemainingCount(0), 3);

    // A level that does not exist: nothing happens, nothing is used.
    m.MarkUsed(4, 0);
    m.ClearUsed(4);
    EXPECT_FALSE(m.IsUsed(4, 0));
    EXPECT_EQ(m.RemainingCount(4), 0);
}

}  // namespace
