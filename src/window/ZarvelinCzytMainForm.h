// The exercise window: the full-screen form in which a training runs.
//
// One window exists while the module is initialised. It owns the engine (and with it the
// archive and the material) for its whole life; the control bar and the twelve item labels
// are made each time the window is shown and freed each time it closes.
//
// Calling sequence, all on the user-interface thread:
//   1. create the settings form, then this window (Application->CreateForm, owner given);
//      the constructor builds the engine and loads the material: LoadFailed() tells whether
//      the archive or the material failed (the host's initialisation then answers -1; the
//      window still exists and must still be destroyed).
//   2. SetCallbackFunction, any number of times (null clears it).
//   3. RunTraining(hostParam1, hostParam2), any number of times: one training each. It
//      returns once the window has closed; the callback has been called from inside the
//      closing by then.
//   4. destroy the window.
//
// The window holds no control that takes the keyboard focus, so every key reaches its own
// key handlers. Components carry their design names (LInfo, LSecInfo, CenterPanel,
// Panel21..Panel24, SKursor, SRamkaOdpowiedzi1..4, Shape101..Shape104, TimerSec,
// TimerOpoznienie, ...): scripts find controls by name.
//
// Errors: an error raised inside one of the window's own handlers (show, timers, keys, mouse,
// bar buttons, close) is caught by the window itself: its message is shown in a plain message
// box, the window closes (the closing still logs and reports to the callback) and
// RunTraining answers -1. Nothing is thrown out of RunTraining.
#pragma once

#include <cstdint>
#include <string>

#include "AnsiString.h"
#include "CZarvelinCzyt.h"
#include "DateTime.h"
#include "Form.h"
#include "IExerciseWindowLink.h"
#include "SettingsLink.h"
#include "qel_ZarvelinCzyt.h"

class ControlPanel;
class InfoPanel;
class TLabel;
class TPanel;
class TShape;
class TTimer;
class TZarvelinCzytPanelForm;

class TZarvelinCzytMainForm : public TForm, public IExerciseWindowLink {
public:
    static constexpr int kGroups = 3;    // item panel groups; group 2 is the answer row
    static constexpr int kPerGroup = 4;
    static constexpr int kAnswerGroup = 2;

    // Builds the window and its engine and loads the material. The settings it reads are those
    // of the settings form created before it (the newest TZarvelinCzytPanelForm among the
    // screen's forms); with none the engine keeps its built-in settings.
    explicit TZarvelinCzytMainForm(TComponent* owner);
    // The same with the settings form given (null: none).
    TZarvelinCzytMainForm(TComponent* owner, TZarvelinCzytPanelForm* settingsForm);
    ~TZarvelinCzytMainForm() override;

    AnsiString ClassName() const override { return "TZarvelinCzytMainForm"; }

    // True when the archive could not be opened or the material failed to load. Such a window
    // closes itself as soon as it is shown, still logging and reporting an empty training.
    bool LoadFailed() const { return loadFailed; }

    // The host's results callback (null: none). It gets the final record once per training,
    // from inside the closing; the record is valid only during the call.
    void SetCallbackFunction(TRN_CALLBACK callback) { callback_ = callback; }
    TRN_CALLBACK CallbackFunction() const { return callback_; }

    // One training, as the host asks for it: resets the engine's final results record, stores
    // the two host values in it, shows the window modally and waits until it has closed.
    // 0 when the training ran; -1 when an error was raised meanwhile (its message shown in a
    // plain message box, the window closed).
    int RunTraining(std::int32_t hostParam1, std::int32_t hostParam2);

    CZarvelinCzyt& Engine() { return engine; }
    const CZarvelinCzyt& Engine() const { return engine; }
    // The control bar while the window is shown, else null.
    ControlPanel* Bar() const { return bar; }
    InfoPanel* Summary() const { return summary; }

    // --- Components (owned by the window)
    TLabel* LInfo = nullptr;
    TLabel* LSecInfo = nullptr;
    TPanel* CenterPanel = nullptr;
    TPanel* Panel21 = nullptr;
    TPanel* Panel22 = nullptr;
    TPanel* Panel23 = nullptr;
    TPanel* Panel24 = nullptr;
    TShape* Shape21 = nullptr;
    TShape* Shape22 = nullptr;
    TShape* Shape23 = nullptr;
    TShape* Shape24 = nullptr;
    TShape* SKursor = nullptr;
    TShape* SRamkaOdpowiedzi1 = nullptr;
    TShape* SRamkaOdpowiedzi2 = nullptr;
    TShape* SRamkaOdpowiedzi3 = nullptr;
    TShape* SRamkaOdpowiedzi4 = nullptr;
    TShape* Shape101 = nullptr;
    TShape* Shape102 = nullptr;
    TShape* Shape103 = nullptr;
    TShape* Shape104 = nullptr;
    TTimer* TimerSec = nullptr;
    TTimer* TimerOpoznienie = nullptr;

