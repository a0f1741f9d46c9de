// The engine's log texts and the results' percent. Keys and separators are fixed: the log
// files are read by the therapists' tools. WriteLog later turns "; " into ";" and strips the
// module prefix from the control names inside the settings text.
#pragma once

#include "AnsiString.h"
#include "CProperties.h"
#include "qel_ZarvelinCzyt.h"

// "Właściwości: Poziom=..;PozMaterial=..;CzasTreningu=..;MaterialCw=0|1;Kategoria=..;"
// (levels 1-based).
AnsiString PropertiesText(const CProperties& settings);

// "Ustawienia: LevelStart=..;LevelStop=..;Correct=..;Incorrect=..;Total=..;TimeExp=..;"
AnsiString BlockText(const TRN_RESULTS& block);

// "Zamknięcie: Ekranow=..;CzasPracy=<duration, long time format>;Percent=..;UsrBreak=0|1;"
// "Props=<props>Script=<script>;" - props ends in its own "; ", hence no ";" before Script.
AnsiString ClosingText(const TRN_RESULTS& results, double percent, bool userBreak);

// 99.0 when the training reached the minimum number of tasks, else 0.0.
double ClosingPercent(int taskCount, int minTasks);

// Shortest general form of a floating-point value: 99.0 gives "99", 0.0 gives "0".
AnsiString ShortestNumberText(double value);

// A block's score from its counts, -100 to 100 (see CZarvelinCzyt::CloseBlock). The three
// ratios are single precision; the rest is worked out in double and stored as float, which
// is what makes 4 of 5 correct come out as 60.000004 rather than 60.000008.
float BlockScore(int taskCount, int correctCount, int correctionsTotal, int timeoutCount);
