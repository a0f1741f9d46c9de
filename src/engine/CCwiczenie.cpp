/*
 * Puts a task back to nothing drawn; the constructor relies on it because the fields have no
 * initialisers, so a new field needs a line here.
 */
#include "CCwiczenie.h"

void CCwiczenie::Reset() {
    number = -1;
    answerText = AnsiString();
    answerIndex = -1;
    for (AnsiString& item : items) item = AnsiString();
    itemCount = 0;
    cursorGroup = cursorIndex = 0;
    clickGroup = clickIndex = 0;
    drawnIndex = -1;
    countdown = 0;
    excludedTime = 0;
    startTime = Time();
    phase = 0;
    correct = false;
    pauseCount = 0;
    savedPhase = savedCountdown = 0;
    timedOut = 0;
    soundPending = false;
    corrections = 0;
    fadeStep = 0;
}
