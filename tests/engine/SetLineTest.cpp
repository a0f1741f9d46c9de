/*
 * Feeds single material lines to ParseSetLine and compares the number, items and marked answer it
 * returns; SplitWords, which cuts a line into words, is tested directly at the end. The tables of
 * cases go through Check, which also follows the running number passed by reference from one line
 * to the next.
 */
#include "SetLine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

AnsiString U(const std::string& utf8) { return AnsiString::FromUtf8(utf8); }

// Both ends are included and a space follows the last word too: Words("w", 1, 3) gives "w1 w2 w3
// ". Cases that expect an item without that space cut off the last character.
std::string Words(const std::string& prefix, int from, int to) {
    std::string out;
    for (int i = from; i <= to; ++i) out += prefix + std::to_string(i) + " ";
    return out;
}

struct Case {
    const char* name;
    std::string line;  // UTF-8
    // The number before the call; a line without its own number keeps it.
    int previousNumber;
    int number;
    std::vector<std::string> items;
    std::string answerText;
    // Index from zero, or -1 when no item equals the answer text.
    int answerIndex;
};

void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    int current = c.previousNumber;
    CZestaw s = ParseSetLine(U(c.line).view(), current);
    EXPECT_EQ(current, c.number);
    EXPECT_EQ(s.number, c.number);
    // Must be fatal, because the loop below uses the parsed count to index the expected items. It
    // ends only this case.
    ASSERT_EQ(s.itemCount, static_cast<int>(c.items.size()));
    // Runs over all slots, so those past the item count are checked to be empty.
    for (int i = 0; i < kMaxItems; ++i)
        EXPECT_EQ(s.items[i], i < s.itemCount ? U(c.items[static_cast<std::size_t>(i)]) : AnsiString()) << i;
    EXPECT_EQ(s.answerText, U(c.answerText));
    EXPECT_EQ(s.answerIndex, c.answerIndex);
}

TEST(SetLine, LinesOfTheFormat) {
    // The answer index comes from comparing the marked text with the finished items, and the last
    // match wins: "kot, kot, pies" gives 1 although the first is marked. In the 20-word case the
    // number, 17 words, the lone comma and the marked word make exactly 20.
    const Case cases[] = {
        {"worked example", "7. kot, pies, <b>czarny stół</b>, koń", 0, 7, {"kot", "pies", "czarny stół", "koń"}, "czarny stół", 2},
        {"number with a comma, mark first", "3, <b>dom</b>, las", 0, 3, {"dom", "las"}, "dom", 0},
        {"commas as words, number inherited", "kot , pies , <b>mysz</b>", 5, 5, {"kot", "pies", "mysz"}, "mysz", 2},
        {"marked item over two words", "<b>czarny kot</b>, pies", 2, 2, {"czarny kot", "pies"}, "czarny kot", 0},
        {"mark on the last item", "2. a, b, <b>ć</b>", 0, 2, {"a", "b", "ć"}, "ć", 2},
        {"unmarked items over several words", "5. biały kot, czarny  pies, <b>mysz</b>", 1, 5,
         {"biały kot", "czarny pies", "mysz"}, "mysz", 2},
        {"tabs and a carriage return", "4.\tkot,\tpies\v, <b>koń</b>\r", 0, 4, {"kot", "pies", "koń"}, "koń", 2},
        {"no mark", "1. kot, pies, mysz", 0, 1, {"kot", "pies", "mysz"}, "", -1},
        {"the last equal item wins", "6. <b>kot</b>, kot, pies", 0, 6, {"kot", "kot", "pies"}, "kot", 1},
        {"comparison is case-sensitive", "6. <b>Kot</b>, kot", 0, 6, {"Kot", "kot"}, "Kot", 0},
        {"one item", "9. <b>sam</b>", 0, 9, {"sam"}, "sam", 0},
        {"20 words with a number", "8. " + Words("w", 1, 17) + ", <b>x</b>", 0, 8,
         {Words("w", 1, 17).substr(0, Words("w", 1, 17).size() - 1), "x"}, "x", 1},
    };
    for (const Case& c : cases) Check(c);
}

TEST(SetLine, LinesOutsideTheFormatStayWithinTheSet) {
    const std::string longWord(40, 'q');
    // With a number, 18 words and the marked one, the limit of 20 is reached before "lost". No
    // comma has split them, so the one item is "w1 ... w18 x"; it differs from the answer "x", and
    // the index is -1.
    const Case cases[] = {
        {"a fifth item is dropped", "1. a, b, c, d, e", 0, 1, {"a", "b", "c", "d"}, "", -1},
        {"a mark on a dropped item is lost", "1. a, b, c, d, <b>e</b>, f", 0, 1, {"a", "b", "c", "d"}, "", -1},
        {"a mark before the dropped items stays", "1. a, <b>b</b>, c, d, e", 0, 1, {"a", "b", "c", "d"}, "b", 1},
        {"a trailing comma adds no item", "1. a, <b>b</b>,", 0, 1, {"a", "b"}, "b", 1},
        {"words past the 20th are ignored", "2. " + Words("w", 1, 18) + "<b>x</b> lost, y", 0, 2,
         {Words("w", 1, 18) + "x"}, "x", -1},
        {"20 words without a number", Words("w", 1, 18) + ", <b>x</b> lost", 3, 3,
         {Words("w", 1, 18).substr(0, Words("w", 1, 18).size() - 1), "x"}, "x", 1},
        {"long words are kept whole", "1. " + longWord + ", <b>" + longWord + "</b>", 0, 1, {longWord, longWord}, longWord, 1},
    };
    for (const Case& c : cases) Check(c);
}

// The final "." or "," is taken off and the rest must be a whole int: "1.5." leaves "1.5", "."
// leaves nothing, and 99999999999 is too large.
TEST(SetLine, ANumberThatIsNoIntegerIsAnError) {
    // A first word ending in "." or "," is always read as the number, so an unnumbered line
    // must not start with a word that has its comma glued to it.
    const char* lines[] = {"x. a, <b>b</b>", ". a, <b>b</b>", ", a", "1a. a", "1.5. a", "99999999999. a", "kot, pies, <b>mysz</b>"};
    for (const char* line : lines) {
        int current = 4;
        EXPECT_THROW(ParseSetLine(line, current), EConvertError) << line;
    }
}

TEST(SetLine, WordsAreSeparatedByTheSixWhiteSpaceBytes) {
    AnsiString line(" a\tb\nc\vd\fe\rf g\xA0h\x01i  ");  // 0xA0 and 0x01 belong to words
    // The words are views into the line, so it has to outlive them.
    std::vector<std::string_view> words = SplitWords(line.view());
    ASSERT_EQ(words.size(), 7u);
    EXPECT_EQ(words[0], "a");
    EXPECT_EQ(words[5], "f");
    EXPECT_EQ(words[6], "g\xA0h\x01i");
    // Of 25 words the first 20 are kept. The views point into a temporary string here, so they are
    // used within the same expression.
    EXPECT_EQ(SplitWords(Words("w", 1, 25)).size(), 20u);
    EXPECT_EQ(SplitWords(Words("w", 1, 25))[19], "w20");
    EXPECT_TRUE(SplitWords(" \t\r ").empty());
}

}  // namespace
