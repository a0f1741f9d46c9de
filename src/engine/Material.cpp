/*
 * Stores the levels with their sets and keeps track of which sets have been drawn. Each operation
 * on a given level goes through Find, whose null result for a missing level becomes false, zero,
 * an empty set or no action. Marking a set as used only records its index and leaves the set in
 * place.
 */
#include "Material.h"

#include <algorithm>
#include <utility>

const CPoziom* CVektorPoziomow::Find(int level) const {
    return level >= 0 && level < LevelCount() ? &levels_[static_cast<std::size_t>(level)] : nullptr;
}

CPoziom* CVektorPoziomow::Find(int level) {
    // Casting const away is sound because this overload runs only on a non-const object.
    return const_cast<CPoziom*>(static_cast<const CVektorPoziomow*>(this)->Find(level));
}

void CVektorPoziomow::AddLevel(const CPoziom& level) { levels_.push_back(level); }

bool CVektorPoziomow::AddSet(int level, const CZestaw& set) {
    CPoziom* p = Find(level);
    if (!p) return false;
    p->sets.push_back(set);
    return true;
}

bool CVektorPoziomow::AddSet(int level, CZestaw&& set) {
    CPoziom* p = Find(level);
    if (!p) return false;
    p->sets.push_back(std::move(set));
    return true;
}

int CVektorPoziomow::SetCount(int level) const {
    const CPoziom* p = Find(level);
    return p ? static_cast<int>(p->sets.size()) : 0;
}

CZestaw CVektorPoziomow::GetSet(int level, int index) const {
    const CPoziom* p = Find(level);
    if (!p || p->sets.empty()) return CZestaw{};
    if (index < 0 || index >= static_cast<int>(p->sets.size())) index = 0;
    return p->sets[static_cast<std::size_t>(index)];
}

int CVektorPoziomow::RemainingCount(int level) const {
    const CPoziom* p = Find(level);
    // Counts marks, not distinct sets: with 3 sets and index 1 marked twice, 1 remains. The sizes
    // are cast first to keep the subtraction signed.
    return p ? static_cast<int>(p->sets.size()) - static_cast<int>(p->used.size()) : 0;
}

void CVektorPoziomow::ClearUsed(int level) {
    if (CPoziom* p = Find(level)) p->used.clear();
}

void CVektorPoziomow::MarkUsed(int level, int index) {
    if (CPoziom* p = Find(level)) p->used.push_back(index);
}

bool CVektorPoziomow::IsUsed(int level, int index) const {
    const CPoziom* p = Find(level);
    return p && std::find(p->used.begin(), p->used.end(), index) != p->used.end();
}
