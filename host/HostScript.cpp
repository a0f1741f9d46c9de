// The host's script mode: the commands run on the headless backend and the virtual clock,
// those after a start as actions inside the module's modal loop.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "Application.h"
#include "CheckBox.h"
#include "ComboBox.h"
#include "ControlTree.h"
#include "DateTime.h"
#include "Edit.h"
#include "HeadlessBackend.h"
#include "Host.h"
#include "HostWindow.h"
#include "Label.h"
#include "Panel.h"
#include "RadioButton.h"
#include "ResultsText.h"
#include "Shape.h"

// The waits pass on the virtual clock. The last one lets the training window close: a finalize
// reached while the training still runs would end the process through FailInside.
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

TForm* Host::ExerciseForm() const {
    // Asked of the module at each use instead of being kept, and null once the module is
    // finalised, so no caller is handed a form from before that.
    return finalised_ || !module_.IsOpen() ? nullptr : static_cast<TForm*>(module_.GetExerFormAddress());
}

TWinControl* Host::CommandRoot() const {
    // The same command searches a different tree inside and outside a training. Null after
    // finalising, which Execute turns into an error message.
    if (inTraining_) return ExerciseForm();
    return finalised_ ? nullptr : static_cast<TPanel*>(module_.GetPanelAddress());
}

std::string Host::ScreenshotPath(const std::string& name) const {
    std::filesystem::path p(name);
    // An absolute name is used as it is; "a.png" with the folder "shots" becomes "shots/a.png".
    if (p.is_relative() && !options_.shots.empty()) p = std::filesystem::path(options_.shots) / p;
    return p.string();
}

// Builds one JSON object from what the exercise window shows at this moment. A control that is not
// found is written as null, so the keys stay the same from one snapshot to the next. The window is
// read outside a training too, as long as the module has one; "training" tells the two cases
// apart.
std::string Host::Snapshot() const {
    TForm* form = ExerciseForm();
    // Milliseconds to seconds: 7500 gives 7.5. Without a virtual clock the time is 0.
    const double t = clock_ ? clock_->Milliseconds() / 1000.0 : 0;
    std::string out = "{\"event\":\"snapshot\",\"t\":" + NumberText(t) + ",\"now\":" +
                      JsonString(FormatDateTime("yyyy-mm-dd hh:nn:ss", CurrentClock().Now())) +
                      ",\"training\":" + JsonBool(inTraining_);
    if (!form) return out + ",\"window\":null}";
    auto text = [&](const char* name) {
        TControl* c = FindNamed(form, name);
        return c ? JsonString(c->Caption()) : std::string("null");
    };
    out += ",\"LInfo\":" + text("LInfo") + ",\"LSecInfo\":" + text("LSecInfo");

    // The bar's caption: the one label of the bar left showing when it shows a caption.
    std::string caption = "null";
    for (int i = 0; i < form->ControlCount(); ++i) {
        auto* bar = dynamic_cast<TWinControl*>(form->Controls(i));
        // Only a ControlPanel lying directly on the form and showing counts; if several labels
        // qualify, the last one is reported.
        if (!bar || bar->ClassName() != AnsiString("ControlPanel") || !bar->Showing()) continue;
        for (int j = 0; j < bar->ControlCount(); ++j) {
            TControl* c = bar->Controls(j);
            if (c->ClassName() == AnsiString("TLabel") && c->Showing() && !c->Caption().Trim().IsEmpty())
                caption = JsonString(c->Caption());
        }
    }
    out += ",\"caption\":" + caption;

    out += ",\"answers\":[";
    TControl* panels[4] = {};
    for (int i = 0; i < 4; ++i) {
        // Index 0 to 3 stands for Panel21 to Panel24. The pointers are kept because the selection
        // frame is matched against their positions further down.
        panels[i] = FindNamed(form, "Panel2" + std::to_string(i + 1));
        auto* panel = dynamic_cast<TWinControl*>(panels[i]);
        if (i) out += ",";
        if (!panel) {
            out += "null";
            continue;
        }
        out += "{\"text\":" + JsonString(ShownText(panel)) + ",\"visible\":" + JsonBool(panel->Showing()) + "}";
    }
    out += "],\"frames\":[";
    for (int i = 0; i < 4; ++i) {
        auto* frame = dynamic_cast<TShape*>(FindNamed(form, "SRamkaOdpowiedzi" + std::to_string(i + 1)));
        if (i) out += ",";
        if (!frame) {
            out += "null";
            continue;
        }
        out += "{\"visible\":" + std::string(JsonBool(frame->Showing())) + ",\"color\":" +
               std::to_string(static_cast<long long>(frame->Pen().Color)) + "}";
    }
    out += "]";
    // The selection frame: which answer panel it surrounds, while it is shown.
    std::string cursor = "null";
    // The frame is recognised by position alone: it sits 8 pixels left of and above its panel, so
    // a panel at 100, 200 has it at 92, 192. The number written counts from 0, and a frame that
    // matches no panel leaves null.
    if (TControl* k = FindNamed(form, "SKursor"); k && k->Showing()) {
        for (int i = 0; i < 4; ++i) {
            if (panels[i] && k->Left() == panels[i]->Left() - 8 && k->Top() == panels[i]->Top() - 8) cursor = std::to_string(i);
        }
    }
    return out + ",\"cursor\":" + cursor + "}";
}

