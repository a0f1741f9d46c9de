#include "Host.h"

#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>

#include "Application.h"
#include "Button.h"
#include "CheckBox.h"
#include "ComboBox.h"
#include "ControlTree.h"
#include "DateTime.h"
#include "Edit.h"
#include "HeadlessBackend.h"
#include "HostWindow.h"
#include "Label.h"
#include "Panel.h"
#include "ProgressChart.h"
#include "RadioButton.h"
#include "Random.h"
#include "ResultsText.h"
#include "SdlBackend.h"
#include "Shape.h"
#include "SystemServices.h"

namespace {

Host* currentHost = nullptr;

void ResultsCallback(TRN_RESULTS* results) {
    if (currentHost && results) currentHost->OnResults(*results);
}

// Built by appending: GCC 12 at -O3 reports a false overlap for "\"" + text.
std::string Quoted(const std::string& utf8) {
    std::string out(1, '"');
    out += JsonEscape(utf8);
    out += '"';
    return out;
}
std::string Quoted(const AnsiString& text) { return Quoted(text.ToUtf8()); }
const char* Bool(bool on) { return on ? "true" : "false"; }

// "YYYY-MM-DD HH:MM:SS" as a date-time value.
bool ParseMoment(const std::string& text, TDateTime& out) {
    int y, mo, d, h, mi, s;
    char tail;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d %2d:%2d:%2d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
    if (y < 1900 || y > 9999 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 ||
        mi < 0 || s < 0)
        return false;
    static const int days[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    if (d > days[mo - 1] || (mo == 2 && d == 29 && !leap)) return false;
    out = EncodeDate(y, mo, d) + EncodeTime(h, mi, s, 0);
    return true;
}

// The first punctuation mark of a format: the separator its "/" or ":" stands for.
char FirstSeparator(const std::string& format, char fallback) {
    for (char c : format) {
        if (c != '\'' && c != '"' && std::ispunct(static_cast<unsigned char>(c))) return c;
    }
    return fallback;
}

std::string DataFolder() {
    const char* xdg = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (xdg && *xdg) base = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home) base = std::string(home) + "/.local/share";
    else base = ".";
    return base + "/tremorak-host";
}

std::string Pointer(const void* p, const char* what) { return p ? Quoted(std::string(what)) : "null"; }

}  // namespace

const char* const kDemoScript = R"(# The demo: a short training on the virtual clock. No corrections, so every answer
# finishes its task (after a wrong one the correct answer is framed in green).
set ECzasTreningu 5
set ELiczbaPoprawek 0
screenshot demo-1-settings.png
start 1 0
wait 7.5             # the instruction
snapshot
screenshot demo-2-task.png
key enter            # the answer under the selection frame (top left)
wait 1.5
snapshot
screenshot demo-3-answer.png
wait 20              # the feedback, then the next task
key right
wait 0.5             # the keys' debounce
key enter
wait 20
key down
wait 0.5
key enter
wait 1.5
screenshot demo-4-answer.png
wait 20
snapshot
key escape           # ends the training: "KONIEC TRENINGU", then the results
snapshot
screenshot demo-5-end.png
wait 10
finalize
)";

bool ParseHostOptions(int argc, char** argv, HostOptions& o, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            out = argv[++i];
            return true;
        };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            error.clear();
            return false;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--script") {
            if (!value(o.script)) return false;
        } else if (arg == "--start") {
            if (!value(v)) return false;
            TDateTime moment = 0;
            if (!ParseMoment(v, moment)) {
                error = "--start: '" + v + "' is not a moment \"YYYY-MM-DD HH:MM:SS\"";
                return false;
            }
            o.start = moment;
        } else if (arg == "--short-date-format") {
            if (!value(o.shortDateFormat)) return false;
        } else if (arg == "--long-time-format") {
            if (!value(o.longTimeFormat)) return false;
        } else if (arg == "--seed") {
            if (!value(v)) return false;
            char* end = nullptr;
            errno = 0;
            const unsigned long long n = std::strtoull(v.c_str(), &end, 10);
            if (v.empty() || *end || errno || n > 0xFFFFFFFFull || v[0] == '-') {
                error = "--seed: '" + v + "' is not a number from 0 to 4294967295";
                return false;
            }
            o.seed = static_cast<std::uint32_t>(n);
        } else if (arg == "--results") {
            if (!value(o.results)) return false;
        } else if (arg == "--shots") {
            if (!value(o.shots)) return false;
        } else {
            error = "unknown option '" + arg + "'";
            return false;
        }
    }
    return true;
}

