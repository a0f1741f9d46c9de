// The exercise window on the headless backend and the virtual clock: a temporary executable
// folder with a small archive (material and six short sounds, each of its own length so a
// played image tells which one it was), a settings form, a recording sound service, and
// helpers that act as the patient does and count ticks.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "ArchiveBytes.h"
#include "CClockMSz.h"
#include "InfoPanel.h"
#include "MaterialLoader.h"
#include "ModuleSandbox.h"
#include "Random.h"
#include "Sound.h"
#include "Toolkit.h"
#include "UntControlPanel.h"
#include "ZarvelinCzytMainForm.h"
#include "ZarvelinCzytPanelForm.h"

namespace window_test {

// The sounds the window plays, with the length each gets in the test archive.
struct SoundName {
    const char* utf8;
    int ms;
};
inline const std::vector<SoundName>& Sounds() {
    static const std::vector<SoundName> sounds = {
        {"Proszę wykluczyć to, co nie pasuje do pozostałych elementów.wav", 110},
        {"_ping_dobrze.wav", 20},
        {"_ping_zle.wav", 30},
        {"proszę poprawić.wav", 40},
        {"minął czas.wav", 50},
        {"prawidłowe wykonanie.wav", 60},
    };
    return sounds;
}

// A PCM WAVE image of 8000 one-byte samples a second.
inline Bytes Wave(int ms) {
    const int samples = ms * 8;
    Bytes b;
    PutText(b, "RIFF");
    PutInt32(b, 36 + samples);
    PutText(b, "WAVEfmt ");
    PutInt32(b, 16);
    b.push_back(1), b.push_back(0);   // PCM
    b.push_back(1), b.push_back(0);   // mono
    PutInt32(b, 8000);
    PutInt32(b, 8000);
    b.push_back(1), b.push_back(0);   // block align
    b.push_back(8), b.push_back(0);   // bits
    PutText(b, "data");
    PutInt32(b, samples);
    b.insert(b.end(), static_cast<std::size_t>(samples), 128);
    return b;
}

// Two levels of four-item sets by default.
inline const char* kMaterial =
    "POZIOM 1\n"
    "1. jabłko, gruszka, <b>młotek</b>, śliwka\n"
    "2. <b>but</b>, pies, kot, koń\n"
    "3. stół, <b>banan</b>, krzesło, szafa\n"
    "POZIOM 2\n"
    "1. samochód, autobus, pociąg, <b>chleb</b>\n"
    "2. marchew, ziemniak, <b>zegar</b>, cebula\n";

class WindowTest : public ModuleSandboxTest {
protected:
    void SetUp() override {
        ModuleSandboxTest::SetUp();
        savedApplication = Application;
        savedScreen = Screen;
        app = std::make_unique<TApplication>();
        screen = std::make_unique<TScreen>();
        Application = app.get();
        Screen = screen.get();
        SetBackend(&backend);
        SetSoundService(&sound);
        owner = std::make_unique<TComponent>(nullptr);
        settings = std::make_unique<TZarvelinCzytPanelForm>(owner.get());
        // Slow tempo and the archive's own sounds unless a test says otherwise.
        settings->CBSzybkosc->SetItemIndex(0);
    }

    void TearDown() override {
        delete window;
        window = nullptr;
        ProcessDeferredDeletes();
        settings.reset();
        owner.reset();
        app.reset();
        ProcessDeferredDeletes();
        SetSoundService(nullptr);
        SetBackend(nullptr);
        Application = savedApplication;
        Screen = savedScreen;
        screen.reset();
        ModuleSandboxTest::TearDown();
    }

    // The archive in the executable folder, with the material given (UTF-8).
    void WriteTestArchive(const std::string& utf8Material = kMaterial) {
        std::vector<TestEntry> entries{{kMaterialEntryName, Text(AnsiString::FromUtf8(utf8Material).view()), kEntryText}};
        for (const SoundName& s : Sounds()) entries.push_back({AnsiString::FromUtf8(s.utf8), Wave(s.ms), kEntryWave});
        ::WriteArchive(ArchivePath(), entries);
    }

    // The window on that archive, made as the module makes it, with a fixed random seed.
    TZarvelinCzytMainForm& Make(const std::string& utf8Material = kMaterial) {
        WriteTestArchive(utf8Material);
        window = new TZarvelinCzytMainForm(app.get(), settings.get());
        GlobalRandom().Seed(7);
        return *window;
    }

    // Made and shown (without a modal loop: the test moves time itself).
    TZarvelinCzytMainForm& Started(const std::string& utf8Material = kMaterial) {
        if (!window) Make(utf8Material);
        window->Show();
        return *window;
    }

