// The module's side of TRN_RESULTS, the record handed to the host.
//
// The record's two text fields hold bare references to AnsiString blocks, so a plain struct
// copy or a forgotten release would share or leak them. Everything that touches the texts
// goes through these helpers; OwnedTrnResults does it for records the engine keeps.
#pragma once

#include "AnsiString.h"
#include "qel_ZarvelinCzyt.h"

// Initial state: beginTime now, durations 0, levelStart 100, levelStop and every count 0,
// score 0, minReaction 60, maxReaction and meanReaction 0, both texts empty (released).
// hostParam1, hostParam2, percent and userBreak keep their values. The texts must be null or
// references taken by these helpers: a record from nowhere is zeroed first.
void InitResults(TRN_RESULTS& results);

void SetResultScript(TRN_RESULTS& results, const AnsiString& text);
void SetResultProps(TRN_RESULTS& results, const AnsiString& text);
AnsiString ResultScript(const TRN_RESULTS& results);
AnsiString ResultProps(const TRN_RESULTS& results);

// Drops the record's references to its texts and leaves both empty.
void ReleaseResultTexts(TRN_RESULTS& results);

// `to` = `from`, the texts shared with their references counted.
void CopyResults(TRN_RESULTS& to, const TRN_RESULTS& from);

// A TRN_RESULTS that owns its texts: starts in the initial state, copies count references,
// destruction releases them. `record` is what the host's callback gets.
class OwnedTrnResults {
public:
    OwnedTrnResults();
    OwnedTrnResults(const OwnedTrnResults& other);
    OwnedTrnResults& operator=(const OwnedTrnResults& other);
    ~OwnedTrnResults();

    TRN_RESULTS record;
};