Host::Host(HostOptions options) : options_(std::move(options)) { currentHost = this; }

Host::~Host() {
    if (currentHost == this) currentHost = nullptr;
}

void Host::ReportMessages() const {
    if (!headless_) return;
    while (messagesSeen_ < headless_->messages.size()) {
        const auto& m = headless_->messages[messagesSeen_++];
        const std::string line = "{\"event\":\"message\",\"caption\":" + Quoted(m.caption) + ",\"text\":" + Quoted(m.text) + "}";
        std::fputs(line.c_str(), stdout);
        std::fputc('\n', stdout);
    }
}

void Host::Print(const std::string& line) const {
    ReportMessages();
    std::fputs(line.c_str(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

std::string Host::JsonlPath() const { return options_.results.empty() ? DataFolder() + "/results.jsonl" : options_.results; }

std::string Host::CsvPath() const {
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
    std::memset(&info, 0xEE, sizeof info);
    SCRIPT_INIT* returned = module_.GetScriptInfo(&info);
    auto field = [](const char* text, std::size_t width) { return std::string(text, strnlen(text, width)); };
    Print("{\"call\":\"GetScriptInfo\",\"result\":" + std::string(returned == &info ? "\"info\"" : "\"other\"") +
          ",\"categoryName\":" + Quoted(AnsiString(field(info.categoryName, 50).c_str())) +
          ",\"fullName\":" + Quoted(AnsiString(field(info.fullName, 80).c_str())) +
          ",\"shortName\":" + Quoted(AnsiString(field(info.shortName, 30).c_str())) + "}");

    const int init = module_.InitializeScriptForms(Application, Screen);
    Print("{\"call\":\"InitializeScriptForms\",\"result\":" + std::to_string(init) + "}");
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
          ",\"sameAsZarvelinCzytPanelForm\":" + Bool(propForm == *module_.ZarvelinCzytPanelForm) + "}");
    Print("{\"call\":\"GetExerFormAddress\",\"result\":" + Pointer(exerForm, "exercise window") +
          ",\"sameAsZarvelinCzytMainForm\":" + Bool(exerForm == *module_.ZarvelinCzytMainForm) + "}");
    window_->Embed(static_cast<TPanel*>(panel));
    if (init != 0)
        window_->SetStatus(AnsiString::FromUtf8("Moduł nie wczytał materiału ćwiczenia (kod -1)."));
}

void Host::Finalise() {
    if (!initialised_) return;
    module_.FinalizeScriptForms();
    finalised_ = true;
    Print("{\"call\":\"FinalizeScriptForms\",\"result\":null}");
}

void Host::OnResults(const TRN_RESULTS& results) {
    trainingEnded_ = true;
    std::string json = ResultsJson(results);
    Print("{\"event\":\"callback\"," + json.substr(1));
    if (window_) window_->ShowResults(results);
    if (!saveResults_) return;
    std::string error;
    if (!AppendResults(results, JsonlPath(), CsvPath(), error)) {
        std::fprintf(stderr, "tremorak-host: %s\n", error.c_str());
        if (window_) window_->SetStatus(AnsiString::FromUtf8("Nie udało się zapisać wyników: " + error));
        return;
    }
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
    if (!scripted) {
        display = InstallSdlBackend();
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
        auto parsed = ParseScript(scriptText, error);
        if (!parsed) {
            std::fprintf(stderr, "tremorak-host: %s:%d: %s\n", scriptName.c_str(), error.line, error.message.c_str());
            return 2;
        }
        commands = std::move(*parsed);
        if (options_.shots.empty() && options_.script.empty()) options_.shots = DataFolder() + "/demo";
    }

    if (!options_.shortDateFormat.empty()) {
        FormatSettings().ShortDateFormat = options_.shortDateFormat;
        FormatSettings().DateSeparator = FirstSeparator(options_.shortDateFormat, '-');
    }
    if (!options_.longTimeFormat.empty()) {
        FormatSettings().LongTimeFormat = options_.longTimeFormat;
        FormatSettings().TimeSeparator = FirstSeparator(options_.longTimeFormat, ':');
    }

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
            start = EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
                    EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, 0);
        }
        clock_ = std::make_unique<VirtualClock>(start);
        SetClock(clock_.get());
        headless = std::make_unique<HeadlessBackend>();
        headless_ = headless.get();
        SetBackend(headless_);
    }
    saveResults_ = display || !options_.results.empty();

    int status = 0;
    if (!LoadModule()) {
        status = 1;
    } else {
        Application->SetTitle("Tremorak");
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
        if (!finalised_) Finalise();
        delete window_;
        window_ = nullptr;
        module_.Close();
    }
    if (headless_) {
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
    window_->BStart->SetEnabled(false);
    const int n = ++trainings_;
    const int result = module_.ShowExerForm(n, 0);
    Print("{\"call\":\"ShowExerForm\",\"hostParam1\":" + std::to_string(n) + ",\"hostParam2\":0,\"result\":" +
          std::to_string(result) + "}");
    if (result != 0) window_->SetStatus(AnsiString::FromUtf8("Trening nie mógł się odbyć (kod -1)."));
    window_->BStart->SetEnabled(true);
}

