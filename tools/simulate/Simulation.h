// Whole trainings through the real engine with a simulated patient, on virtual time.
//
// The patient answers each attempt correctly with probability p; a wrong answer is corrected
// while corrections are left, as the exercise window asks for it. The task flow's ticks are
// played out on the virtual clock the way the window spends them (answer, evaluation,
// correction request, correct answer shown), so answer times, excluded times and the
// training time limit behave as in a real training. Nothing sleeps.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "CZarvelinCzyt.h"

class VirtualClock;

struct PatientModel {
    double p = 0.8;            // chance that one attempt is right
    int minAnswerSeconds = 2;  // answer time, uniform in [min, max] whole seconds
    int maxAnswerSeconds = 8;
};

struct TrainingOutcome {
    int levelBefore = 0;   // 1-based level the training started on
    int levelAfter = 0;    // 1-based level the next training would start on
    int tasks = 0;
    int correct = 0;
    int passes = 0;        // passes over a level that were evaluated during the training
    int topAfterPasses = -1;  // passes of this training until the level in use was the top one
    bool endedByEngine = false;  // could not move further (a move up at the top, down at 0)
    float score = 0;
};

// Drives one engine. The engine, the clock and GlobalRandom() are the caller's; the clock
// must be installed (SetClock) for as long as the trainer runs.
class Trainer {
public:
    Trainer(CZarvelinCzyt& engine, VirtualClock& clock, std::uint32_t patientSeed);

    // One training from ResetTraining to CloseTraining; the settings (the level among them)
    // carry over to the next training as the settings panel would carry them.
    TrainingOutcome RunTraining(const PatientModel& patient);

private:
    void Tick(bool excluded);
    void Ticks(int count, bool excluded);
    bool Attempt(const PatientModel& patient);
    int TopLevel() const;

    CZarvelinCzyt& engine_;
    VirtualClock& clock_;
    std::mt19937 rng_;
};
