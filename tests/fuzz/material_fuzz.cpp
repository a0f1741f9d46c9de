// The material text: any bytes as the archive's "qel_Zarvelin_Czytanie.txt", loaded as the
// engine loads it, then every set read back through the material's operations.
#include <algorithm>
#include <cstdint>
#include <string_view>
#include <vector>

#include "FuzzInput.h"
#include "Material.h"
#include "MaterialLoader.h"
#include "RESDATFILE.h"
#include "SetLine.h"

namespace {

// Starts at -1, a value the final checks never accept, so a count that was never reported cannot
// pass as zero: target.values[2] == 0 holds only after a real call.
struct Counts final : ILevelCountTarget {
    int values[3] = {-1, -1, -1};
    int maximum = -1;
    void SetLevelCount(int which, int value) override {
        // Checked before the write, because `which` indexes a three-element array; Check aborts on
        // a bad value, so the store is not reached.
        fuzz::Check(which >= 0 && which < 3, "a known count");
        values[which] = value;
    }
    void SetLevelMaximum(int value) override { maximum = value; }
};

// Applied both to sets stored by the loader and to sets fresh from the parser. A set without items
// fails the first check, so the empty set that GetSet returns for an empty level must not be
// passed here.
void CheckSet(const CZestaw& s) {
    fuzz::Check(s.itemCount >= 1 && s.itemCount <= kMaxItems, "one to four items");
    fuzz::Check(s.answerIndex >= -1 && s.answerIndex < s.itemCount, "the answer is one of the items or none");
    for (int i = s.itemCount; i < kMaxItems; ++i) fuzz::Check(s.items[i].IsEmpty(), "unused items empty");
    for (int i = 0; i < s.itemCount; ++i) {
        // Markers are removed in one pass, so "<<b>b>" leaves a "<b>": only the length is bounded.
        fuzz::Check(s.items[i].view().size() <= static_cast<std::size_t>(kMaxLineBytes), "an item within its line");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Static, so one memory file and its descriptor serve all inputs of the process.
    static fuzz::InputFile file;
    static const bool ready = (fuzz::InstallQuietSystem(), true);
    (void)ready;
    // The directory around the input is well formed, so the fuzzed bytes reach the material loader
    // instead of being spent on the archive's own format.
    const auto bytes = fuzz::OneEntryArchive(kMaterialEntryName, data, size, kEntryText);
    file.Write(bytes.data(), bytes.size());
    RESDATFILE archive(file.Path());

    CVektorPoziomow material;
    CLevelCounts counts;
    Counts target;
    const bool ok = LoadMaterial(archive, material, counts, &target);
    // Stands outside `if (ok)`: the count and the material must agree after a failed load too.
    fuzz::Check(counts.all == material.LevelCount(), "one level per header");
    if (ok) {
        fuzz::Check(counts.main == counts.all && counts.additional == 0, "main levels only");
        fuzz::Check(target.values[0] == counts.all && target.values[1] == counts.main && target.values[2] == 0,
                    "counts reported");
        fuzz::Check(target.maximum == counts.all, "level maximum reported");
    }

    // Runs from one before the first level to one past the last, so the operations also meet level
    // numbers that do not exist.
    for (int level = -1; level <= material.LevelCount(); ++level) {
        const int n = material.SetCount(level);
        for (int i = 0; i < n; ++i) CheckSet(material.GetSet(level, i));
        // Outside the level's sets: the first set, or the empty set of an empty level.
        const CZestaw outside = material.GetSet(level, n);
        fuzz::Check(n > 0 ? outside.number == material.GetSet(level, 0).number : outside.itemCount == 0, "GetSet outside");
        for (int i = 0; i < n; ++i) material.MarkUsed(level, i);
        fuzz::Check(material.RemainingCount(level) == 0, "all drawn");
        material.ClearUsed(level);
        fuzz::Check(material.RemainingCount(level) == n, "pass started afresh");
    }

    // Each line on its own, the way the loader splits it.
    int number = 0;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    CSetLineParser parser;
    std::vector<std::string_view> words;
    // Stops after 64 lines to bound the work per input; the load above was already given the whole
    // input.
    for (std::size_t start = 0, lines = 0; start < text.size() && lines < 64; ++lines) {
        std::size_t end = text.find('\n', start);
        // A last line without a line end runs to the end of the text; start then becomes size + 1,
        // which ends the loop.
        if (end == std::string_view::npos) end = text.size();
        SplitWords(text.substr(start, std::min<std::size_t>(end - start, kMaxLineBytes)), words);
        fuzz::Check(words.size() <= static_cast<std::size_t>(kMaxWords), "twenty words at most");
        if (!words.empty() && words[0] != "POZIOM") {
            try {
                // EConvertError is an accepted answer to a malformed line. Any other exception
                // leaves the function and ends the run as a finding.
                CheckSet(parser.Parse(words, number));
            } catch (const EConvertError&) {
            }
        }
        start = end + 1;
    }
    return 0;
}