TForm* Host::ExerciseForm() const {
    return finalised_ || !module_.IsOpen() ? nullptr : static_cast<TForm*>(module_.GetExerFormAddress());
}

TWinControl* Host::CommandRoot() const {
    if (inTraining_) return ExerciseForm();
    return finalised_ ? nullptr : static_cast<TPanel*>(module_.GetPanelAddress());
}

std::string Host::ScreenshotPath(const std::string& name) const {
    std::filesystem::path p(name);
    if (p.is_relative() && !options_.shots.empty()) p = std::filesystem::path(options_.shots) / p;
    return p.string();
}

std::string Host::Snapshot() const {
    TForm* form = ExerciseForm();
    const double t = clock_ ? clock_->Milliseconds() / 1000.0 : 0;
    std::string out = "{\"event\":\"snapshot\",\"t\":" + NumberText(t) + ",\"now\":" +
                      Quoted(FormatDateTime("yyyy-mm-dd hh:nn:ss", CurrentClock().Now())) +
                      ",\"training\":" + Bool(inTraining_);
    if (!form) return out + ",\"window\":null}";
    auto text = [&](const char* name) {
        TControl* c = FindNamed(form, name);
        return c ? Quoted(c->Caption()) : std::string("null");
    };
    out += ",\"LInfo\":" + text("LInfo") + ",\"LSecInfo\":" + text("LSecInfo");

    // The bar's caption: the one label of the bar left showing when it shows a caption.
    std::string caption = "null";
    for (int i = 0; i < form->ControlCount(); ++i) {
        auto* bar = dynamic_cast<TWinControl*>(form->Controls(i));
        if (!bar || bar->ClassName() != AnsiString("ControlPanel") || !bar->Showing()) continue;
        for (int j = 0; j < bar->ControlCount(); ++j) {
            TControl* c = bar->Controls(j);
            if (c->ClassName() == AnsiString("TLabel") && c->Showing() && !c->Caption().Trim().IsEmpty())
                caption = Quoted(c->Caption());
        }
    }
    out += ",\"caption\":" + caption;

    out += ",\"answers\":[";
    TControl* panels[4] = {};
    for (int i = 0; i < 4; ++i) {
        panels[i] = FindNamed(form, "Panel2" + std::to_string(i + 1));
        auto* panel = dynamic_cast<TWinControl*>(panels[i]);
        if (i) out += ",";
        if (!panel) {
            out += "null";
            continue;
        }
        out += "{\"text\":" + Quoted(ShownText(panel)) + ",\"visible\":" + Bool(panel->Showing()) + "}";
    }
    out += "],\"frames\":[";
    for (int i = 0; i < 4; ++i) {
        auto* frame = dynamic_cast<TShape*>(FindNamed(form, "SRamkaOdpowiedzi" + std::to_string(i + 1)));
        if (i) out += ",";
        if (!frame) {
            out += "null";
            continue;
        }
        out += "{\"visible\":" + std::string(Bool(frame->Showing())) + ",\"color\":" +
               std::to_string(static_cast<long long>(frame->Pen().Color)) + "}";
    }
    out += "]";
    // The selection frame: which answer panel it surrounds, while it is shown.
    std::string cursor = "null";
    if (TControl* k = FindNamed(form, "SKursor"); k && k->Showing()) {
        for (int i = 0; i < 4; ++i) {
            if (panels[i] && k->Left() == panels[i]->Left() - 8 && k->Top() == panels[i]->Top() - 8) cursor = std::to_string(i);
        }
    }
    return out + ",\"cursor\":" + cursor + "}";
}

