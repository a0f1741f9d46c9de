/*
 * Runs a training: it takes the settings from the panel, draws tasks at random without repeating a
 * set, and adapts the level to the results. NextTask draws from a level until its sets are used
 * up; then the records gathered so far are judged as a block, the level moves and drawing goes on
 * there, or the training ends. CloseBlock turns `records` into one entry of `blocks`, and
 * MergeBlocks folds `blocks` into `results`. LoadMaterial must come before the first draw, since
 * the level counts set the limits. CloseTraining hands the results over and resets them.
 */
#include "CZarvelinCzyt.h"

#include <algorithm>
#include <climits>

#include "EngineTexts.h"
#include "IExerciseWindowLink.h"
#include "Log.h"
#include "MaterialLoader.h"
#include "MessageBox.h"
#include "Mytime.h"
#include "Random.h"
#include "SettingsLink.h"
#include "SystemServices.h"

namespace {

const AnsiString& Module() {
    static const AnsiString name(kLogModuleName);
    return name;
}

// Text that is not a number throws EConvertError, which SetPropertiesFromForm catches.
int Number(const TEdit& edit) { return SettingsLink::TextOf(edit).ToInt(); }

// Levels are typed 1-based and held 0-based; the one number with no predecessor is refused
// like any other text that is not a level.
int LevelNumber(const TEdit& edit) {
    int v = Number(edit);
    if (v == INT_MIN) throw EConvertError("level out of range");
    return v - 1;
}

// The additional material's levels follow the main ones. A material level too large to
// follow them stays past the end of the material rather than wrapping round to a negative.
int AfterMainLevels(int mainLevelCount, int materialLevel) {
    // Ten main levels and material level 2 give index 12. The sum is formed in 64 bits, so it
    // cannot overflow before it is clamped.
    const long long index = static_cast<long long>(mainLevelCount) + materialLevel;
    return static_cast<int>(std::clamp<long long>(index, INT_MIN, INT_MAX));
}

// The parts of a block summary that the pause summary shares: counts, durations, levels.
// Reaction times only with `reactions`; returns the seconds summed for the mean.
long long Accumulate(const std::vector<CWyniki>& records, TRN_RESULTS& b, bool reactions) {
    long long sum = 0;
    // `records` must not be empty, which both callers check. The other lines mostly add to `b`, so
    // it has to be freshly initialised.
    b.levelStart = records.front().level;
    for (const CWyniki& r : records) {
        b.duration += r.answerTime;
        b.pauseTime += r.excludedTime;
        if (r.correct)
            ++b.correctCount;
        else
            ++b.incorrectCount;
        // A task that ran out of time still counts as a task and as right or wrong, but its time
        // is no reaction time.
        if (r.timedOut == 0 && reactions) {
            const int s = SecondsOf(r.answerTime);
            // Every answered task counts towards the mean, right or wrong, as it does for
            // the shortest and longest time: a mean over the same tasks as its divisor.
            sum += s;
            if (static_cast<float>(s) < b.minReaction) b.minReaction = static_cast<float>(s);
            if (static_cast<float>(s) > b.maxReaction) b.maxReaction = static_cast<float>(s);
        }
        ++b.taskCount;
        b.pausesTotal += r.pauseCount;
        b.presentationsTotal += r.presentations;
        b.correctionsTotal += r.corrections;
        // Relies on timedOut being 0 or 1, because CloseBlock subtracts this sum from the number
        // of tasks to get the answered ones.
        b.timeoutCount += r.timedOut;
        b.levelStop = r.level;
    }
    return sum;
}

}  // namespace

// Prepares the log folder and opens the archive beside the program; the material itself is read
// later by LoadMaterial. The message function is a member, so it can be replaced when no dialog is
// wanted.
CZarvelinCzyt::CZarvelinCzyt()
    : showMessage([](const AnsiString& text) { ShowMessage(text); }),
      archive(Sys().ExeFolder() + kPathDelim + kArchiveFileName) {
    task.Reset();
    pauseTotal = 0;
    trainingStart = Now();
    blocks.clear();
    InitResults(results.record);
    decision = 0;
    InitLogFolder(Module());
    DeleteOldLogs(Module());
}

