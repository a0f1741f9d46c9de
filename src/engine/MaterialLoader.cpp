/*
 * Reads the material entry line by line, opening a level at each header line and parsing every
 * other non-blank line into a set of the latest level. The level counts are settled and reported
 * once the stream ends. An exception on the way is turned into a log line and a false result.
 */
#include "MaterialLoader.h"

#include <string>

#include "Log.h"
#include "RESDATFILE.h"
#include "SetLine.h"
#include "memistream.h"

namespace {

// Swallows logging errors: this also runs inside the loader's catch block, where an escaping
// exception would break its promise not to throw.
void LogLoad(const char* utf8Text) noexcept {
    try {
        WriteLog(kLogModuleName, AnsiString::FromUtf8(utf8Text));
    } catch (...) {
    }
}

constexpr char kLoadFailed[] = "Wystąpił błąd przy ładowaniu zasobów.";

}  // namespace

bool LoadMaterial(RESDATFILE& archive, CVektorPoziomow& material, CLevelCounts& counts, ILevelCountTarget* target) {
    try {
        if (archive.FindEntry(kMaterialEntryName) < 0) {
            LogLoad(kLoadFailed);
            return false;
        }
        LogLoad("Rozpoczęcie ładowania zasobów.");

        memistream stream(archive, kMaterialEntryName, false);
        int currentLevel = -1;
        int levelCount = 0;
        // Carried from line to line and not reset at a level header, so an unnumbered first set
        // takes the last number of the level before.
        int currentNumber = 0;
        std::string line;
        // Views into the line buffer, valid only until the next getline overwrites it.
        std::vector<std::string_view> words;
        CSetLineParser parser;
        while (std::getline(stream, line)) {
            // Longer lines are outside the format: the rest of such a line is dropped, not
            // read as a line of its own.
            std::string_view text(line);
            if (text.size() > static_cast<std::size_t>(kMaxLineBytes)) text = text.substr(0, kMaxLineBytes);

            SplitWords(text, words);
            if (!words.empty() && words[0] == "POZIOM") {
                // Starts from -1, so the first header gives index 0, matching the position
                // AddLevel appends to.
                ++currentLevel;
                ++levelCount;
                counts.all = levelCount;
                if (target) target->SetLevelCount(ILevelCountTarget::kAllLevels, levelCount);
                material.AddLevel(CPoziom{});
                continue;
            }
            if (words.empty()) continue;
            // Parsing happens even when the set is dropped, so a number there still carries over
            // and a malformed one still fails the load.
            material.AddSet(currentLevel, parser.Parse(words, currentNumber));  // dropped before the first header
        }

        counts.main = counts.all;
        counts.additional = 0;
        counts.all = counts.main + counts.additional;
        if (target) {
            target->SetLevelMaximum(counts.all);
            target->SetLevelCount(ILevelCountTarget::kAllLevels, counts.all);
            target->SetLevelCount(ILevelCountTarget::kMainLevels, counts.main);
            target->SetLevelCount(ILevelCountTarget::kAdditionalLevels, counts.additional);
        }
        LogLoad("Ładowanie zasobów zakończone pomyślnie.");
        return true;
    } catch (...) {
        LogLoad(kLoadFailed);
        return false;
    }
}
