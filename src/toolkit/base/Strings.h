// A list of texts: the items of a drop-down list.
#pragma once

#include <functional>
#include <vector>

#include "AnsiString.h"

class TStrings {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    // Throws std::out_of_range for an index outside 0..Count()-1.
    const AnsiString& operator[](int index) const { return items_.at(Index(index)); }
    const AnsiString& Strings(int index) const { return (*this)[index]; }
    void SetString(int index, const AnsiString& text);
    int Add(const AnsiString& text);                 // returns the new item's index
    void Insert(int index, const AnsiString& text);  // 0..Count()
    void Delete(int index);
    void Clear();
    // Index of the first item equal to `text` (letters compared without case, as the
    // platform's lists do), or -1.
    int IndexOf(const AnsiString& text) const;
    // All items, each followed by a line break.
    AnsiString Text() const;

    std::function<void()> OnChange;

private:
    std::size_t Index(int index) const;
    void Changed() { if (OnChange) OnChange(); }
    std::vector<AnsiString> items_;
};
using TStringList = TStrings;