bool CZarvelinCzyt::LoadMaterial() {
    CLevelCounts counts;
    const bool ok = ::LoadMaterial(archive, material, counts, panel_);
    // The counts are taken over even when loading fails, so they replace those of an earlier load.
    levelCount = counts.all;
    mainLevelCount = counts.main;
    extraLevelCount = counts.additional;
    return ok;
}

void CZarvelinCzyt::ShowError(const AnsiString& text) const {
    if (showMessage) showMessage(text);
}

void CZarvelinCzyt::SetPropertiesFromForm() {
    if (panel_) {
        const SettingsLink& p = *panel_;
        CProperties& s = settings;
        // The first unreadable number ends the whole reading. If ECzasReakcji is bad, level and
        // training time are already new, while the later numbers, the check boxes and the log
        // entry are skipped. A control that is null leaves its setting as it was.
        try {
            if (p.EPoziom) s.level = LevelNumber(*p.EPoziom);
            if (p.ECzasTreningu) s.trainingMinutes = Number(*p.ECzasTreningu);
            if (p.ECzasReakcji) s.taskMinutes = Number(*p.ECzasReakcji);
            if (p.ELiczbaPoprawek) s.maxCorrections = Number(*p.ELiczbaPoprawek);
            if (p.EMinLiczbaZadan) s.minTasks = Number(*p.EMinLiczbaZadan);
            if (p.EPoziomWyzszy) s.upperPercent = Number(*p.EPoziomWyzszy);
            if (p.EPoziomNizszy) s.lowerPercent = Number(*p.EPoziomNizszy);
            // The first entry, index 0, is tempo 1; AdvanceLevel subtracts the one again when it
            // writes back.
            if (p.CBSzybkosc) s.tempo = SettingsLink::ItemIndexOf(*p.CBSzybkosc) + 1;
        } catch (const EConvertError&) {
            // What was read so far stays; the training starts with the rest as it was.
            ShowError("ZarvelinCzyt - Błąd w funkcji SetPropertiesFromForm()."_a);
            return;
        }
        // These lines must follow the numbers: a cleared check box overrides the value just read
        // from its edit field.
        if (p.CkCzasTreningu && !SettingsLink::CheckedOf(*p.CkCzasTreningu)) s.trainingMinutes = kUnlimitedMinutes;
        if (p.CkCzasReakcji && !SettingsLink::CheckedOf(*p.CkCzasReakcji)) s.taskMinutes = kUnlimitedMinutes;
        if (p.CkLiczbaPoprawek && !SettingsLink::CheckedOf(*p.CkLiczbaPoprawek)) s.maxCorrections = 0;
        if (p.CkPoziomMaterial) s.materialCw = SettingsLink::CheckedOf(*p.CkPoziomMaterial);
        // If neither button is checked, the category held so far stays.
        if (p.RBZarvelin && SettingsLink::CheckedOf(*p.RBZarvelin))
            s.category = 0;
        else if (p.RBDodatkowy && SettingsLink::CheckedOf(*p.RBDodatkowy))
            s.category = 1;
        if (p.EPoziomMaterial) {
            // The panel lets only digits in; should anything else get there, say so and keep
            // the material level held rather than lose the whole training.
            try {
                s.materialLevel = LevelNumber(*p.EPoziomMaterial);
            } catch (const EConvertError&) {
                ShowError("ZarvelinCzyt - Błąd w funkcji SetPropertiesFromForm()."_a);
            }
        }
        s.frameAnswer = true;
        if (p.CkKlawiatura) s.useKeyboard = SettingsLink::CheckedOf(*p.CkKlawiatura);
        if (p.CkPanel) s.usePanel = SettingsLink::CheckedOf(*p.CkPanel);
        if (p.CkMysz) s.useMouse = SettingsLink::CheckedOf(*p.CkMysz);
        if (p.CkEkran) s.touchScreen = SettingsLink::CheckedOf(*p.CkEkran);
        // Has to come after the CkMysz line, which would otherwise switch the mouse off again.
        if (s.touchScreen) s.useMouse = true;
        if (p.CkInformacjaWzrokowa) s.visualFeedback = SettingsLink::CheckedOf(*p.CkInformacjaWzrokowa);
        if (p.CkInformacjaSluchowa) s.soundFeedback = SettingsLink::CheckedOf(*p.CkInformacjaSluchowa);
        if (p.CkInformacjaZmianyPoziomu) s.levelNotices = SettingsLink::CheckedOf(*p.CkInformacjaZmianyPoziomu);
        if (p.CBInfoPanel) s.infoMode = SettingsLink::ItemIndexOf(*p.CBInfoPanel);
    } else {
        settings.frameAnswer = true;
    }
    WriteLog(TrainingLog(), PropertiesText(settings));
}

