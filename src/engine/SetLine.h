// Lines of the material text: splitting into words and reading a set line.
//
//   [number. | number,] item, item, ..., item      one item marked <b>like this</b>
//
// Items are separated by commas, glued to a word or standing alone; an item may span several
// words (joined by single spaces). A line without a number takes the previous line's.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "AnsiString.h"
#include "Material.h"

constexpr int kMaxLineBytes = 9'998;
constexpr int kMaxWords = 20;

// Space, tab, CR, LF, VT and FF separate words; every other byte belongs to one.
constexpr bool IsWordSpace(unsigned char c) noexcept { return c == ' ' || (c >= 9 && c <= 13); }

// The first `maxWords` words of `line`, as views into it; the rest of the line is ignored.
std::vector<std::string_view> SplitWords(std::string_view line, int maxWords = kMaxWords);
void SplitWords(std::string_view line, std::vector<std::string_view>& words, int maxWords = kMaxWords);

// Reads one set line from its words (only the first kMaxWords count). A leading "12." or
// "12," sets `currentNumber` (EConvertError when the part before the mark is not a decimal
// integer); the set gets `currentNumber` either way.
// Outside the format: a comma ending the line adds no empty item; items past the fourth are
// dropped, and when the marked item is one of them the set has no answer (empty answerText,
// answerIndex -1).
CZestaw ParseSetWords(std::span<const std::string_view> words, int& currentNumber);
CZestaw ParseSetLine(std::string_view line, int& currentNumber);

// The same parse, keeping its working buffers from line to line (the loader reads thousands).
class CSetLineParser {
public:
    CZestaw Parse(std::span<const std::string_view> words, int& currentNumber);

private:
    void StoreItem(CZestaw& set, int& n, std::string_view text);
    void StoreAnswer(CZestaw& set, int n, std::string_view text);
    std::string item_, mark_, scratch_, answer_;
};
