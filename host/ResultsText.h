// The results record as the host writes it down: one JSON object per training (printed and
// appended to a JSON-lines file) and one CSV row, every field under its own name, texts
// decoded from the module's Windows-1250 to UTF-8. And the saved history read back.
#pragma once

#include <string>
#include <vector>

#include "AnsiString.h"
#include "qel_ZarvelinCzyt.h"

std::string JsonEscape(const std::string& utf8);
// "text" with its escapes; a module text is converted to UTF-8 first.
std::string JsonString(const std::string& utf8);
std::string JsonString(const AnsiString& text);
inline const char* JsonBool(bool on) { return on ? "true" : "false"; }
// Shortest text that reads back as the same value ("99", "0.5", "-1e-05").
std::string NumberText(double value);
std::string NumberText(float value);

// {"beginTime":...,"duration":...,...,"props":"...","percent":...,"userBreak":0}, in the
// record's order.
std::string ResultsJson(const TRN_RESULTS& results);
std::string ResultsCsvHeader();
std::string ResultsCsvRow(const TRN_RESULTS& results);

// Appends the record to `jsonlPath` and to `csvPath` (the header first when the CSV file is
// new), creating their folder. False with `error` when a file cannot be written.
bool AppendResults(const TRN_RESULTS& results, const std::string& jsonlPath, const std::string& csvPath,
                   std::string& error);

// One saved training, as the progress picture needs it.
struct SavedTraining {
    double beginTime = 0;
    int levelStart = 0;
    int levelStop = 0;
    int taskCount = 0;
    double score = 0;
};
// The trainings of a JSON-lines file in order; lines it cannot read are skipped.
std::vector<SavedTraining> ReadHistory(const std::string& jsonlPath);

// The value text of `"name":` in a flat JSON object line (a string comes back unquoted but
// still escaped); empty when absent.
std::string JsonField(const std::string& line, const std::string& name);