// Looks the folder up once and keeps it until FinishResults or CloseTraining drops it, so the
// entries of one training go to the same place.
const TLogFolder& CZarvelinCzyt::TrainingLog() {
    if (!trainingLog_) trainingLog_ = FindLogFolder(Module());
    return *trainingLog_;
}

// Makes all sets available again on all levels. Records and finished blocks are not touched here;
// CloseTraining empties them.
void CZarvelinCzyt::ResetTraining() {
    pauseTotal = 0;
    trainingStart = Now();
    task.Reset();
    decision = 0;
    for (int level = 0; level < material.LevelCount(); ++level) material.ClearUsed(level);
}

// Converts the settings into an index over all levels, main ones first. With ten main levels,
// category 1 and material level 2 this is 12. An unknown category falls back to the general level.
int CZarvelinCzyt::AbsoluteLevel() const {
    if (!settings.materialCw) return settings.level;
    switch (settings.category) {
        case 0: return settings.materialLevel;
        case 1: return AfterMainLevels(mainLevelCount, settings.materialLevel);
        default: return settings.level;
    }
}

// L is an index over all levels, as AbsoluteLevel returns it. Using up the level is what ends a
// block: its marks are cleared for a later return and AdvanceLevel picks where to go on.
void CZarvelinCzyt::NextTask(int L) {
    task.Reset();
    if (material.RemainingCount(L) > 0) {
        DrawTask(L);
        return;
    }
    material.ClearUsed(L);
    const int next = AdvanceLevel(L);
    // The new level may have been partly used earlier in the training; clearing it gives the next
    // block its full number of sets.
    material.ClearUsed(next);
    DrawTask(next);
}

// n must be above 0, which DrawTask checks. For n = 40000, draws of 1 and 5 give 1 * 32768 + 5 =
// 32773; the product is formed in 64 bits.
int CZarvelinCzyt::DrawIndex(int n) const {
    int r = GlobalRandom().Next();
    // One draw reaches 32768 sets; a larger level takes a second draw so every set can come.
    if (n > Random15::kMax + 1) r = static_cast<int>((static_cast<long long>(r) * (Random15::kMax + 1) + GlobalRandom().Next()) % n);
    return r % n;
}

void CZarvelinCzyt::DrawTask(int L) {
    const int n = material.SetCount(L);
    // A missing or empty level, or one already drawn out, leaves the task as it was reset.
    if (n <= 0 || material.RemainingCount(L) <= 0) return;
    // Draws again until an unused set comes up. The check of RemainingCount above is what
    // guarantees that this loop ends.
    int b;
    do {
        b = DrawIndex(n);
    } while (material.IsUsed(L, b));
    const CZestaw s = material.GetSet(L, b);
    task.number = s.number;
    task.drawnIndex = b;
    // Keeps the copy below within the fixed size of task.items, whatever count the material gives.
    task.itemCount = std::clamp(s.itemCount, 0, kMaxItems);
    for (int i = 0; i < task.itemCount; ++i) task.items[i] = s.items[i];
    task.answerText = s.answerText;
    task.answerIndex = s.answerIndex;
    material.MarkUsed(L, b);
}

