#include "SetLine.h"

#include <algorithm>
#include <string>

namespace {

// Working texts are plain byte strings that keep their capacity; only the stored items and
// the answer become AnsiStrings.
void RemoveAll(std::string& s, std::string_view what) {
    std::size_t out = 0, in = 0;
    for (std::size_t hit = s.find(what); hit != std::string::npos; hit = s.find(what, in)) {
        std::copy(s.begin() + static_cast<std::ptrdiff_t>(in), s.begin() + static_cast<std::ptrdiff_t>(hit),
                  s.begin() + static_cast<std::ptrdiff_t>(out));
        out += hit - in;
        in = hit + what.size();
    }
    if (in == 0) return;
    std::copy(s.begin() + static_cast<std::ptrdiff_t>(in), s.end(), s.begin() + static_cast<std::ptrdiff_t>(out));
    s.resize(out + (s.size() - in));
}

std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && IsTrimmable(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && IsTrimmable(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

// Most words carry neither a comma nor a marker: one pass over the word tells.
struct WordSigns {
    bool comma = false, opens = false, closes = false;
};

WordSigns SignsOf(std::string_view w) {
    WordSigns signs;
    for (std::size_t i = 0; i < w.size(); ++i) {
        if (w[i] == ',') {
            signs.comma = true;
        } else if (w[i] == '<') {
            if (w.substr(i, 3) == "<b>") signs.opens = true;
            else if (w.substr(i, 4) == "</b>") signs.closes = true;
        }
    }
    return signs;
}

void RemoveMarks(std::string& s) {
    if (s.find('<') == std::string::npos) return;
    RemoveAll(s, "<b>");
    RemoveAll(s, "</b>");
}

}  // namespace

std::vector<std::string_view> SplitWords(std::string_view line, int maxWords) {
    std::vector<std::string_view> words;
    SplitWords(line, words, maxWords);
    return words;
}

void SplitWords(std::string_view line, std::vector<std::string_view>& words, int maxWords) {
    words.clear();
    std::size_t i = 0;
    while (static_cast<int>(words.size()) < maxWords) {
        while (i < line.size() && IsWordSpace(static_cast<unsigned char>(line[i]))) ++i;
        if (i == line.size()) break;
        std::size_t start = i;
        while (i < line.size() && !IsWordSpace(static_cast<unsigned char>(line[i]))) ++i;
        words.push_back(line.substr(start, i - start));
    }
}

void CSetLineParser::StoreItem(CZestaw& set, int& n, std::string_view text) {
    if (n < kMaxItems) {
        scratch_.assign(text);
        RemoveMarks(scratch_);
        set.items[n] = AnsiString(Trimmed(scratch_));
    }
    ++n;  // counts dropped items too, so a mark on one of them is known to be lost
}

// The answer stays a working text until the end of the line: usually it equals an item and
// then shares that item's text.
void CSetLineParser::StoreAnswer(CZestaw& set, int n, std::string_view text) {
    scratch_.assign(text);
    RemoveAll(scratch_, ",");
    RemoveMarks(scratch_);
    answer_.assign(Trimmed(scratch_));
    set.answerIndex = n - 1;
}

CZestaw CSetLineParser::Parse(std::span<const std::string_view> words, int& currentNumber) {
    // One slot more than words are read: it stays empty and ends even a line of 20 words
    // that has no number of its own.
    std::string_view w[kMaxWords + 1];
    std::copy_n(words.begin(), std::min<std::size_t>(words.size(), kMaxWords), w);

    std::string_view first = Trimmed(w[0]);
    if (!first.empty() && (first.back() == '.' || first.back() == ',')) {
        currentNumber = AnsiString(first.substr(0, first.size() - 1)).ToInt();
        std::move(w + 1, w + kMaxWords + 1, w);
    }

    CZestaw set;
    set.number = currentNumber;
    int n = 0;
    item_.clear();
    mark_.clear();
    answer_.clear();
    for (std::string_view word : w) {
        const bool end = word.empty();
        const WordSigns signs = SignsOf(word);
        if (signs.comma) {
            item_ += word;
            StoreItem(set, n, std::string_view(item_).substr(0, item_.size() - 1));  // the comma
            item_.clear();
        } else if (end) {
            // A comma at the very end would leave an empty item for the patient to see.
            if (n == 0 || !item_.empty()) StoreItem(set, n, item_);
            item_.clear();
        } else {
            item_ += word;
            item_ += ' ';
        }

        if (signs.opens && signs.closes) {
            StoreAnswer(set, n, word);
            mark_.clear();
        } else if (signs.opens) {
            mark_.assign(word);
            mark_ += ' ';
        } else if (signs.closes) {
            mark_ += word;
            StoreAnswer(set, n, mark_);
            mark_.clear();
        } else {
            mark_ += word;
            mark_ += ' ';
        }
        if (end) break;
    }

    set.itemCount = std::min(n, kMaxItems);
    if (set.answerIndex >= kMaxItems) {
        answer_.clear();
        set.answerIndex = -1;
    }
    bool matched = false;
    for (int j = 0; j < set.itemCount; ++j) {
        if (set.items[j].view() == answer_) {
            set.answerIndex = j;
            set.answerText = set.items[j];
            matched = true;
        }
    }
    if (!matched) set.answerText = AnsiString(answer_);
    return set;
}

CZestaw ParseSetWords(std::span<const std::string_view> words, int& currentNumber) {
    return CSetLineParser().Parse(words, currentNumber);
}

CZestaw ParseSetLine(std::string_view line, int& currentNumber) {
    std::vector<std::string_view> words = SplitWords(line);
    return ParseSetWords(words, currentNumber);
}
