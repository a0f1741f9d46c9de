#include "Simulation.h"

#include "Clock.h"
#include "DateTime.h"
#include "Mytime.h"

namespace {
constexpr TDateTime kSecond = 1.0 / 86400.0;
}

Trainer::Trainer(CZarvelinCzyt& engine, VirtualClock& clock, std::uint32_t patientSeed)
    : engine_(engine), clock_(clock), rng_(patientSeed) {}

// One tick of the window's one-second timer; most phases count it as time not answering.
void Trainer::Tick(bool excluded) {
    clock_.Advance(1000);
    if (excluded) engine_.task.excludedTime += kSecond;
}

void Trainer::Ticks(int count, bool excluded) {
    for (int i = 0; i < count; ++i) Tick(excluded);
}

int Trainer::TopLevel() const {
    const CProperties& s = engine_.settings;
    if (!s.materialCw || s.category != 0) return engine_.levelCount - 1;
    return engine_.mainLevelCount - 1;
}

// One answer and its feedback; true when the task is over.
bool Trainer::Attempt(const PatientModel& patient) {
    CCwiczenie& task = engine_.task;
    const int tempo = engine_.settings.tempo >= 1 && engine_.settings.tempo <= 3 ? engine_.settings.tempo : 1;
    const int span = patient.maxAnswerSeconds - patient.minAnswerSeconds + 1;
    const int answer = patient.minAnswerSeconds + (span > 1 ? static_cast<int>(rng_() % static_cast<unsigned>(span)) : 0);
    Ticks(answer, false);                // phase 0
    Ticks(1 / tempo + 1, false);         // phase 5
    task.correct = static_cast<double>(rng_()) / 4294967296.0 < patient.p;
    Ticks(4, true);                      // phase 2: the answer framed
    if (task.correct) {
        Ticks(1, true);                  // phase 4
        return true;
    }
    ++task.corrections;
    if (task.corrections > engine_.settings.maxCorrections) {
        Ticks(1, true);                  // phase 10: the correct answer announced
        Ticks(10 / tempo + 1, true);     // phase 6: and shown
        Ticks(1, true);                  // phase 4
        return true;
    }
    Ticks(2, true);                      // phase 9: correction requested; the time starts anew
    task.startTime = Time() - task.excludedTime;
    return false;
}

TrainingOutcome Trainer::RunTraining(const PatientModel& patient) {
    TrainingOutcome out;
    CZarvelinCzyt& e = engine_;
    const CProperties& s = e.settings;
    out.levelBefore = (s.materialCw ? s.materialLevel : s.level) + 1;
    InitResults(e.results.record);
    e.ResetTraining();
    Ticks(6 / (s.tempo >= 1 && s.tempo <= 3 ? s.tempo : 1) + 1, false);  // the instruction

    std::size_t blocksSeen = 0;
    for (;;) {
        e.NextTask(e.AbsoluteLevel());
        if (e.blocks.size() != blocksSeen) {
            blocksSeen = e.blocks.size();
            ++out.passes;
        }
        if (out.topAfterPasses < 0 && e.AbsoluteLevel() == TopLevel()) out.topAfterPasses = out.passes;
        if (e.task.phase == 8) {
            out.endedByEngine = true;
            break;
        }
        if (e.task.itemCount == 0) break;  // nothing left to draw: nothing to train on
        while (!Attempt(patient)) {
        }
        e.records.push_back(e.FinishedTaskRecord());
        ++out.tasks;
        if (e.task.correct) ++out.correct;
        if (e.TrainingTimeOver()) break;
    }
    Ticks(7, false);  // "KONIEC" or "MINĄŁ CZAS TRENINGU" stands until the window closes
    e.CloseTraining(false, [&](TRN_RESULTS& r) { out.score = r.score; });
    out.levelAfter = (s.materialCw ? s.materialLevel : s.level) + 1;
    return out;
}