// Works in stages: first the commands that need no control, then click-text, which searches by
// shown text, then those that name a control. The caller prints the error with the script's name
// and line. Snapshot and Screenshot print a line of their own on success; the control commands
// print nothing here.
bool Host::Execute(const ScriptCommand& c, std::string& error) {
    switch (c.kind) {
        case CommandKind::Snapshot:
            Print(Snapshot());
            return true;
        case CommandKind::Screenshot: {
            // Outside a training the picture is of the host's own window, with the embedded
            // settings panel.
            TForm* form = inTraining_ ? ExerciseForm() : window_;
            const std::string path = ScreenshotPath(c.name);
            // The code is not examined: a folder that could not be made shows itself when the
            // picture cannot be written just below.
            std::error_code ec;
            if (auto folder = std::filesystem::path(path).parent_path(); !folder.empty())
                std::filesystem::create_directories(folder, ec);
            if (!form || !headless_->RenderFormToPng(*form, AnsiString::FromUtf8(path))) {
                error = "screenshot: cannot write " + path;
                return false;
            }
            Print("{\"event\":\"screenshot\",\"file\":" + JsonString(path) + "}");
            return true;
        }
        case CommandKind::Key: {
            TShiftState shift;
            if (c.ctrl) shift |= ssCtrl;
            if (c.shift) shift |= ssShift;
            if (c.alt) shift |= ssAlt;
            // A key names no control, so neither the root nor the usable check applies to it.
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
        // ShownText trims as well, so blanks round either text do not matter.
        const AnsiString wanted = AnsiString::FromUtf8(c.name).Trim();
        std::string shown;
        for (int i = 1; i <= 4; ++i) {
            auto* panel = dynamic_cast<TWinControl*>(FindNamed(root, "Panel2" + std::to_string(i)));
            // Hidden panels are passed over and left out of the list in the error message. If two
            // panels show the same text, the first one gets the click.
            if (!panel || !panel->Showing()) continue;
            const AnsiString text = ShownText(panel);
            if (text == wanted) {
                const TPoint p = CentreInForm(panel);
                headless_->Click(FormOf(panel), p.X, p.Y);
                return true;
            }
            if (!shown.empty()) shown += ", ";
            shown += '\'';
            shown += text.ToUtf8();
            shown += '\'';
        }
        error = "no answer panel shows '" + c.name + "' (shown: " + (shown.empty() ? "none" : shown) + ")";
        return false;
    }

    TControl* control = FindNamed(root, c.name);
    if (!control) {
        error = "no control named '" + c.name + "' in the " + (inTraining_ ? "exercise window" : "settings panel");
        return false;
    }
    // Keeps a script from working a control that a user could not reach. A control both hidden and
    // disabled is reported as not shown.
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
            // Comes before the usable check, so a hidden or disabled box already in the wanted
            // state passes. It also avoids a click that would switch a set box off again.
            if (checked() == c.on) return true;
            if (!usable("check")) return false;
            const TPoint p = CentreInForm(control);
            headless_->Click(form, p.X, p.Y);
            // The click may not have the wanted effect: asking a radio button to go off fails here
            // if clicking leaves it on.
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
            // With 3 entries the last index accepted is 2.
            if (c.index >= combo->Items().Count()) {
                error = "select: '" + c.name + "' has " + std::to_string(combo->Items().Count()) + " entries, no index " +
                        std::to_string(c.index);
                return false;
            }
            if (!usable("select")) return false;
            // Choosing the entry already selected calls no handler. Otherwise OnChange is called
            // after the new index is in place, so the handler reads the new choice.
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
    // _Exit runs no destructors and does not promise to flush stdio, so the pending message boxes
    // are printed and both streams flushed by hand.
    ReportMessages();
    std::fflush(stdout);
    std::fflush(stderr);
    // Inside the module's modal loop there is no way back to an orderly end.
    std::_Exit(2);
}

void Host::StepInside(int generation) {
    // A timer set by a wait can outlive its training. If one from training 1 fires during training
    // 2, the generations 1 and 2 differ and it does nothing; if it fires between trainings,
    // inTraining_ stops it.
    if (generation != generation_ || !inTraining_) return;
    // next_ is shared with RunScript: commands taken here are not run again after the training,
    // and those left over continue there.
    while (next_ < commands_->size() && !trainingEnded_) {
        TForm* form = ExerciseForm();
        // Leaves before taking a command, so none is lost when the window has already gone.
        if (!form || !form->Visible()) return;
        // Advanced before the command runs, so a step that is entered again goes on with the
        // following command.
        const ScriptCommand& c = (*commands_)[next_++];
        if (c.kind == CommandKind::Wait) {
            // Returning hands control back to the module's modal loop, which has to run for time
            // to pass; the timer then resumes the script.
            headless_->After(c.ms, [this, generation] { StepInside(generation); });
            return;
        }
        if (c.kind == CommandKind::Start) FailInside(c, "start: a training is running already");
        // Finalising here would take the forms down while ShowExerForm is still using them.
        if (c.kind == CommandKind::Finalize) FailInside(c, "finalize: not inside a training");
        std::string error;
        if (!Execute(c, error)) FailInside(c, error);
        ReportMessages();
    }
}

int Host::RunScript(const std::vector<ScriptCommand>& commands, const std::string& scriptName) {
    // Borrowed, so the caller's vector has to stay alive until this function returns.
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
                // ShowExerForm returns only when the training is over, so the first step must be
                // queued before the call; with a delay of 0 it runs once the modal loop handles
                // timers. The flags and the generation are set earlier still, because StepInside
                // checks them.
                headless_->After(0, [this, generation] { StepInside(generation); });
                const int result = module_.ShowExerForm(c.p1, c.p2);
                // From here commands act on the settings panel again, and timers left from this
                // training do nothing.
                inTraining_ = false;
                Print("{\"call\":\"ShowExerForm\",\"hostParam1\":" + std::to_string(c.p1) + ",\"hostParam2\":" +
                      std::to_string(c.p2) + ",\"result\":" + std::to_string(result) + "}");
                break;
            }
            case CommandKind::Wait:
                // No modal loop is running here, so the wait moves the clock itself instead of
                // setting a timer.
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
                    // Outside a training the stack can unwind, so Run still finalises and closes
                    // the module, unlike after FailInside.
                    return 2;
                }
        }
        ReportMessages();
    }
    commands_ = nullptr;
    return 0;
}

