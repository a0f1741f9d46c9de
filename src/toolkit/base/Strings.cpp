/*
 * Keeps an ordered list of texts and calls OnChange after an edit, when the items already have
 * their new state. A bad index throws before anything is changed, so no notification follows.
 */
#include "Strings.h"

#include <stdexcept>

std::size_t TStrings::Index(int index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
    return static_cast<std::size_t>(index);
}

void TStrings::SetString(int index, const AnsiString& text) {
    items_[Index(index)] = text;
    Changed();
}

int TStrings::Add(const AnsiString& text) {
    items_.push_back(text);
    Changed();
    return Count() - 1;
}

void TStrings::Insert(int index, const AnsiString& text) {
    // Does not use Index(), because Count() itself is valid here and means appending.
    if (index < 0 || index > Count()) throw std::out_of_range("list index out of bounds (" + std::to_string(index) + ")");
    items_.insert(items_.begin() + index, text);
    Changed();
}

void TStrings::Delete(int index) {
    items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(Index(index)));
    Changed();
}

void TStrings::Clear() {
    // Clearing an empty list changes nothing and so does not notify.
    if (items_.empty()) return;
    items_.clear();
    Changed();
}

int TStrings::IndexOf(const AnsiString& text) const {
    // Lowered once here instead of on each pass through the loop.
    const AnsiString wanted = text.LowerCase();
    for (int i = 0; i < Count(); ++i)
        if (items_[static_cast<std::size_t>(i)].LowerCase() == wanted) return i;
    return -1;
}

AnsiString TStrings::Text() const {
    AnsiString all;
    for (const AnsiString& s : items_) {
        all += s;
        all += "\n";
    }
    return all;
}
