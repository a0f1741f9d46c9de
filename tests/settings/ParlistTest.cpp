#include "Parlist.h"

#include <gtest/gtest.h>

namespace {

TParList Make(std::initializer_list<std::pair<const char*, const char*>> pairs) {
    TParList list;
    for (const auto& [n, v] : pairs) AppendEntry(list, n, v);
    return list;
}

AnsiString Format(TParList list) {
    AnsiString text = "stale";
    FormatParameterText(list, text);
    return text;
}

TEST(ParlistFormat, SortsByUnsignedBytesAndEndsWithSeparator) {
    struct Case {
        TParList list;
        AnsiString expected;
    };
    const Case cases[] = {
        {{}, ""},
        {Make({{"b", "2"}, {"a", "1"}}), "a=1; b=2; "},
        // Capitals before small letters: a plain byte order, not a case-folding one.
        {Make({{"ZarvelinCzytCkCzasReakcji", "0"}, {"ZarvelinCzytCBSzybkosc", "normalne"}}),
         "ZarvelinCzytCBSzybkosc=normalne; ZarvelinCzytCkCzasReakcji=0; "},
        // A prefix sorts before the longer name.
        {Make({{"ab", "x"}, {"a", "y"}}), "a=y; ab=x; "},
        // Bytes above 127 sort after ASCII (unsigned comparison).
        {Make({{"\xb9", "1"}, {"z", "2"}}), "z=2; \xb9=1; "},
        // Nothing is escaped, and an empty value still gets its "=".
        {Make({{"k", "a=b; c"}, {"e", ""}}), "e=; k=a=b; c; "},
    };
    for (const Case& c : cases) EXPECT_EQ(Format(c.list), c.expected);
}

TEST(ParlistFormat, LeavesTheListSortedAndValuesOutOfTheComparison) {
    TParList list = Make({{"b", "1"}, {"a", "9"}, {"b", "0"}});
    AnsiString text;
    FormatParameterText(list, text);
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].name, "a");
    // Equal names keep their list order, so the values are not compared.
    EXPECT_EQ(list[1].value, "1");
    EXPECT_EQ(list[2].value, "0");
    ClearList(list);
    EXPECT_TRUE(list.empty());
}

}  // namespace
