// Loading the material text from the engine's archive into levels and sets.
#pragma once

#include "Material.h"

class RESDATFILE;

constexpr char kLogModuleName[] = "qel_ZarvelinCzyt";
constexpr char kMaterialEntryName[] = "qel_Zarvelin_Czytanie.txt";

// The engine's level counts. The material text gives main levels only; additional levels
// would follow them in the material.
struct CLevelCounts {
    int all = 0;
    int main = 0;
    int additional = 0;
};

// Where the loader reports the level counts: the settings form.
class ILevelCountTarget {
public:
    enum Which { kAllLevels = 0, kMainLevels = 1, kAdditionalLevels = 2 };
    virtual void SetLevelCount(int which, int value) = 0;
    // The maximum of the settings panel's level up-down (UDPoziom).
    virtual void SetLevelMaximum(int value) = 0;

protected:
    ~ILevelCountTarget() = default;
};

// Reads "qel_Zarvelin_Czytanie.txt" from `archive` into `material` (expected empty) and
// `counts`, reporting the counts to `target` (may be null) and logging the load under
// "qel_ZarvelinCzyt". False when the entry is missing or a line cannot be read (a set number
// that is not an integer); what was read before the failure stays in `material`.
// Never throws.
bool LoadMaterial(RESDATFILE& archive, CVektorPoziomow& material, CLevelCounts& counts, ILevelCountTarget* target);
