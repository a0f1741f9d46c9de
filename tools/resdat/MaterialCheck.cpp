/*
 * Checks a material text by following the loader's reading of it and recording each departure from
 * the format. ForEachLine cuts and numbers the lines, Checker::Line splits one into words, keeps
 * the level counts and tests lengths and numbering, and Items rebuilds the comma-separated items
 * and the marked one. The results gather in the Checker's single report, so lines must be fed in
 * order: a set counts towards the last header seen. A finding does not end the check, and one line
 * can give several.
 */
#include "MaterialCheck.h"

#include "AnsiString.h"
#include "Cp1250.h"
#include "TextCodec.h"

namespace {

bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }

// Runs of white space separate words, so no word is empty; Items relies on that. The "\r" of a
// Windows line end disappears here as well.
std::vector<std::string> Words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSpace(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !IsSpace(line[i])) ++i;
        if (i > start) words.emplace_back(line.substr(start, i - start));
    }
    return words;
}

// Counts matches that do not overlap. `what` must not be empty, or the search would never advance.
std::size_t Count(std::string_view text, std::string_view what) {
    std::size_t n = 0;
    for (std::size_t pos = text.find(what); pos != std::string_view::npos; pos = text.find(what, pos + what.size())) ++n;
    return n;
}

std::string Trimmed(const std::string& s) { return AnsiString(s).Trim().str(); }

// Commas are removed for the marked text, where they may still hang on a word: "<b>kot</b>," gives
// "kot". Items have already lost their separating comma, so they pass false.
std::string WithoutMarkers(std::string s, bool commasToo) {
    AnsiString a(s);
    if (commasToo) a = a.ReplaceAll(",", "");
    return a.ReplaceAll("<b>", "").ReplaceAll("</b>", "").str();
}

// Module text (Windows-1250) as UTF-8 for messages, control bytes escaped.
std::string Show(std::string_view cp) { return Printable(cp); }

class Checker {
public:
    MaterialReport report;

    void Line(int number, std::string_view line) {
        line_ = number;
        if (line.size() > kMaxLineBytes) Add(MaterialProblem::LineTooLong, std::to_string(line.size()) + " bytes");
        std::vector<std::string> words = Words(line);
        if (words.empty()) return;
        // Every word counts, the set number and the words of a header line too: the
        // loader splits the whole line into words before it looks at the first one.
        for (const auto& w : words)
            if (w.size() > kMaxWordBytes) Add(MaterialProblem::LongWord, Quoted(Show(w)) + ", " + std::to_string(w.size()) + " bytes");
        // The first word must be exactly "POZIOM"; anything after it is ignored apart from the
        // word length check above. "POZIOM:" would be read as a set line.
        if (words[0] == "POZIOM") {
            report.setsPerLevel.push_back(0);
            return;
        }
        // A set without a level is not counted, as there is no level to add it to, but its
        // remaining checks still run.
        if (report.setsPerLevel.empty()) Add(MaterialProblem::SetBeforeLevel, {});
        else ++report.setsPerLevel.back();

        // Taken before the set number is removed, so the word limits include it: "1." and 20 more
        // words make 21, one too many.
        const std::size_t total = words.size();
        const std::string first = Trimmed(words[0]);
        // The ending alone makes the first word a number. In "kot, pies" the word "kot," is
        // therefore taken as one and reported as BadNumber.
        const bool numbered = !first.empty() && (first.back() == '.' || first.back() == ',');
        if (numbered) {
            int value = 0;
            if (!AnsiString(first.substr(0, first.size() - 1)).TryToInt(value)) Add(MaterialProblem::BadNumber, Show(words[0]));
            words.erase(words.begin());
        }
        if (total > kMaxWords) Add(MaterialProblem::TooManyWords, std::to_string(total) + " words");
        // Exactly 20 words without a number give this finding alone; 21 give the one above too.
        if (total >= kMaxWords && !numbered) Add(MaterialProblem::LongLineWithoutNumber, std::to_string(total) + " words");
        for (const auto& w : words) {
            // The first comma has to be the last byte: "kot," and a lone "," pass, "a,b" and "a,,"
            // do not.
            const std::size_t comma = w.find(',');
            if (comma != std::string::npos && comma + 1 != w.size()) Add(MaterialProblem::CommaInsideWord, Quoted(Show(w)));
        }
        Items(words);
    }

private:
    void Add(MaterialProblem p, std::string detail) { report.findings.push_back({line_, p, std::move(detail)}); }

