/*
 * Runs the host from start to end: chooses the display or the headless backend, opens the module,
 * hands it the application and screen, then enters the application loop or plays the script, and
 * takes everything down again. What happens is reported as JSON lines on standard output, with
 * errors on standard error. Results come back while ShowExerForm is still running, through a plain
 * function that finds the Host by a file-level pointer, so one Host at a time receives them. The
 * module has to be finalised before its library is closed.
 */
#include "Host.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "Application.h"
#include "Button.h"
#include "DateTime.h"
#include "HeadlessBackend.h"
#include "HostWindow.h"
#include "Panel.h"
#include "ProgressChart.h"
#include "Random.h"
#include "ResultsText.h"
#include "SdlAudio.h"
#include "SdlBackend.h"
#include "SystemServices.h"

namespace {

// Set by the constructor, so the last Host made receives the results; the callback's only argument
// is the results.
Host* currentHost = nullptr;

void ResultsCallback(TRN_RESULTS* results) {
    if (currentHost && results) currentHost->OnResults(*results);
}

// The first punctuation mark of a format: the separator its "/" or ":" stands for.
char FirstSeparator(const std::string& format, char fallback) {
    // Quote marks are skipped because they enclose literal text. "dd.mm.yyyy" gives '.',
    // "hh:nn:ss" gives ':', and a format without punctuation gives the fallback. The cast matters:
    // ispunct is undefined for negative char values.
    for (char c : format) {
        if (c != '\'' && c != '"' && std::ispunct(static_cast<unsigned char>(c))) return c;
    }
    return fallback;
}
// The user's data folder of the host: $XDG_DATA_HOME, else ~/.local/share, + /tremorak-host.
std::string DataFolder() {
    // A variable that is set but empty counts as unset. With neither variable the folder is
    // relative to the working directory.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg).append("/tremorak-host");
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home).append("/.local/share/tremorak-host");
    return std::string("tremorak-host");
}

std::string Pointer(const void* p, const char* what) { return p ? JsonString(std::string(what)) : "null"; }

}  // namespace

Host::Host(HostOptions options) : options_(std::move(options)) { currentHost = this; }

Host::~Host() {
    // The test keeps a newer Host registered when an older one is destroyed.
    if (currentHost == this) currentHost = nullptr;
}

void Host::ReportMessages() const {
    if (!headless_) return;
    // The index outlives the call, so each recorded box is printed once and in order.
    while (messagesSeen_ < headless_->messages.size()) {
        const auto& m = headless_->messages[messagesSeen_++];
        const std::string line = "{\"event\":\"message\",\"caption\":" + JsonString(m.caption) + ",\"text\":" + JsonString(m.text) + "}";
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    }
}

