// The exercise engine. One lives inside the exercise window, from module initialisation to
// finalisation, and serves every training in between: it owns the archive, the material,
// the settings copy, the task being shown and the records of finished tasks.
//
// Calling sequence (all on the user-interface thread):
//   construct -> SetSettingsLink, SetWindowLink -> LoadMaterial (once)
//   per training: SetPropertiesFromForm, ResetTraining,
//                 then per task: NextTask(AbsoluteLevel()), the window runs it,
//                 records.push_back(FinishedTaskRecord());
//                 at the close: CloseTraining (or the same steps one by one).
// A training finds the log folder at its first line and keeps it until CloseTraining (or
// FinishResults, for a window that closes step by step) ends the training.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "AnsiString.h"
#include "CCwiczenie.h"
#include "CProperties.h"
#include "CWyniki.h"
#include "DateTime.h"
#include "Log.h"
#include "Material.h"
#include "RESDATFILE.h"
#include "TrnResults.h"

struct SettingsLink;
class IExerciseWindowLink;

constexpr char kArchiveFileName[] = "qel_ZarvelinCzyt.dat";

class CZarvelinCzyt {
public:
    // Opens the archive beside the host executable, puts the settings to their initial
    // values and the results record into its initial state, prepares the log folder and
    // deletes old logs. An archive that does not open is reported by LoadMaterial.
    CZarvelinCzyt();
    CZarvelinCzyt(const CZarvelinCzyt&) = delete;
    CZarvelinCzyt& operator=(const CZarvelinCzyt&) = delete;

    // Both links are borrowed and may be null (then nothing is read, written or shown).
    void SetSettingsLink(SettingsLink* link) { panel_ = link; }
    void SetWindowLink(IExerciseWindowLink* window) { window_ = window; }
    SettingsLink* SettingsPanel() const { return panel_; }

    // Reads the material from the archive (once per engine); false when it failed.
    bool LoadMaterial();

    // Copies the settings panel into `settings` and logs them. A number edit that does not
    // hold a decimal integer stops the copy there with a message box and no log line.
    void SetPropertiesFromForm();
    // Starts a training: pause time 0, start now, task reset, no decision, every level's
    // pass started afresh.
    void ResetTraining();

    // The level index in use (the general level, or the level within the chosen material).
    int AbsoluteLevel() const;
    // Resets the task and draws an unused set of level L. When L's sets are used up the
    // pass is closed and evaluated first, which may move the level or end the training.
    void NextTask(int L);
    void DrawTask(int L);
    // Closes and evaluates the pass over L; the level to go on with. When the level cannot
    // move any further the training ends (window told, task in phase 8).
    int AdvanceLevel(int L);
    // True when the level could be kept or moved.
    bool EvaluateBlock();
    // Turns `records` into a block summary, logs it, empties `records`. Nothing without records.
    void CloseBlock();
    // Merges all blocks into `results` (means over blocks), sets duration, pause time and
    // the settings text, empties `blocks`; the training's log folder is let go.
    void FinishResults();
    // The current block so far, for the pause summary: counts only, no reaction times or score.
    OwnedTrnResults SummariseBlock() const;
    static void MergeResults(TRN_RESULTS& into, const TRN_RESULTS& from);

    // The record of the task just finished, as the window appends it to `records`. Answer
    // time is measured on times of day; a task that ran across midnight gets its day back.
    CWyniki FinishedTaskRecord() const;
    // Whether the training time (pauses excluded) has run out.
    bool TrainingTimeOver() const;

    // The closing of the exercise window: last block closed, blocks merged, the closing line
    // logged; then merged once more (refreshing duration and props), percent and userBreak
    // stored, `handOver` (may be empty) given the final record, and the record reset.
    void CloseTraining(bool userBreak, const std::function<void(TRN_RESULTS&)>& handOver);
    // Percent and closing line from the final record, for a window that runs those steps itself.
    double ClosingPercent() const;
    AnsiString ClosingText(double percent, bool userBreak) const;

    // How the engine shows an error message; the toolkit's plain message box by default.
    std::function<void(const AnsiString&)> showMessage;

    RESDATFILE archive;
    CCwiczenie task;
    CProperties settings;
    CVektorPoziomow material;
    std::vector<CWyniki> records;     // finished tasks of the current block
    OwnedTrnResults results;          // what the host receives
    std::vector<OwnedTrnResults> blocks;
    TDateTime pauseTotal = 0;
    TDateTime trainingStart = 0;
    char decision = 0;                // 'N' harder, 'P' easier, 'C' same, 0 none
    int levelCount = 0;
    int mainLevelCount = 0;
    int extraLevelCount = 0;

private:
    void ShowError(const AnsiString& text) const;
    void MergeBlocks();
    // The log folder of the training under way, found at its first line.
    const TLogFolder& TrainingLog();
    std::optional<TLogFolder> trainingLog_;
    int DrawIndex(int n) const;

    SettingsLink* panel_ = nullptr;
    IExerciseWindowLink* window_ = nullptr;
};