bool Host::Execute(const ScriptCommand& c, std::string& error) {
    switch (c.kind) {
        case CommandKind::Snapshot:
            Print(Snapshot());
            return true;
        case CommandKind::Screenshot: {
            TForm* form = inTraining_ ? ExerciseForm() : window_;
            const std::string path = ScreenshotPath(c.name);
            std::error_code ec;
            if (auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
                std::filesystem::create_directories(folder, ec);
            if (!form || !headless_->RenderFormToPng(*form, AnsiString::FromUtf8(path))) {
                error = "screenshot: cannot write " + path;
                return false;
            }
            Print("{\"event\":\"screenshot\",\"file\":" + Quoted(path) + "}");
            return true;
        }
        case CommandKind::Key: {
            TShiftState shift;
            if (c.ctrl) shift |= ssCtrl;
            if (c.shift) shift |= ssShift;
            if (c.alt) shift |= ssAlt;
            headless_->PressKey(nullptr, c.key, shift);
            return true;
        }
        default:
            break;
    }

    TWinControl* root = CommandRoot();
    if (!root) {
        error = inTraining_ ? "there is no exercise window" : "there is no settings panel (the module is not initialised or was finalised)";
        return false;
    }
    if (c.kind == CommandKind::ClickText) {
        if (!inTraining_) {
            error = "click-text acts on the answer panels, inside a training only";
            return false;
        }
        const AnsiString wanted = AnsiString::FromUtf8(c.name).Trim();
        std::string shown;
        for (int i = 1; i <= 4; ++i) {
            auto* panel = dynamic_cast<TWinControl*>(FindNamed(root, "Panel2" + std::to_string(i)));
            if (!panel || !panel->Showing()) continue;
            const AnsiString text = ShownText(panel);
            if (text == wanted) {
                const TPoint p = CentreInForm(panel);
                headless_->Click(FormOf(panel), p.X, p.Y);
                return true;
            }
            shown += (shown.empty() ? "" : ", ") + ("'" + text.ToUtf8() + "'");
        }
        error = "no answer panel shows '" + c.name + "' (shown: " + (shown.empty() ? "none" : shown) + ")";
        return false;
    }

    TControl* control = FindNamed(root, c.name);
    if (!control) {
        error = "no control named '" + c.name + "' in the " + (inTraining_ ? "exercise window" : "settings panel");
        return false;
    }
    auto usable = [&](const char* what) {
        if (!control->Showing() || !control->EffectivelyEnabled()) {
            error = std::string(what) + ": '" + c.name + "' is " + (control->Showing() ? "disabled" : "not shown");
            return false;
        }
        return true;
    };
    TForm* form = FormOf(control);
    switch (c.kind) {
        case CommandKind::Click: {
            if (!usable("click")) return false;
            const TPoint p = CentreInForm(control);
            headless_->Click(form, p.X, p.Y);
            return true;
        }
        case CommandKind::Set: {
            auto* edit = dynamic_cast<TEdit*>(control);
            if (!edit) {
                error = "set: '" + c.name + "' is a " + control->ClassName().ToUtf8() + ", not an edit";
                return false;
            }
            if (!usable("set")) return false;
            if (edit->ReadOnly()) {
                error = "set: '" + c.name + "' is read-only";
                return false;
            }
            // As a user does it: into the edit, the new text, out of the edit (its checks run).
            form->SetActiveControl(edit);
            edit->SetText(AnsiString::FromUtf8(c.value));
            form->SetActiveControl(nullptr);
            return true;
        }
        case CommandKind::Check: {
            auto* box = dynamic_cast<TCheckBox*>(control);
            auto* radio = dynamic_cast<TRadioButton*>(control);
            if (!box && !radio) {
                error = "check: '" + c.name + "' is a " + control->ClassName().ToUtf8() + ", not a check box or radio button";
                return false;
            }
            auto checked = [&] { return box ? box->Checked() : radio->Checked(); };
            if (checked() == c.on) return true;
            if (!usable("check")) return false;
            const TPoint p = CentreInForm(control);
            headless_->Click(form, p.X, p.Y);
            if (checked() != c.on) {
                error = "check: clicking '" + c.name + "' did not turn it " + (c.on ? "on" : "off");
                return false;
            }
            return true;
        }
        case CommandKind::Select: {
            auto* combo = dynamic_cast<TComboBox*>(control);
            if (!combo) {
                error = "select: '" + c.name + "' is a " + control->ClassName().ToUtf8() + ", not a drop-down list";
                return false;
            }
            if (c.index >= combo->Items().Count()) {
                error = "select: '" + c.name + "' has " + std::to_string(combo->Items().Count()) + " entries, no index " +
                        std::to_string(c.index);
                return false;
            }
            if (!usable("select")) return false;
            if (combo->ItemIndex() != c.index) {
                combo->SetItemIndex(c.index);
                if (combo->OnChange) combo->OnChange(combo);
            }
            return true;
        }
        default:
            error = "this command cannot run here";
            return false;
    }
}

void Host::FailInside(const ScriptCommand& c, const std::string& message) {
    std::fprintf(stderr, "tremorak-host: %s:%d: %s\n", scriptName_.c_str(), c.line, message.c_str());
    ReportMessages();
    std::fflush(stdout);
    std::fflush(stderr);
    // Inside the module's modal loop there is no way back to an orderly end.
    std::_Exit(2);
}

void Host::StepInside(int generation) {
    if (generation != generation_ || !inTraining_) return;
    while (next_ < commands_->size() && !trainingEnded_) {
        TForm* form = ExerciseForm();
        if (!form || !form->Visible()) return;
        const ScriptCommand& c = (*commands_)[next_++];
        if (c.kind == CommandKind::Wait) {
            headless_->After(c.ms, [this, generation] { StepInside(generation); });
            return;
        }
        if (c.kind == CommandKind::Start) FailInside(c, "start: a training is running already");
        if (c.kind == CommandKind::Finalize) FailInside(c, "finalize: not inside a training");
        std::string error;
        if (!Execute(c, error)) FailInside(c, error);
        ReportMessages();
    }
}

int Host::RunScript(const std::vector<ScriptCommand>& commands, const std::string& scriptName) {
    commands_ = &commands;
    scriptName_ = scriptName;
    next_ = 0;
    while (next_ < commands.size()) {
        const ScriptCommand& c = commands[next_++];
        std::string error;
        switch (c.kind) {
            case CommandKind::Start: {
                inTraining_ = true;
                trainingEnded_ = false;
                const int generation = ++generation_;
                headless_->After(0, [this, generation] { StepInside(generation); });
                const int result = module_.ShowExerForm(c.p1, c.p2);
                inTraining_ = false;
                Print("{\"call\":\"ShowExerForm\",\"hostParam1\":" + std::to_string(c.p1) + ",\"hostParam2\":" +
                      std::to_string(c.p2) + ",\"result\":" + std::to_string(result) + "}");
                break;
            }
            case CommandKind::Wait:
                Application->AdvanceTime(c.ms);
                break;
            case CommandKind::Finalize:
                // A second finalize calls the module again: it must do nothing then.
                initialised_ = true;
                Finalise();
                break;
            default:
                if (!Execute(c, error)) {
                    std::fprintf(stderr, "tremorak-host: %s:%d: %s\n", scriptName.c_str(), c.line, error.c_str());
                    return 2;
                }
        }
        ReportMessages();
    }
    commands_ = nullptr;
    return 0;
}
