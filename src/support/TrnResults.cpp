/*
 * Keeps the reference counts right for the two raw text fields of a results record. Setting,
 * reading and releasing go through AssignRaw and FromRaw, and OwnedTrnResults ties those calls to
 * an object's lifetime.
 */
#include "TrnResults.h"

#include <cstring>

#include "DateTime.h"

void InitResults(TRN_RESULTS& r) {
    r.beginTime = Now();
    r.duration = 0;
    r.pauseTime = 0;
    r.levelStart = 100;
    r.levelStop = 0;
    r.correctCount = 0;
    r.incorrectCount = 0;
    r.taskCount = 0;
    r.timeoutCount = 0;
    r.pausesTotal = 0;
    r.presentationsTotal = 0;
    r.correctionsTotal = 0;
    r.score = 0;
    r.minReaction = 60.0f;
    r.maxReaction = 0;
    r.meanReaction = 0;
    ReleaseResultTexts(r);
}

void SetResultScript(TRN_RESULTS& r, const AnsiString& text) { AnsiString::AssignRaw(r.script, text); }
void SetResultProps(TRN_RESULTS& r, const AnsiString& text) { AnsiString::AssignRaw(r.props, text); }
AnsiString ResultScript(const TRN_RESULTS& r) { return AnsiString::FromRaw(r.script); }
AnsiString ResultProps(const TRN_RESULTS& r) { return AnsiString::FromRaw(r.props); }

// Assigning the empty text stores null, so a second release does nothing.
void ReleaseResultTexts(TRN_RESULTS& r) {
    AnsiString::AssignRaw(r.script, AnsiString());
    AnsiString::AssignRaw(r.props, AnsiString());
}

void CopyResults(TRN_RESULTS& to, const TRN_RESULTS& from) {
    if (&to == &from) return;
    // Take the new references before dropping the old ones: they may be the same texts.
    AnsiString script = ResultScript(from), props = ResultProps(from);
    ReleaseResultTexts(to);
    std::memcpy(&to, &from, sizeof to);
    // The byte copy brought over the pointers of `from` without counting them. They are cleared
    // first, or the setters would drop references that `to` never took.
    to.script = nullptr;
    to.props = nullptr;
    SetResultScript(to, script);
    SetResultProps(to, props);
}

// `record{}` zeroes the text pointers before InitResults releases them; it also gives values to
// the fields InitResults leaves alone.
OwnedTrnResults::OwnedTrnResults() : record{} { InitResults(record); }

OwnedTrnResults::OwnedTrnResults(const OwnedTrnResults& other) : record{} { CopyResults(record, other.record); }

OwnedTrnResults& OwnedTrnResults::operator=(const OwnedTrnResults& other) {
    CopyResults(record, other.record);
    return *this;
}

OwnedTrnResults::~OwnedTrnResults() { ReleaseResultTexts(record); }