    // The loader's reading of the items and the marked one, over all the words.
    void Items(const std::vector<std::string>& words) {
        std::vector<std::string> items;
        std::string item, mark, answer;
        bool answered = false;
        bool trailingComma = false;
        // One step past the last word, with an empty `w`, closes the final item. `items` therefore
        // holds at least one element, which the use of back() below depends on.
        for (std::size_t i = 0; i <= words.size(); ++i) {
            const std::string w = i < words.size() ? words[i] : std::string();
            if (w.find(',') != std::string::npos) {
                item += w;
                // Drops the comma that ends the word. A word with its comma elsewhere has been
                // reported before Items runs.
                item.pop_back();
                items.push_back(Trimmed(WithoutMarkers(item, false)));
                item.clear();
            } else if (w.empty()) {
                items.push_back(Trimmed(WithoutMarkers(item, false)));
                // "a, b," yields the items "a", "b" and "". Remembering why the last one is empty
                // makes it a TrailingComma and not an EmptyItem.
                trailingComma = !words.empty() && words.back().back() == ',' && items.back().empty();
                item.clear();
            } else {
                item += w + " ";
            }
            // `mark` gathers words until a closing tag, and an opening tag restarts it. In "pies,
            // <b>maly kot</b>, mysz" the word "<b>maly" replaces "pies, ", then "kot</b>,"
            // completes it, and the answer "maly kot" equals the second item.
            const bool opens = w.find("<b>") != std::string::npos, closes = w.find("</b>") != std::string::npos;
            if (opens && closes) {
                answer = Trimmed(WithoutMarkers(w, true));
                answered = true;
                mark.clear();
            } else if (opens) {
                mark = w + " ";
            } else if (closes) {
                mark += w;
                answer = Trimmed(WithoutMarkers(mark, true));
                answered = true;
                mark.clear();
            } else {
                mark += w + " ";
            }
        }

        if (items.size() > kMaxItems) Add(MaterialProblem::TooManyItems, std::to_string(items.size()) + " items");
        bool emptyInside = false;
        // The last item is left out here because its emptiness is judged together with
        // trailingComma.
        for (std::size_t j = 0; j + 1 < items.size(); ++j) emptyInside |= items[j].empty();
        if (emptyInside || (items.back().empty() && !trailingComma)) Add(MaterialProblem::EmptyItem, {});
        if (trailingComma) Add(MaterialProblem::TrailingComma, {});

        std::string joined;
        for (const auto& w : words) joined += w + " ";
        // Tags are counted over the whole line, so two in one word are seen as well. The chain
        // below gives at most one finding about marks per line.
        const std::size_t opens = Count(joined, "<b>"), closes = Count(joined, "</b>");
        if (opens == 0 && closes == 0) {
            Add(MaterialProblem::NoMark, {});
        } else if (opens > 1 || closes > 1) {
            Add(MaterialProblem::SeveralMarks, {});
        } else if (opens != closes || joined.find("<b>") > joined.find("</b>")) {
            Add(MaterialProblem::UnbalancedMark, {});
        } else {
            // Reached with exactly one pair in the right order. A mark across two items fails:
            // "<b>a, b</b>" gives the answer "a b", while the items are "a" and "b".
            bool found = false;
            for (const auto& it : items) found |= answered && it == answer;
            if (!found) Add(MaterialProblem::MarkNotAnItem, Quoted(Show(answer)));
        }
    }

    int line_ = 0;
};

// Numbers lines from 1. A final "\n" adds no empty line after it, and an empty text gives no call
// at all.
template <class PerLine>
void ForEachLine(std::string_view text, PerLine perLine) {
    int number = 1;
    while (!text.empty()) {
        const std::size_t eol = text.find('\n');
        perLine(number++, text.substr(0, eol));
        text = eol == std::string_view::npos ? std::string_view() : text.substr(eol + 1);
    }
}

}  // namespace

MaterialReport CheckMaterial(std::string_view text) {
    Checker c;
    ForEachLine(text, [&](int n, std::string_view line) { c.Line(n, line); });
    return std::move(c.report);
}

MaterialReport CheckMaterialUtf8(std::string_view utf8) {
    Checker c;
    // The byte order mark is skipped before the split; left in place, it would stick to the first
    // word and hide a "POZIOM" there.
    ForEachLine(SkipBom(utf8), [&](int n, std::string_view line) {
        std::string converted;
        CodecProblem problem;
        if (!Utf8ToCp1250(line, converted, &problem)) {
            c.report.findings.push_back({n, MaterialProblem::NotCp1250, Describe(problem)});
            // The line is still checked after a failed conversion, so its set is counted and the
            // level totals hold. Lengths are measured on the converted bytes, where "ł" counts as
            // one.
            converted = cp1250::FromUtf8(line);
        }
        c.Line(n, converted);
    });
    return std::move(c.report);
}

// The limits are spelled out in these texts, so a change to a kMax constant has to be repeated
// here. A new MaterialProblem needs its own case, or its reason stays empty.
std::string Describe(const MaterialFinding& f) {
    std::string reason;
    switch (f.problem) {
        case MaterialProblem::LineTooLong: reason = "line longer than 9,998 bytes"; break;
        case MaterialProblem::SetBeforeLevel: reason = "set before the first \"POZIOM\" (the loader drops it)"; break;
        case MaterialProblem::BadNumber: reason = "bad set number: not an integer before the \".\" or \",\" (the material would not load)"; break;
        case MaterialProblem::TooManyWords: reason = "more than 20 words"; break;
        case MaterialProblem::LongLineWithoutNumber: reason = "a line of 20 words or more needs a set number"; break;
        case MaterialProblem::LongWord: reason = "word longer than 25 bytes"; break;
        case MaterialProblem::CommaInsideWord: reason = "comma inside a word (it must end the word or stand alone)"; break;
        case MaterialProblem::TooManyItems: reason = "more than four items"; break;
        case MaterialProblem::EmptyItem: reason = "empty item"; break;
        case MaterialProblem::TrailingComma: reason = "trailing comma (empty last item)"; break;
        case MaterialProblem::NoMark: reason = "no marked item"; break;
        case MaterialProblem::SeveralMarks: reason = "more than one marked item"; break;
        case MaterialProblem::UnbalancedMark: reason = "<b> and </b> do not pair up (no item is marked)"; break;
        case MaterialProblem::MarkNotAnItem: reason = "the marked text is not one whole item"; break;
        case MaterialProblem::NotCp1250: reason = "not Windows-1250"; break;
    }
    return f.detail.empty() ? reason : reason + ": " + f.detail;
}