    // One tick of TimerSec each; the phases the ticks found (the phase each tick handled).
    std::vector<int> Ticks(int n) {
        std::vector<int> phases;
        for (int i = 0; i < n; ++i) {
            phases.push_back(Task().phase);
            app->AdvanceTime(1000);
        }
        return phases;
    }
    // Ticks until the phase is `phase` (at most `limit`); the number of ticks taken.
    int TicksUntil(int phase, int limit = 200) {
        int n = 0;
        while (Task().phase != phase && n < limit) {
            app->AdvanceTime(1000);
            ++n;
        }
        return n;
    }
    // From showing to the first task (phase 0 with a task on the panels).
    void ToFirstTask() {
        TicksUntil(0);
        ASSERT_EQ(Task().phase, 0);
        ASSERT_GT(Task().itemCount, 0);
    }
    // Lets the 200 ms key debounce run out.
    void PassDebounce() { app->AdvanceTime(250); }

    CCwiczenie& Task() { return window->engine.task; }
    CProperties& Props() { return window->engine.settings; }

    // The index of the answer panel that shows the odd item, and of one that does not.
    int RightIndex() const {
        for (int i = 0; i < window->engine.task.itemCount; ++i)
            if (window->AnswerShown(i) == window->engine.task.answerText.Trim()) return i;
        return -1;
    }
    int WrongIndex() const {
        for (int i = 0; i < window->engine.task.itemCount; ++i)
            if (window->AnswerShown(i) != window->engine.task.answerText.Trim()) return i;
        return -1;
    }

    // A left click in the middle of answer panel `index`.
    void ClickAnswer(int index, TMouseButton button = mbLeft) {
        const TPoint at = window->itemPanels[2][index]->OriginInForm();
        backend.Click(window, at.X + window->itemPanels[2][index]->Width() / 2, at.Y + 10, button);
    }
    // A click on the bar's GOTOWE button.
    void ClickGotowe() {
        ControlButton* b = window->Bar()->PGotowe;
        ASSERT_NE(b, nullptr);
        const TPoint at = b->OriginInForm();
        backend.Click(window, at.X + b->Width() / 2, at.Y + b->Height() / 2);
    }
    void Key(int key, TShiftState shift = {}) { backend.PressKey(window, key, shift); }
    // Selects answer `index` by mouse and confirms with Enter.
    void Answer(int index) {
        ClickAnswer(index);
        Key(VK_RETURN);
    }

    // Which of the archive's sounds each played image was, with "async" for asynchronous ones.
    std::vector<std::string> Played() const {
        std::vector<std::string> names;
        for (const auto& e : sound.events) {
            if (e.kind != RecordingSound::Kind::Memory) continue;
            const int ms = WaveDurationMs(e.bytes.data(), e.bytes.size());
            std::string name = "?";
            for (const SoundName& s : Sounds())
                if (s.ms == ms) name = s.utf8;
            if (e.flags & SND_ASYNC) name += " async";
            names.push_back(name);
        }
        return names;
    }

    // The settings a test changes, written into the panel as a therapist would leave it.
    void SetTaskMinutes(int minutes) {
        settings->CkCzasReakcji->SetChecked(true, AllowCallback::No);
        settings->ECzasReakcji->SetText(AnsiString::IntToStr(minutes));
    }
    void SetTrainingMinutes(int minutes) {
        settings->CkCzasTreningu->SetChecked(true, AllowCallback::No);
        settings->ECzasTreningu->SetText(AnsiString::IntToStr(minutes));
    }
    void SetCorrections(int n) {
        settings->CkLiczbaPoprawek->SetChecked(n > 0, AllowCallback::No);
        if (n > 0) settings->ELiczbaPoprawek->SetText(AnsiString::IntToStr(n));
    }
    void SetTempo(int tempo) { settings->CBSzybkosc->SetItemIndex(tempo - 1); }

    std::string LInfoText() const { return window->LInfo->Caption().ToUtf8(); }
    std::string BarCaption() const {
        const TLabel* c = window->Bar() ? window->Bar()->caption : nullptr;
        return c && c->Visible() ? c->Caption().ToUtf8() : std::string();
    }
    bool ButtonShown(ControlButton* b) const { return b && b->Visible(); }

    HeadlessBackend backend;
    RecordingSound sound;
    std::unique_ptr<TApplication> app;
    std::unique_ptr<TScreen> screen;
    std::unique_ptr<TComponent> owner;
    std::unique_ptr<TZarvelinCzytPanelForm> settings;
    TZarvelinCzytMainForm* window = nullptr;
    TApplication* savedApplication = nullptr;
    TScreen* savedScreen = nullptr;
};

}  // namespace window_test
