// window-demo: the exercise window on its own, with the archive built beside it.
//
//   window-demo [options]            one training in a real full-screen window, with sound;
//                                    prints the results the host would receive
//     --tempo 1|2|3                  pace (default: the settings panel's)
//     --task-minutes N               time per task (default: no limit)
//     --training-minutes N           training time (default: the panel's 30)
//     --silent                       no spoken feedback
//     --quit-after S                 Escape by itself after S seconds (for unattended runs)
//   window-demo --pictures DIR       no display needed: draws the instruction, a task, a right
//                                    answer, a wrong one with the correct answer, the pause
//                                    summary, a level notice and the end into DIR/*.png
//     --size WxH                     screen size for the pictures (default 1920x1080)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "Mytime.h"
#include "Random.h"
#include "SdlAudio.h"
#include "SdlBackend.h"
#include "Toolkit.h"
#include "TrnResults.h"
#include "ZarvelinCzytMainForm.h"
#include "ZarvelinCzytPanelForm.h"

namespace {

int Usage() {
    std::fprintf(stderr,
                 "usage: window-demo [--tempo N] [--task-minutes N] [--training-minutes N] [--silent] [--quit-after S]\n"
                 "       window-demo --pictures DIR [--size WxH]\n");
    // Exit status 2 marks a bad command line; failures while running return 1.
    return 2;
}

// Handed to the window as its results callback, so it prints whatever the training passes back.
// ResultProps yields the toolkit's string type, and the UTF-8 temporary lives until printf has
// returned.
void Report(TRN_RESULTS* r) {
    std::printf("tasks %d (correct %d, wrong %d, timed out %d), corrections %d, levels %d..%d, score %.2f,\n"
                "reaction min %.0f s, max %.0f s, mean %.2f s, percent %.0f, break %d\nprops: %s\n",
                r->taskCount, r->correctCount, r->incorrectCount, r->timeoutCount, r->correctionsTotal, r->levelStart,
                r->levelStop, r->score, r->minReaction, r->maxReaction, r->meanReaction, r->percent, r->userBreak,
                ResultProps(*r).ToUtf8().c_str());
}

// Zero in the three int settings means "not given" and leaves the panel's own value alone.
// quitAfterS needs -1 for that, because 0 seconds is an accepted value. A non-empty pictures
// selects the picture mode.
struct Options {
    int tempo = 0;
    int taskMinutes = 0;
    int trainingMinutes = 0;
    bool silent = false;
    long quitAfterS = -1;
    std::string pictures;
    int width = 1920, height = 1080;
};

void ApplyOptions(TZarvelinCzytPanelForm& s, const Options& o) {
    // Tempo counts from 1 and the combo box from 0, so --tempo 3 selects index 2.
    if (o.tempo) s.CBSzybkosc->SetItemIndex(o.tempo - 1);
    if (o.taskMinutes) {
        // A limit takes two controls: the check box that turns it on and the edit field that holds
        // the minutes as text.
        s.CkCzasReakcji->SetChecked(true, AllowCallback::No);
        s.ECzasReakcji->SetText(AnsiString::IntToStr(o.taskMinutes));
    }
    if (o.trainingMinutes) {
        s.CkCzasTreningu->SetChecked(true, AllowCallback::No);
        s.ECzasTreningu->SetText(AnsiString::IntToStr(o.trainingMinutes));
    }
    // Unlike the settings above, this one is written on every call, so the panel's default for
    // spoken feedback does not survive.
    s.CkInformacjaSluchowa->SetChecked(!o.silent, AllowCallback::No);
}

// The picture session: virtual time, the window driven as a patient would.
class Pictures {
public:
    // Both arguments are kept as references, so the options and the backend must outlive this
    // object.
    Pictures(const Options& o, HeadlessBackend& backend) : o_(o), backend_(backend) {}

    int Run() {
        // The virtual clock goes in before any form exists, so the whole session runs on simulated
        // time; the normal end of Run takes it out again.
        SetClock(&clock_);
        backend_.SetScreenSize(o_.width, o_.height);
        TZarvelinCzytPanelForm* settings = nullptr;
        Application->CreateForm(settings);
        ApplyOptions(*settings, o_);
        // These come after ApplyOptions so that the pictures' needs win: without --silent it has
        // just switched the sound on, and this switches it off again.
        settings->CkInformacjaSluchowa->SetChecked(false, AllowCallback::No);
        settings->CkInformacjaZmianyPoziomu->SetChecked(true, AllowCallback::No);
        settings->CkLiczbaPoprawek->SetChecked(false, AllowCallback::No);
        settings->CkCzasReakcji->SetChecked(true, AllowCallback::No);
        settings->CBInfoPanel->SetItemIndex(2);
        Application->CreateForm(w_);
        if (w_->LoadFailed()) {
            std::fprintf(stderr, "window-demo: the archive beside the executable did not load\n");
            return 1;
        }
        // A fixed seed, set before the window is shown, keeps the random draws repeatable from one
        // run to the next.
        GlobalRandom().Seed(3);
        w_->Show();
        bool ok = Shot("window-instruction");
        Until(0);
        Tick(3);
        // With &= the right side is still evaluated after a failure, so one unwritable picture
        // does not stop the others; it only turns the exit status into 1.
        ok &= Shot("window-task");
        Answer(true);
        Tick(2);
        ok &= Shot("window-right-answer");
        Until(0);
        Answer(false);
        Until(6);
        Tick(1);
        ok &= Shot("window-wrong-answer");
        Until(0);
        Tick(2);
        // The same key pauses and resumes, so the picture has to be taken between the two presses.
        backend_.PressKey(w_, VK_PAUSE);
        ok &= Shot("window-pause");
        backend_.PressKey(w_, VK_PAUSE);
        // The rest of the first level's pass, right, for a level notice.
        for (int guard = 0; guard < 200 && w_->Engine().task.phase != 15; ++guard) {
            if (w_->Engine().task.phase == 0) Answer(true);
            Tick(1);
        }
        Tick(1);
        ok &= Shot("window-level-notice");
        Until(0);
        backend_.PressKey(w_, VK_ESCAPE);
        ok &= Shot("window-end");
        w_->Close();
        SetClock(nullptr);
        return ok ? 0 : 1;
    }

private:
    void Tick(int n) { Application->AdvanceTime(1000LL * n); }
    // Steps in whole simulated seconds, 100 at most, and does nothing if the phase is already
    // current. It reports nothing when the limit runs out.
    void Until(int phase) {
        for (int guard = 0; guard < 100 && w_->Engine().task.phase != phase; ++guard) Tick(1);
    }
    void Answer(bool right) {
        const CCwiczenie& t = w_->Engine().task;
        for (int i = 0; i < t.itemCount; ++i) {
            // Skips choices of the unwanted kind. For right = false, the correct choice compares
            // true, true != false, and it is passed over; the first choice with a different text
            // is taken.
            if ((w_->AnswerShown(i) == t.answerText.Trim()) != right) continue;
            w_->SelectAnswer(2, i);
            break;
        }
        // A quarter of a second passes between selecting and confirming with Return, so each
        // answer also moves the simulated time on.
        Application->AdvanceTime(250);
        backend_.PressKey(w_, VK_RETURN);
    }
    bool Shot(const char* name) {
        const std::string path = o_.pictures + "/" + name + ".png";
        if (!backend_.RenderFormToPng(*w_, AnsiString::FromUtf8(path))) {
            std::fprintf(stderr, "window-demo: cannot write %s\n", path.c_str());
            return false;
        }
        std::printf("%s\n", path.c_str());
        return true;
    }

