/*
 * Builds the semicolon-separated log lines for settings, block results and closing, and works out
 * the two figures derived from task counts: the closing percent and the block score. The text
 * functions append key=value pairs to one string in a fixed order. No state is kept between calls,
 * so they can run in any order.
 */
#include "EngineTexts.h"

#include <charconv>

#include "DateTime.h"
#include "TrnResults.h"

namespace {

AnsiString Int(long long v) { return AnsiString::IntToStr(v); }
const char* Bool(bool v) { return v ? "1" : "0"; }

}  // namespace

AnsiString PropertiesText(const CProperties& s) {
    AnsiString t = "Właściwości: "_a;
    // Widened before the 1 is added, so the sum is done in long long; a stored level 0 is logged
    // as 1.
    t += "Poziom=" + Int(static_cast<long long>(s.level) + 1) + ";";
    t += "PozMaterial=" + Int(static_cast<long long>(s.materialLevel) + 1) + ";";
    t += "CzasTreningu=" + Int(s.trainingMinutes) + ";";
    // Bool returns a plain pointer, and two pointers cannot be added, so the key has to be an
    // AnsiString first.
    t += AnsiString("MaterialCw=") + Bool(s.materialCw) + ";";
    t += "Kategoria=" + Int(s.category) + ";";
    return t;
}

AnsiString BlockText(const TRN_RESULTS& b) {
    AnsiString t = "Ustawienia: ";
    t += "LevelStart=" + Int(b.levelStart) + ";";
    t += "LevelStop=" + Int(b.levelStop) + ";";
    t += "Correct=" + Int(b.correctCount) + ";";
    t += "Incorrect=" + Int(b.incorrectCount) + ";";
    t += "Total=" + Int(b.taskCount) + ";";
    t += "TimeExp=" + Int(b.timeoutCount) + ";";
    return t;
}

AnsiString ClosingText(const TRN_RESULTS& r, double percent, bool userBreak) {
    AnsiString t = "Zamknięcie: "_a;
    t += "Ekranow=" + Int(r.taskCount) + ";";
    t += "CzasPracy=" + TimeToStr(r.duration) + ";";
    t += "Percent=" + ShortestNumberText(percent) + ";";
    t += AnsiString("UsrBreak=") + Bool(userBreak) + ";";
    t += "Props=" + ResultProps(r);
    t += "Script=" + ResultScript(r) + ";";
    return t;
}

double ClosingPercent(int taskCount, int minTasks) { return taskCount >= minTasks ? 99.0 : 0.0; }

AnsiString ShortestNumberText(double value) {
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value);
    return ec == std::errc() ? AnsiString(buf, static_cast<std::size_t>(end - buf)) : AnsiString("0");
}

float BlockScore(int taskCount, int correctCount, int correctionsTotal, int timeoutCount) {
    // Without tasks the ratios below would divide by zero.
    if (taskCount <= 0) return 0;
    const float t = static_cast<float>(taskCount);
    const float c = static_cast<float>(correctCount) / t;
    const float p = 0.2f * static_cast<float>(correctionsTotal) / t;
    const float q = 0.8f * static_cast<float>(timeoutCount) / t;
    // With 10 tasks, 8 correct, 5 corrections and 1 timeout: c = 0.8, p = 0.1, q = 0.08, so 0.3 /
    // 1.18 * 200 is about 50.8. Half correct gives 0 whatever the penalties.
    return static_cast<float>((static_cast<double>(c) - 0.5) / (1.0 + p + q) * 200.0);
}
