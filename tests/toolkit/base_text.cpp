/*
 * Checks a reference-counted byte string and its Windows-1250 conversions, from memory layout up
 * to search and ordering. The first tests follow the count kept in front of the text as copies,
 * appends and raw fields take and drop references. The rest compare results by value, with
 * accented text held as one code page byte per character and converted to and from UTF-8. The
 * tests share no strings, so their order does not matter.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "AnsiString.h"
#include "Cp1250.h"

namespace {

// Steps back from the text by `wordsBefore` four-byte words and copies one out. The string must
// not be empty: its Data() is null, so there is no header to read.
std::int32_t HeaderWord(const AnsiString& s, int wordsBefore) {
    std::int32_t v;
    std::memcpy(&v, s.Data() - 4 * wordsBefore, 4);
    return v;
}

TEST(AnsiString, LayoutIsCountThenLengthThenZeroEndedText) {
    AnsiString empty;
    EXPECT_EQ(empty.Data(), nullptr);
    EXPECT_STREQ(empty.c_str(), "");

    AnsiString a("kot");
    ASSERT_NE(a.Data(), nullptr);
    EXPECT_EQ(HeaderWord(a, 1), 3);  // length just before the text
    EXPECT_EQ(HeaderWord(a, 2), 1);  // reference count before that
    EXPECT_EQ(a.Data()[3], '\0');
    {
        AnsiString b = a;
        EXPECT_EQ(b.Data(), a.Data());
        EXPECT_EQ(HeaderWord(a, 2), 2);
    }
    EXPECT_EQ(HeaderWord(a, 2), 1);
    EXPECT_EQ(AnsiString("").Data(), nullptr);
}

TEST(AnsiString, WritingToASharedTextLeavesTheOtherCopyAlone) {
    AnsiString a("ab");
    AnsiString b = a;
    b += "c";
    EXPECT_EQ(a, "ab");
    EXPECT_EQ(b, "abc");
    // Source and target are the same buffer here, so the append must still find the old "ab" while
    // it grows the text.
    a += a;
    EXPECT_EQ(a, "abab");
}

TEST(AnsiString, RawFieldsTakeAndDropReferences) {
    const char* field = nullptr;
    AnsiString text("Props=1;");
    // The raw field counts as a second owner. It has to be emptied through AssignRaw as well,
    // since storing a plain null would leave the count at 2.
    AnsiString::AssignRaw(field, text);
    EXPECT_EQ(field, text.Data());
    EXPECT_EQ(text.RefCount(), 2);
    EXPECT_EQ(AnsiString::FromRaw(field), "Props=1;");
    AnsiString::AssignRaw(field, AnsiString());
    EXPECT_EQ(field, nullptr);
    EXPECT_EQ(text.RefCount(), 1);
}

TEST(Cp1250, PolishLettersRoundTripThroughUtf8) {
    const std::string utf8 = "ąćęłńóśźż ĄĆĘŁŃÓŚŹŻ „cudzysłów” – €";
    AnsiString s = AnsiString::FromUtf8(utf8);
    // Code page bytes, not UTF-8 ones: 9 small letters, 9 capitals, 11 for the quoted word with
    // its marks, the dash, the euro sign and 4 spaces.
    EXPECT_EQ(s.Length(), 35);
    EXPECT_EQ(s[0], 0xB9);   // ą
    EXPECT_EQ(s[10], 0xA5);  // Ą
    EXPECT_EQ(s.ToUtf8(), utf8);
}

TEST(Cp1250, CharactersOutsideTheCodePageAreReplacedAndReported) {
    bool ok = true;
    // The arrow's three UTF-8 bytes give a single '?', not one each.
    EXPECT_EQ(cp1250::FromUtf8("a\xE2\x86\x92z", '?', &ok), "a?z");  // an arrow
    EXPECT_FALSE(ok);
    EXPECT_EQ(cp1250::FromUtf8("\xC5", '?', &ok), "?");  // cut sequence
    EXPECT_FALSE(ok);
    EXPECT_EQ(cp1250::ToUtf8("\x81"), "\xEF\xBF\xBD");  // undefined byte
}

TEST(Cp1250, LowerCasingCoversEveryAccentedCapital) {
    EXPECT_EQ("PROSZĘ POPRAWIĆ.WAV"_a.LowerCase(), "proszę poprawić.wav"_a);
    EXPECT_EQ("ĄĆĘŁŃÓŚŹŻ ŠŤŽ ÄÖÜ Ř"_a.LowerCase(), "ąćęłńóśźż šťž äöü ř"_a);
    // × and ÷ are 0xD7 and 0xF7, 0x20 apart like many letter pairs, so adding 0x20 across the
    // whole range would turn one into the other.
    EXPECT_EQ("ß×÷ 123 ąb"_a.LowerCase(), "ß×÷ 123 ąb"_a);  // nothing to lower
    for (int b = 0; b < 256; ++b) {
        unsigned char lo = cp1250::Lower(static_cast<unsigned char>(b));
        EXPECT_EQ(cp1250::Lower(lo), lo) << "byte " << b;  // lower-casing is idempotent
    }
}

TEST(AnsiString, TrimRemovesSpacesAndControlCharacters) {
    EXPECT_EQ(AnsiString(" \t\r\n kot \x01").Trim(), "kot");
    EXPECT_EQ(AnsiString(" a b ").TrimLeft(), "a b ");
    EXPECT_EQ(AnsiString(" a b ").TrimRight(), " a b");
    EXPECT_TRUE(AnsiString(" \t ").Trim().IsEmpty());
    EXPECT_EQ(AnsiString("\xB9").Trim(), "\xB9");  // Polish letters are not control characters
}

TEST(AnsiString, StrictIntegerConversion) {
    struct Case { const char* text; bool ok; int value; };
    // Both ends of the int range pass and one above the top fails. The lowest value is written as
    // a subtraction because 2147483648 does not fit an int before the minus applies.
    const Case cases[] = {
        {"0", true, 0},          {"42", true, 42},        {"-7", true, -7},
        {"+5", true, 5},         {"007", true, 7},        {"2147483647", true, 2147483647},
        {"-2147483648", true, -2147483647 - 1},
        {"2147483648", false, 0}, {"99999999999999999999", false, 0},
        {"", false, 0},          {"-", false, 0},         {" 1", false, 0},
        {"1 ", false, 0},        {"1.5", false, 0},       {"1,0", false, 0},
        {"x", false, 0},         {"12a", false, 0},       {"0x10", false, 0},
    };
    for (const Case& c : cases) {
        int v = -1;
        EXPECT_EQ(AnsiString(c.text).TryToInt(v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        } else {
            EXPECT_THROW(AnsiString(c.text).ToInt(), EConvertError) << c.text;
        }
    }
}

TEST(AnsiString, SearchAndReplace) {
    AnsiString s("Props=A=1; B=2; ");
    EXPECT_EQ(s.ReplaceAll("; ", ";"), "Props=A=1;B=2;");
    EXPECT_EQ(AnsiString("xZarvelinCzytAzarvelinczytB").RemoveAllNoCase("ZarvelinCzyt"), "xAB");
    // ReplaceAll returned a new string and left `s` alone: "B=" is still at 11, counting the space
    // at 10 that the result above lacks.
    EXPECT_EQ(s.Find("B="), 11);
    EXPECT_EQ(s.Find("Q"), -1);
    EXPECT_EQ(s.SubString(0, 5), "Props");
    // The count is cut to what is left: `s` has 16 characters, so 2 remain from index 14.
    EXPECT_EQ(s.SubString(14, 100), "; ");
    EXPECT_TRUE(s.SubString(100, 2).IsEmpty());
    EXPECT_LT(AnsiString("a"), AnsiString("\xB9"));  // bytes compare unsigned
    EXPECT_LT(AnsiString("ab"), AnsiString("abc"));  // a prefix sorts first
}

}  // namespace