    // The control table: item panels, their shapes, their item labels (null while the window
    // is not shown) and the answer frames (group 2 only), by group and index.
    TPanel* itemPanels[kGroups][kPerGroup] = {};
    TShape* itemShapes[kGroups][kPerGroup] = {};
    TLabel* itemLabels[kGroups][kPerGroup] = {};
    TShape* answerFrames[kGroups][kPerGroup] = {};

    // --- Layout and task display
    void FormResize(TObject* Sender);
    void CreateItemLabels();
    void FreeItemLabels();
    void ShowTask(const CCwiczenie& task);
    void MoveCursor(int group, int index, bool visible, TColor colour);
    void SelectAnswer(int group, int index);
    void ResetTaskView();
    bool IsMainCategory() const;
    // The common font size the last ShowTask gave the item labels.
    int ItemFontSize() const { return itemFontSize_; }

    // --- Task flow
    void FormShow(TObject* Sender);
    void ShowNextTask();
    void FinishTask();
    void RecordTask();
    void ConfirmAnswer();
    void NextAnswer();
    TDateTime TrainingLimit() const;

    // --- Handlers
    void TimerSecTimer(TObject* Sender);
    void TimerOpoznienieTimer(TObject* Sender);
    void FormKeyDown(TObject* Sender, int& Key, TShiftState Shift);
    void FormKeyUp(TObject* Sender, int& Key, TShiftState Shift);
    void LabelMouseDown(TObject* Sender, TMouseButton Button, TShiftState Shift, int X, int Y);
    void PanelClick(TObject* Sender);
    void ShapeMouseDown(int index, TMouseButton Button);  // Shape101MouseDown..Shape104MouseDown
    void sbKoniecClick(TObject* Sender);
    void PTakClick(TObject* Sender);
    void PNieClick(TObject* Sender);

    // --- Feedback and the end of a training
    void EvaluateAnswer();
    void MarkCorrectAnswer();
    void ShowCorrectAnswer(int ticks);
    void StartTimeOver();
    void EndFeedback();
    void ShowLevelNotice();
    void ShowDebugInfo();
    // The information dialog's text (what ShowDebugInfo shows).
    AnsiString DebugInfoText() const;
    void FormClose(TObject* Sender, TCloseAction& Action);

    // IExerciseWindowLink: the engine ended the training.
    void ShowTrainingEnd() override;

    // --- State (the per-task state lives in the engine's task)
    CZarvelinCzyt engine;
    ControlPanel* bar = nullptr;
    InfoPanel* summary = nullptr;
    bool loadFailed = false;
    bool userBreak = false;
    bool trainingOver = false;
    int tempo = 1;
    TDateTime shownAt = 0;     // date and time the window was shown
    int levelShown = 0;        // 1-based level the settings showed at the start
    float runDown = 0;

    // Full date and time at which the current task's answering time started (the engine's
    // startTime holds only the time of day): a task across midnight is timed right.
    TDateTime taskStart = 0;

    // The text shown by the answer panel `index` (its item label), trimmed.
    AnsiString AnswerShown(int index) const;

private:
    void Build();
    void Initialise(TZarvelinCzytPanelForm* settingsForm);
    // Runs a handler's body; an error it raises is shown, the window closed and the training
    // marked as failed.
    template <class F>
    void Guarded(F&& body);
    void Fail(const std::string& message);
    void CloseWindow();
    void RestoreScreenCursor();
    void Play(const char* utf8Name, unsigned flags);
    void StartTask();          // the task's answering time starts now
    void PhaseZeroTick();
    void MoveByArrow(int key);
    bool DebounceFree() const;
    void StartDebounce();
    int Div(int n) const { return n / (tempo >= 1 ? tempo : 1); }

    SettingsLink settingsLink_;
    TRN_CALLBACK callback_ = nullptr;
    int itemFontSize_ = 0;
    bool failed_ = false;          // an error ended the current training
    bool inClose_ = false;         // the closing sequence is running
    bool trainingOpen_ = false;    // shown and not yet closed: the closing is still due
    bool cursorHidden_ = false;    // the screen's mouse cursor was hidden for a touch screen
    TCursor savedCursor_ = crDefault;
};
