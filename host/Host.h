// tremorak-host: a reference host for the module. It loads the module library like any host
// would (dlopen, exports by name), hands it the toolkit's application and screen, embeds its
// settings panel in a window of its own and runs trainings.
//
// With a display: the settings window (panel, start button, the last results, a picture of
// the saved trainings); every result is appended to a JSON-lines and a CSV file. Without a
// display, with --headless or with --script: the virtual clock and a script (see Script.h),
// the built-in demo script when none is given.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Clock.h"
#include "ModuleLibrary.h"
#include "Script.h"

class HeadlessBackend;
class HostWindow;
class TForm;
class TWinControl;

struct HostOptions {
    std::string script;            // --script FILE
    bool headless = false;         // --headless
    std::optional<TDateTime> start;  // --start "YYYY-MM-DD HH:MM:SS"
    std::string shortDateFormat;   // --short-date-format FMT
    std::string longTimeFormat;    // --long-time-format FMT
    std::optional<std::uint32_t> seed;  // --seed N
    std::string results;           // --results FILE (JSON lines; the CSV beside it)
    std::string shots;             // --shots DIR: where relative screenshot names go
};

// Parses the command line; false with `error` set for a bad option, false with `error`
// empty for --help.
bool ParseHostOptions(int argc, char** argv, HostOptions& options, std::string& error);

class Host {
public:
    explicit Host(HostOptions options);
    ~Host();

    // Runs the host; the process's exit status (0, 1 when the module cannot be used, 2 for a
    // bad script).
    int Run();

    // Called by the module from inside the closing of the exercise window.
    void OnResults(const TRN_RESULTS& results);
    // The training asked for by the window's start button (display mode).
    void StartTraining();

private:
    bool LoadModule();
    void Initialise();
    void Finalise();
    int RunScript(const std::vector<ScriptCommand>& commands, const std::string& scriptName);
    int RunDisplay();
    // Runs the commands of the current training until a wait, the end of the script or the
    // end of the training.
    void StepInside(int generation);
    // A control command, a snapshot or a screenshot; false with `error` set when it failed.
    bool Execute(const ScriptCommand& command, std::string& error);
    TWinControl* CommandRoot() const;
    TForm* ExerciseForm() const;
    std::string Snapshot() const;
    std::string ScreenshotPath(const std::string& name) const;
    [[noreturn]] void FailInside(const ScriptCommand& command, const std::string& message);
    std::string JsonlPath() const;
    std::string CsvPath() const;
    std::string ChartPath() const;
    void Print(const std::string& line) const;
    // Prints the message boxes shown since the last call (headless: recorded, not shown).
    void ReportMessages() const;

    HostOptions options_;
    ModuleLibrary module_;
    std::unique_ptr<VirtualClock> clock_;
    HeadlessBackend* headless_ = nullptr;
    HostWindow* window_ = nullptr;
    bool initialised_ = false;
    bool finalised_ = false;
    bool saveResults_ = false;
    int trainings_ = 0;
    mutable std::size_t messagesSeen_ = 0;

    // Script state.
    const std::vector<ScriptCommand>* commands_ = nullptr;
    std::string scriptName_;
    std::size_t next_ = 0;
    bool inTraining_ = false;
    bool trainingEnded_ = false;
    int generation_ = 0;
};

// The demo a headless run without --script plays: one short training with a few answers.
extern const char* const kDemoScript;