int CZarvelinCzyt::AdvanceLevel(int L) {
    // Must run before the levels are read below, because it moves the level in `settings`.
    const bool ok = EvaluateBlock();
    int next;
    if (settings.materialCw) {
        switch (settings.category) {
            case 0: next = settings.materialLevel; break;
            case 1: next = AfterMainLevels(mainLevelCount, settings.materialLevel); break;
            default: next = L; break;
        }
        if (panel_) {
            panel_->SetMaterialLevelPosition(settings.materialLevel + 1);
            panel_->SetTempoIndex(settings.tempo - 1);
        }
    } else {
        next = settings.level;
    }
    // `ok` is false when the level should have moved but was already at its limit, so failing on
    // the lowest level ends the training just as passing the highest does.
    if (ok && next >= 0 && next < levelCount) return next;

    if (window_) window_->ShowTrainingEnd();
    // NextTask still calls DrawTask after this, which leaves phase and countdown alone, so both
    // values survive.
    task.phase = 8;
    task.countdown = 7;
    return next;
}

bool CZarvelinCzyt::EvaluateBlock() {
    // With no records, 0 of 100 are correct and the percentage is 0; the 100 only avoids a
    // division by zero.
    const int n = records.empty() ? 100 : static_cast<int>(records.size());
    const auto k = std::count_if(records.begin(), records.end(), [](const CWyniki& r) { return r.correct; });
    const double percent = static_cast<double>(k) * 100.0 / n;
    // Empties `records`, so the correct answers have to be counted before it.
    CloseBlock();

    // The limit counts levels within the chosen material, as materialLevel does, not over all
    // levels.
    int max;
    if (settings.materialCw && settings.category == 0)
        max = mainLevelCount;
    else if (settings.materialCw && settings.category == 1)
        max = extraLevelCount;
    else
        max = levelCount;

    // With thresholds 60 and 80, 8 of 10 correct moves up (N), 7 stays (C) and 5 moves down (P).
    // Because of the minus one, 19 of 24, about 79.2 percent, also moves up. Staying returns true,
    // so the training goes on.
    decision = 'C';
    // In double: the threshold minus one must not wrap for the lowest threshold there is.
    if (percent > static_cast<double>(settings.upperPercent) - 1.0) {
        decision = 'N';
        return settings.LevelUp(max, panel_);
    }
    if (percent < settings.lowerPercent) {
        decision = 'P';
        return settings.LevelDown(panel_);
    }
    return true;
}

// Does nothing without records, so it can be called again without adding an empty block.
void CZarvelinCzyt::CloseBlock() {
    if (records.empty()) return;
    OwnedTrnResults block;
    TRN_RESULTS& b = block.record;
    const long long sum = Accumulate(records, b, true);
    // Five tasks with one timed out and reactions of 2, 3, 4 and 7 seconds give 16 / 4 = 4. If all
    // timed out, the sum is 0 and becomes the mean without a division.
    const int answered = b.taskCount - b.timeoutCount;
    b.meanReaction = answered != 0 ? static_cast<float>(static_cast<double>(sum) / answered) : static_cast<float>(sum);
    b.score = BlockScore(b.taskCount, b.correctCount, b.correctionsTotal, b.timeoutCount);
    blocks.push_back(block);
    WriteLog(TrainingLog(), BlockText(b));
    records.clear();
}

// Reads the running block without closing it. Reaction times, mean and score are not filled in.
OwnedTrnResults CZarvelinCzyt::SummariseBlock() const {
    OwnedTrnResults summary;
    if (!records.empty()) Accumulate(records, summary.record, false);
    return summary;
}

