// The record of one finished task, as the exercise window hands it to the engine.
#pragma once

#include "DateTime.h"

struct CWyniki {
    int pauseCount = 0;
    int corrections = 0;          // never more than the corrections allowed
    TDateTime excludedTime = 0;   // paused or in feedback: not answering time
    TDateTime answerTime = 0;
    bool correct = false;
    int timedOut = 0;             // 1 when the task's time ran out
    int level = 0;                // 1-based level the task was drawn on
    int presentations = 0;        // extra spoken presentations; this exercise makes none
};
