/*
 * Paints two series over one time axis, each with its own vertical scale, straight into a bitmap.
 * Frame, grid and scales come first, then the lines and their markers, so the data lies on top.
 * SaveProgressChart runs the same drawing on a bitmap of its own and hands it to SavePng.
 */
#include "ProgressChart.h"

#include <algorithm>
#include <filesystem>

#include "DateTime.h"
#include "Graphics.h"

namespace {

// TColor holds its bytes as blue, green, red from high to low, the reverse of the usual RRGGBB.
constexpr TColor kLevelColour = 0x00B05010;  // blue
constexpr TColor kScoreColour = 0x000080E0;  // orange
constexpr TColor kGridColour = 0x00D8D8D8;

}  // namespace

void DrawProgressChart(const std::vector<SavedTraining>& saved, TBitmap& bitmap) {
    // A training closed before any task was finished has no level and no score to show.
    std::vector<SavedTraining> trainings;
    // ReadHistory sets taskCount to 0 when a line lacks it, so such trainings are left out here
    // too.
    for (const SavedTraining& t : saved) {
        if (t.taskCount > 0) trainings.push_back(t);
    }
    // Has to come before the canvas is made, since the canvas and the measures below work on this
    // bitmap.
    if (bitmap.Empty()) bitmap = TBitmap(480, 240);
    TCanvas canvas(bitmap);
    const int w = bitmap.Width(), h = bitmap.Height();
    canvas.Brush.Color = clWhite;
    canvas.FillRect(Rect(0, 0, w, h));
    canvas.Font.SetName("Arial");
    canvas.Font.SetSize(8);
    // Lets the labels be drawn without a filled background; the markers switch back to a solid
    // brush.
    canvas.Brush.Style = TBrushStyle::bsClear;

    const int left = 36, right = w - 40, top = 24, bottom = h - 24;
    canvas.Font.SetColor(clBlack);
    canvas.TextOut(left, 4, AnsiString::FromUtf8("Kolejne treningi:"));
    canvas.Font.SetColor(kLevelColour);
    canvas.TextOut(left + 80, 4, AnsiString::FromUtf8("poziom (lewa skala)"));
    canvas.Font.SetColor(kScoreColour);
    canvas.TextOut(left + 190, 4, AnsiString::FromUtf8("wynik (prawa skala)"));

    // At least five levels tall, so one level more or less reads as a step, not a cliff.
    int maxLevel = 5;
    // Both scales map onto top..bottom, with y growing downwards. At 480 x 240 those are 24 and
    // 216: with maxLevel 5, level 3 lands at 216 - 115 = 101, and a score of 50 at 216 - 144 = 72.
    // Starting from 5 also keeps the divisor above zero. Scores are not clamped, so one outside
    // -100 to 100 would leave the frame.
    for (const SavedTraining& t : trainings) maxLevel = std::max(maxLevel, t.levelStop);
    auto levelY = [&](int level) { return bottom - (bottom - top) * level / maxLevel; };
    auto scoreY = [&](double score) { return bottom - static_cast<int>((bottom - top) * (score + 100.0) / 200.0); };

    canvas.Pen.Width = 1;
    canvas.Pen.Color = kGridColour;
    // Five lines at quarter heights, which match scores of 100, 50, 0, -50 and -100, not whole
    // levels.
    for (int i = 0; i <= 4; ++i) {
        const int y = top + (bottom - top) * i / 4;
        canvas.MoveTo(left, y);
        canvas.LineTo(right, y);
    }
    canvas.Pen.Color = clBlack;
    canvas.MoveTo(left, top);
    canvas.LineTo(left, bottom);
    canvas.LineTo(right, bottom);
    canvas.LineTo(right, top - 1);

    canvas.Font.SetColor(kLevelColour);
    // Rounds up to keep the scale at eleven labels or fewer: a maxLevel of 23 gives step 3 and
    // labels 0, 3, ... 21.
    const int step = maxLevel <= 10 ? 1 : (maxLevel + 9) / 10;
    for (int level = 0; level <= maxLevel; level += step)
        canvas.TextOut(4, levelY(level) - 7, AnsiString(std::to_string(level).c_str()));
    canvas.Font.SetColor(kScoreColour);
    canvas.TextOut(right + 4, top - 6, "100");
    canvas.TextOut(right + 4, bottom - 8, "-100");

    // The empty frame still gets its message. Returning here also protects front() and back()
    // below, which need at least one training.
    if (trainings.empty()) {
        canvas.Font.SetColor(clBlack);
        canvas.TextOut(left + 12, (top + bottom) / 2 - 6, AnsiString::FromUtf8("Brak zapisanych treningów."));
        return;
    }
    const int n = static_cast<int>(trainings.size());
    canvas.Font.SetColor(clBlack);
    canvas.TextOut(left + 4, bottom + 6, DateToStr(trainings.front().beginTime));
    if (n > 1) canvas.TextOut(right - 70 - canvas.TextWidth(DateToStr(trainings.back().beginTime)), bottom + 6,
                              DateToStr(trainings.back().beginTime));
    // Points are spaced by index, not by date: three trainings at width 480 stand at 44, 238 and
    // 432. A single one goes in the middle, which avoids dividing by n - 1 = 0.
    auto x = [&](int i) { return n == 1 ? (left + right) / 2 : left + 8 + (right - left - 16) * i / (n - 1); };
    canvas.Pen.Width = 2;
    for (int series = 0; series < 2; ++series) {
        canvas.Pen.Color = series == 0 ? kLevelColour : kScoreColour;
        canvas.Brush.Style = TBrushStyle::bsSolid;
        canvas.Brush.Color = canvas.Pen.Color;
        for (int i = 0; i < n; ++i) {
            const int y = series == 0 ? levelY(trainings[i].levelStop) : scoreY(trainings[i].score);
            if (i == 0) canvas.MoveTo(x(i), y);
            else canvas.LineTo(x(i), y);
        }
        // A second pass, so that no line segment of the same series crosses its 6 x 6 markers.
        for (int i = 0; i < n; ++i) {
            const int y = series == 0 ? levelY(trainings[i].levelStop) : scoreY(trainings[i].score);
            canvas.FillRect(Rect(x(i) - 3, y - 3, x(i) + 3, y + 3));
        }
    }
}

bool SaveProgressChart(const std::vector<SavedTraining>& trainings, const std::string& path) {
    TBitmap bitmap;
    DrawProgressChart(trainings, bitmap);
    // The folder error is not looked at; the result comes from SavePng alone.
    std::error_code ec;
    const auto folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    return SavePng(bitmap, AnsiString::FromUtf8(path));
}