// Blocks must be merged in the order they were played, because levelStop comes from the last one,
// while levelStart becomes the lowest start. Score and mean reaction are only summed here;
// MergeBlocks divides them.
void CZarvelinCzyt::MergeResults(TRN_RESULTS& into, const TRN_RESULTS& from) {
    into.duration += from.duration;
    into.pauseTime += from.pauseTime;
    into.levelStart = std::min(into.levelStart, from.levelStart);
    into.levelStop = from.levelStop;
    into.correctCount += from.correctCount;
    into.incorrectCount += from.incorrectCount;
    into.taskCount += from.taskCount;
    into.timeoutCount += from.timeoutCount;
    into.pausesTotal += from.pausesTotal;
    into.presentationsTotal += from.presentationsTotal;
    into.correctionsTotal += from.correctionsTotal;
    into.score += from.score;
    into.meanReaction += from.meanReaction;
    into.minReaction = std::min(into.minReaction, from.minReaction);
    into.maxReaction = std::max(into.maxReaction, from.maxReaction);
    if (into.minReaction > into.maxReaction) into.minReaction = 1.0f;
}

void CZarvelinCzyt::FinishResults() {
    MergeBlocks();
    trainingLog_.reset();
}

void CZarvelinCzyt::MergeBlocks() {
    TRN_RESULTS& r = results.record;
    for (const OwnedTrnResults& block : blocks) MergeResults(r, block.record);
    // Blocks weigh the same whatever their number of tasks: means of 2 and 4 seconds give 3.
    if (!blocks.empty()) {
        const float n = static_cast<float>(blocks.size());
        r.meanReaction /= n;
        r.score /= n;
    }
    // Replaces the summed answering times with the time since the training began, and the summed
    // pauses with pauseTotal.
    r.duration = Now() - trainingStart;
    r.pauseTime = pauseTotal;
    SetResultProps(r, panel_ ? panel_->CaptureProps() : AnsiString());
    // Keeps a second call from adding the same blocks again.
    blocks.clear();
}

CWyniki CZarvelinCzyt::FinishedTaskRecord() const {
    CWyniki r;
    r.pauseCount = task.pauseCount;
    // Keeps the record within the number of corrections allowed.
    r.corrections = std::min(task.corrections, settings.maxCorrections);
    r.excludedTime = task.excludedTime;
    const TDateTime now = Time();
    r.answerTime = now - task.startTime - task.excludedTime;
    // Times of day start again at midnight. From 23:59:50 to 00:00:10 the difference is negative,
    // and adding one day makes it 20 seconds, less the excluded time.
    if (now < task.startTime) r.answerTime += 1.0;
    r.correct = task.correct;
    r.timedOut = task.timedOut;
    // In material mode this is the level within the chosen material, not the index over all
    // levels.
    r.level = (settings.materialCw ? settings.materialLevel : settings.level) + 1;
    r.presentations = 0;
    return r;
}

bool CZarvelinCzyt::TrainingTimeOver() const {
    // TDateTime counts in days: 30 minutes are 1800 / 86400, about 0.0208. Pauses push the end
    // back by their length.
    const TDateTime limit = static_cast<double>(settings.trainingMinutes) * 60.0 / 86400.0;
    return Now() > trainingStart + limit + pauseTotal;
}

double CZarvelinCzyt::ClosingPercent() const { return ::ClosingPercent(results.record.taskCount, settings.minTasks); }

AnsiString CZarvelinCzyt::ClosingText(double percent, bool userBreak) const {
    return ::ClosingText(results.record, percent, userBreak);
}

// The last block is closed and merged first, because the percentage and the closing text read the
// merged results, and the text is written before the log folder is dropped.
void CZarvelinCzyt::CloseTraining(bool userBreak, const std::function<void(TRN_RESULTS&)>& handOver) {
    CloseBlock();
    MergeBlocks();
    const double percent = ClosingPercent();
    WriteLog(TrainingLog(), ClosingText(percent, userBreak));
    trainingLog_.reset();
    // Records and blocks are empty by now, so no task is counted twice; only duration, pause time
    // and the captured panel properties are refreshed.
    CloseBlock();
    MergeBlocks();
    results.record.percent = percent;
    results.record.userBreak = userBreak ? 1 : 0;
    // The record is reset straight after this call, so the receiver has to take what it needs
    // before it returns.
    if (handOver) handOver(results.record);
    InitResults(results.record);
}