    const Options& o_;
    HeadlessBackend& backend_;
    // The fraction is the time of day: 10.5 / 24 = 0.4375 of a day, or 10:30. A constant start
    // keeps runs independent of the real clock.
    VirtualClock clock_{EncodeDate(2024, 3, 12) + 10.5 / 24.0};
    // Null until Run creates the form; Until, Answer and Shot all dereference it.
    TZarvelinCzytMainForm* w_ = nullptr;
};

// The whole text must be a number: for "12x" strtol stops at the x, *end is not zero and the value
// is refused. Both bounds are included. out is overwritten even on refusal.
bool Number(const char* text, long low, long high, long& out) {
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end && !*end && out >= low && out <= high;
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        long v = 0;
        const bool more = i + 1 < argc;
        // The order within the condition matters: ++i runs only once the name has matched and a
        // value is known to follow. A trailing --tempo therefore matches no branch and ends in
        // Usage.
        if (!std::strcmp(argv[i], "--tempo") && more && Number(argv[++i], 1, 3, v)) o.tempo = static_cast<int>(v);
        else if (!std::strcmp(argv[i], "--task-minutes") && more && Number(argv[++i], 1, 1380, v)) o.taskMinutes = static_cast<int>(v);
        else if (!std::strcmp(argv[i], "--training-minutes") && more && Number(argv[++i], 1, 1380, v)) o.trainingMinutes = static_cast<int>(v);
        else if (!std::strcmp(argv[i], "--silent")) o.silent = true;
        else if (!std::strcmp(argv[i], "--quit-after") && more && Number(argv[++i], 0, 86400, v)) o.quitAfterS = v;
        else if (!std::strcmp(argv[i], "--pictures") && more) o.pictures = argv[++i];
        else if (!std::strcmp(argv[i], "--size") && more && std::sscanf(argv[++i], "%dx%d", &o.width, &o.height) == 2) {}
        else return Usage();
    }

    try {
        if (!o.pictures.empty()) {
            HeadlessBackend backend;
            // The backend is a local object, so it is installed before the session creates forms
            // and withdrawn before it goes out of scope.
            SetBackend(&backend);
            const int status = Pictures(o, backend).Run();
            SetBackend(nullptr);
            return status;
        }
        if (!InstallSdlBackend()) {
            std::fprintf(stderr, "window-demo: no display; use --pictures DIR to draw the window into pictures\n");
            return 1;
        }
        InstallSdlAudio();
        Application->SetTitle("window-demo");
        TZarvelinCzytPanelForm* settings = nullptr;
        Application->CreateForm(settings);
        // As in the picture session, the panel is filled in before the main form is created.
        ApplyOptions(*settings, o);
        TZarvelinCzytMainForm* window = nullptr;
        Application->CreateForm(window);
        // Only a warning here, where the picture mode gives up: RunTraining is still called and
        // its status decides the exit code.
        if (window->LoadFailed()) std::fprintf(stderr, "window-demo: the archive did not load; the window closes at once\n");
        window->SetCallbackFunction(Report);
        if (o.quitAfterS >= 0) {
            auto* quit = new TTimer(window);
            // Seconds to milliseconds; the largest accepted value, 86400, gives 86,400,000, which
            // fits a 32-bit unsigned.
            quit->SetInterval(static_cast<unsigned>(o.quitAfterS * 1000));
            quit->OnTimer = [window](TObject*) {
                int escape = VK_ESCAPE;
                // Twice: the first asks for the end, the second closes at once.
                window->FormKeyDown(window, escape, {});
                window->FormKeyDown(window, escape, {});
            };
        }
        const int status = window->RunTraining(0, 0);
        delete window;
        delete settings;
        // Any non-zero training status is reduced to 1, which leaves 2 to usage errors.
        return status == 0 ? 0 : 1;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "window-demo: %s\n", e.what());
        return 1;
    }
}
