// Checking a material text against what the module's loader reads safely: one level header
// "POZIOM" per level, then set lines of up to four comma-separated items with exactly one
// marked by <b>...</b>.
#pragma once

#include <string>
#include <string_view>
#include <vector>

enum class MaterialProblem {
    LineTooLong,            // more than 9,998 bytes
    SetBeforeLevel,         // dropped by the loader
    BadNumber,              // ends in "." or "," but is no integer: the whole load fails
    TooManyWords,           // more than 20
    LongLineWithoutNumber,  // 20 words or more need a set number
    LongWord,               // more than 25 bytes
    CommaInsideWord,        // a comma must end a word or stand alone
    TooManyItems,           // more than four
    EmptyItem,              // nothing between two commas
    TrailingComma,          // the line ends with a comma: an empty last item
    NoMark,
    SeveralMarks,
    UnbalancedMark,         // <b> without </b>, or the other way round
    MarkNotAnItem,          // the marked text is not exactly one item
    NotCp1250,              // (UTF-8 input) a character the code page lacks
};

struct MaterialFinding {
    int line = 0;  // 1-based
    MaterialProblem problem{};
    std::string detail;  // UTF-8, shown after the reason
};

struct MaterialReport {
    std::vector<MaterialFinding> findings;
    std::vector<int> setsPerLevel;  // one count per "POZIOM"
};

inline constexpr const char* kMaterialEntry = "qel_Zarvelin_Czytanie.txt";
inline constexpr std::size_t kMaxLineBytes = 9998;
inline constexpr std::size_t kMaxWords = 20;
inline constexpr std::size_t kMaxWordBytes = 25;
inline constexpr std::size_t kMaxItems = 4;

// The text as the module reads it (Windows-1250).
MaterialReport CheckMaterial(std::string_view text);
// A UTF-8 text; lines with characters the code page lacks are findings of their own.
MaterialReport CheckMaterialUtf8(std::string_view utf8);

// The reason as one line of text (UTF-8).
std::string Describe(const MaterialFinding& finding);
