// The task being shown: the drawn set, and the per-task state the exercise window drives.
#pragma once

#include "AnsiString.h"
#include "DateTime.h"
#include "Material.h"

class CCwiczenie {
public:
    CCwiczenie() { Reset(); }

    // Back to "nothing drawn": indexes -1, texts empty, counters 0, startTime the current
    // time of day.
    void Reset();

    // Filled by the engine from the drawn set.
    int number;
    AnsiString answerText;
    int answerIndex;
    AnsiString items[kMaxItems];
    int itemCount;

    // Driven by the exercise window; the engine only resets them.
    int cursorGroup, cursorIndex;
    int clickGroup, clickIndex;
    int drawnIndex;               // position of the drawn set within its level (engine)
    int countdown;
    TDateTime excludedTime;
    TDateTime startTime;          // a time of day
    int phase;
    bool correct;
    int pauseCount;
    int savedPhase, savedCountdown;
    int timedOut;
    bool soundPending;
    int corrections;
    int fadeStep;
};
