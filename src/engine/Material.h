// The exercise material: levels of sets, each set up to four written items of which one is
// the odd one out. Levels and sets are 0-based here; the patient and the log see 1-based.
#pragma once

#include <vector>

#include "AnsiString.h"

constexpr int kMaxItems = 4;

// One set, as stored in a level.
struct CZestaw {
    int number = 0;          // set number from the line, or inherited from the previous one
    AnsiString answerText;   // the marked item's text; empty when the line marks none
    int answerIndex = -1;    // position of the marked item among `items`; -1 when unknown
    AnsiString items[kMaxItems];  // in line order; unused ones empty
    int itemCount = 0;       // 0 only for the empty set GetSet gives for a missing level
};

// One level: its sets in file order and the sets drawn in the current pass over it.
struct CPoziom {
    std::vector<CZestaw> sets;
    std::vector<int> used;   // indexes into `sets`, in drawing order
};

// The whole material, levels in file order. Every operation takes a level that may not exist
// and then does nothing or answers "none".
class CVektorPoziomow {
public:
    void AddLevel(const CPoziom& level);
    // False, storing nothing, when the level does not exist.
    bool AddSet(int level, const CZestaw& set);
    bool AddSet(int level, CZestaw&& set);
    int SetCount(int level) const;
    // sets[index]; an index outside the level gives sets[0]; a missing or empty level gives
    // an empty set (itemCount 0).
    CZestaw GetSet(int level, int index) const;
    int RemainingCount(int level) const;  // sets not yet drawn in this pass
    void ClearUsed(int level);
    void MarkUsed(int level, int index);  // no check for duplicates
    bool IsUsed(int level, int index) const;

    int LevelCount() const { return static_cast<int>(levels_.size()); }
    const std::vector<CPoziom>& Levels() const { return levels_; }

private:
    const CPoziom* Find(int level) const;
    CPoziom* Find(int level);
    std::vector<CPoziom> levels_;
};
