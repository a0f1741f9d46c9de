// The host's picture of the saved trainings.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "Picture.h"
#include "ProgressChart.h"

namespace {

std::vector<std::uint32_t> Drawn(const std::vector<SavedTraining>& trainings) {
    TBitmap bitmap(360, 172);
    DrawProgressChart(trainings, bitmap);
    return bitmap.Pixels();
}

// A training closed before any task was finished has no level and no score (the record's
// 0 and 0): it adds no point, so it neither drags both lines down nor moves the others.
TEST(ProgressChart, TrainingsWithoutAFinishedTaskAddNoPoint) {
    const SavedTraining empty{41408.5, 100, 0, 0, 0.0};
    const SavedTraining first{41408.6, 3, 4, 12, 55.0}, second{41409.5, 4, 4, 10, 70.0};
    EXPECT_TRUE(Drawn({first, empty, second}) == Drawn({first, second}));
    EXPECT_TRUE(Drawn({empty, first}) == Drawn({first}));
    EXPECT_TRUE(Drawn({empty}) == Drawn({}));
    EXPECT_FALSE(Drawn({first}) == Drawn({}));
}

}  // namespace