void Host::Print(const std::string& line) const {
    // Pending message boxes go out first, so they stand before the line of the call that raised
    // them.
    ReportMessages();
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string Host::JsonlPath() const { return options_.results.empty() ? DataFolder() + "/results.jsonl" : options_.results; }

std::string Host::CsvPath() const {
    // The table and the chart follow the results file: "out/a.jsonl" gives "out/a.csv" here and
    // "out/a.png" in ChartPath.
    std::filesystem::path p(JsonlPath());
    p.replace_extension(".csv");
    return p.string();
}

std::string Host::ChartPath() const {
    std::filesystem::path p(JsonlPath());
    p.replace_extension(".png");
    return p.string();
}

bool Host::LoadModule() {
    const std::string path = Sys().ExeFolder().ToUtf8() + "/" + kModuleFileName;
    std::string error;
    if (!module_.Open(path, error)) {
        std::fprintf(stderr, "tremorak-host: %s\n", error.c_str());
        return false;
    }
    return true;
}

void Host::Initialise() {
    SCRIPT_INIT info;
    // A field the module leaves unwritten then shows up as 0xEE bytes instead of passing for an
    // empty or zero one.
    std::memset(&info, 0xEE, sizeof info);
    SCRIPT_INIT* returned = module_.GetScriptInfo(&info);
    // strnlen stops at the field's width, so a name that fills its field without a terminator is
    // not read past its end.
    auto field = [](const char* text, std::size_t width) { return std::string(text, strnlen(text, width)); };
    Print("{\"call\":\"GetScriptInfo\",\"result\":" + std::string(returned == &info ? "\"info\"" : "\"other\"") +
          ",\"categoryName\":" + JsonString(AnsiString(field(info.categoryName, 50).c_str())) +
          ",\"fullName\":" + JsonString(AnsiString(field(info.fullName, 80).c_str())) +
          ",\"shortName\":" + JsonString(AnsiString(field(info.shortName, 30).c_str())) + "}");

    const int init = module_.InitializeScriptForms(Application, Screen);
    Print("{\"call\":\"InitializeScriptForms\",\"result\":" + std::to_string(init) + "}");
    // Set whatever the result was, so a module that failed to load its material is still
    // finalised.
    initialised_ = true;
    // The window seeds the shared generator from the clock when it is made; a fixed seed
    // replaces that, so a script replays the same tasks in the same order.
    if (options_.seed) GlobalRandom().Seed(*options_.seed);

    Print("{\"call\":\"SetCallbackFunction\",\"result\":" + std::to_string(module_.SetCallbackFunction(&ResultsCallback)) + "}");
    void* panel = module_.GetPanelAddress();
    Print("{\"call\":\"GetPanelAddress\",\"result\":" + Pointer(panel, "panel") + "}");
    // Pointers print as what they are, never as addresses (output stays comparable).
    void* propForm = module_.GetPropFormAddress();
    void* exerForm = module_.GetExerFormAddress();
    Print("{\"call\":\"GetPropFormAddress\",\"result\":" + Pointer(propForm, "settings form") +
          ",\"sameAsZarvelinCzytPanelForm\":" + JsonBool(propForm == *module_.ZarvelinCzytPanelForm) + "}");
    Print("{\"call\":\"GetExerFormAddress\",\"result\":" + Pointer(exerForm, "exercise window") +
          ",\"sameAsZarvelinCzytMainForm\":" + JsonBool(exerForm == *module_.ZarvelinCzytMainForm) + "}");
    window_->Embed(static_cast<TPanel*>(panel));
    if (init != 0)
        window_->SetStatus(AnsiString::FromUtf8("Moduł nie wczytał materiału ćwiczenia (kod -1)."));
}

void Host::Finalise() {
    // Only initialised_ is tested here. Run checks finalised_ itself, while a script's repeated
    // finalize is meant to get through to the module.
    if (!initialised_) return;
    module_.FinalizeScriptForms();
    finalised_ = true;
    Print("{\"call\":\"FinalizeScriptForms\",\"result\":null}");
}

void Host::OnResults(const TRN_RESULTS& results) {
    // Stops StepInside from taking further commands; the rest of the script then runs outside the
    // training.
    trainingEnded_ = true;
    std::string json = ResultsJson(results);
    // Dropping the opening brace merges the two objects: {"a":1} becomes
    // {"event":"callback","a":1}.
    Print("{\"event\":\"callback\"," + json.substr(1));
    if (window_) window_->ShowResults(results);
    if (!saveResults_) return;
    std::string error;
    if (!AppendResults(results, JsonlPath(), CsvPath(), error)) {
        std::fprintf(stderr, "tremorak-host: %s\n", error.c_str());
        if (window_) window_->SetStatus(AnsiString::FromUtf8("Nie udało się zapisać wyników: " + error));
        // Leaves before the success status below could replace the error message.
        return;
    }
    // Read back after the append, so the chart includes the training just finished. A picture that
    // cannot be written is only reported; the window still shows the chart.
    const auto history = ReadHistory(JsonlPath());
    if (!SaveProgressChart(history, ChartPath())) std::fprintf(stderr, "tremorak-host: cannot write %s\n", ChartPath().c_str());
    if (window_) {
        window_->ShowChart(history);
        window_->SetStatus(AnsiString::FromUtf8("Wyniki zapisane: " + JsonlPath()));
    }
}

int Host::Run() {
    const bool scripted = options_.headless || !options_.script.empty();
    bool display = false;
    // From here on display alone decides the mode: it stays false for a scripted run and also when
    // no display could be opened.
    if (!scripted) {
        display = InstallSdlBackend();
        // A real training speaks and rings: the toolkit's default sound service is silent.
        if (display) InstallSdlAudio();
        if (!display) std::fprintf(stderr, "tremorak-host: no display, running the scripted demo on the virtual clock\n");
    }
    std::string scriptText = kDemoScript, scriptName = "demo";
    if (!options_.script.empty()) {
        scriptName = options_.script;
        if (!ReadTextFile(options_.script, scriptText)) {
            std::fprintf(stderr, "tremorak-host: cannot read the script %s\n", options_.script.c_str());
            return 2;
        }
    }
    std::vector<ScriptCommand> commands;
    if (!display) {
        ScriptError error;
        // The whole script is parsed before the module is loaded, so a syntax error ends the run
        // with 2 before any command has run.
        auto parsed = ParseScript(scriptText, error);
        if (!parsed) {
            std::fprintf(stderr, "tremorak-host: %s:%d: %s\n", scriptName.c_str(), error.line, error.message.c_str());
            return 2;
        }
        commands = std::move(*parsed);
        // Only the built-in demo gets a default folder; the relative names of a given script stay
        // relative to the working directory.
        if (options_.shots.empty() && options_.script.empty()) options_.shots = DataFolder() + "/demo";
    }

    // The formats are set before the module is loaded, so its forms are created with them in
    // place.
    if (!options_.shortDateFormat.empty()) {
        FormatSettings().ShortDateFormat = options_.shortDateFormat;
        FormatSettings().DateSeparator = FirstSeparator(options_.shortDateFormat, '-');
    }
    if (!options_.longTimeFormat.empty()) {
        FormatSettings().LongTimeFormat = options_.longTimeFormat;
        FormatSettings().TimeSeparator = FirstSeparator(options_.longTimeFormat, ':');
    }

    // Owned by this function; headless_ only borrows it and is cleared before the return.
    std::unique_ptr<HeadlessBackend> headless;
    if (!display) {
        // The virtual clock starts at the given moment, or now to the second.
        TDateTime start = 0;
        if (options_.start) {
            start = *options_.start;
        } else {
            const std::time_t t = std::time(nullptr);
            std::tm local{};
            localtime_r(&t, &local);
            // tm_year counts from 1900 and tm_mon from 0, hence the two additions.
            start = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                    EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
        }
        clock_ = std::make_unique<VirtualClock>(start);
        SetClock(clock_.get());
        headless = std::make_unique<HeadlessBackend>();
        headless_ = headless.get();
        SetBackend(headless_);
    }
    // A scripted run saves only when --results names a file, so the demo adds nothing to the
    // user's saved trainings.
    saveResults_ = display || !options_.results.empty();

    int status = 0;
    if (!LoadModule()) {
        status = 1;
    } else {
        Application->SetTitle("Tremorak");
        // The window has to exist before Initialise, which embeds the module's panel in it.
        Application->CreateForm(window_);
        // In a script only `start` starts a training: a key the script sends to the settings
        // window must not press its default button behind the script's back.
        if (display) window_->OnStart = [this] { StartTraining(); };
        Initialise();
        if (saveResults_) window_->ShowChart(ReadHistory(JsonlPath()));
        if (display) {
            status = RunDisplay();
        } else {
            window_->Show();
            status = RunScript(commands, scriptName);
        }
        // The order matters: finalise while the library is open, unless the script already did,
        // then delete the window that embedded the module's panel, and close the library last,
        // since its code may be unmapped then.
        if (!finalised_) Finalise();
        delete window_;
        window_ = nullptr;
        module_.Close();
    }
    if (headless_) {
        // The backend dies with this function, so the toolkit must let go of it first.
        SetBackend(nullptr);
        headless_ = nullptr;
    }
    SetClock(nullptr);
    return status;
}

int Host::RunDisplay() {
    Application->Run();
    return 0;
}

void Host::StartTraining() {
    if (finalised_) return;
    // ShowExerForm returns only after the training, and events are handled meanwhile; the disabled
    // button keeps a second click from starting a training inside the first.
    window_->BStart->SetEnabled(false);
    // Trainings are numbered from 1, and one that fails to run uses up its number too.
    const int n = ++trainings_;
    const int result = module_.ShowExerForm(n, 0);
    Print("{\"call\":\"ShowExerForm\",\"hostParam1\":" + std::to_string(n) + ",\"hostParam2\":0,\"result\":" +
          std::to_string(result) + "}");
    if (result != 0) window_->SetStatus(AnsiString::FromUtf8("Trening nie mógł się odbyć (kod -1)."));
    window_->BStart->SetEnabled(true);
}

