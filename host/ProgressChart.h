// The picture of the saved trainings: the level reached (left scale) and the score (right
// scale, -100 to 100), one point per training that finished a task, oldest at the left.
#pragma once

#include <string>
#include <vector>

#include "Picture.h"
#include "ResultsText.h"

// Draws the chart into `bitmap` (its size is kept; an empty bitmap becomes 480 x 240).
void DrawProgressChart(const std::vector<SavedTraining>& trainings, TBitmap& bitmap);
// Draws it and writes a PNG; false when the file cannot be written.
bool SaveProgressChart(const std::vector<SavedTraining>& trainings, const std::string& path);
