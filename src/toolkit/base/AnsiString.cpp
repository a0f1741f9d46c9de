/*
 * Implements the shared text block: a count and a length in front of the bytes, with data_
 * pointing at the bytes themselves. Copies only raise the count, and the block is freed when the
 * last reference goes. Operations that change a text build a new block, so other holders keep what
 * they had. The empty text has no block at all, and constructors and searches preserve that.
 */
#include "AnsiString.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <new>
#include <ostream>

#include "Cp1250.h"

namespace {
struct Header {
    std::int32_t refs;
    std::int32_t length;
};
static_assert(sizeof(Header) == 8, "the host expects count and length in the 8 bytes before the text");

// The header lies directly before the text, so one step back reaches it; `data` must not be null.
Header* HeaderOf(char* data) { return reinterpret_cast<Header*>(data) - 1; }
}  // namespace

// Callers cast to unsigned first: where char is signed, accented letters are negative and would
// pass as control characters.
bool IsTrimmable(unsigned char c) noexcept { return c <= 32; }

char* AnsiString::Allocate(std::size_t length) {
    // The whole block, with header and closing zero, must stay within a 32-bit size, which also
    // keeps `length` within its field.
    if (length > static_cast<std::size_t>(INT32_MAX) - sizeof(Header) - 1) throw std::bad_alloc();
    auto* h = static_cast<Header*>(std::malloc(sizeof(Header) + length + 1));
    if (!h) throw std::bad_alloc();
    h->refs = 1;
    h->length = static_cast<std::int32_t>(length);
    char* data = reinterpret_cast<char*>(h + 1);
    data[length] = '\0';
    return data;
}

void AnsiString::Release() noexcept {
    // The count is a plain integer without locking, so texts that share a block belong on one
    // thread.
    if (data_ && --HeaderOf(data_)->refs == 0) std::free(HeaderOf(data_));
    data_ = nullptr;
}

AnsiString::AnsiString(const char* text) : AnsiString(text, text ? std::strlen(text) : 0) {}

AnsiString::AnsiString(const char* text, std::size_t length) {
    // No block is made for zero bytes, because IsEmpty tests only for the null pointer.
    if (length == 0) return;
    data_ = Allocate(length);
    std::memcpy(data_, text, length);
}

AnsiString::AnsiString(std::string_view text) : AnsiString(text.data(), text.size()) {}

AnsiString::AnsiString(const AnsiString& other) noexcept : data_(other.data_) {
    if (data_) ++HeaderOf(data_)->refs;
}

AnsiString::AnsiString(AnsiString&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }

AnsiString& AnsiString::operator=(const AnsiString& other) noexcept {
    // Counting the new block before releasing the old one keeps self-assignment working: a block
    // with one reference would otherwise be freed and then taken again.
    if (other.data_) ++HeaderOf(other.data_)->refs;
    Release();
    data_ = other.data_;
    return *this;
}

AnsiString& AnsiString::operator=(AnsiString&& other) noexcept {
    if (this != &other) {
        Release();
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}

AnsiString::~AnsiString() { Release(); }

void AnsiString::AssignRaw(const char*& field, const AnsiString& value) noexcept {
    // Counted first, as the field may already hold this very block: its count then goes from 1 to
    // 2 and back to 1 instead of touching zero.
    if (value.data_) ++HeaderOf(value.data_)->refs;
    AnsiString old;
    old.data_ = const_cast<char*>(field);  // released when `old` goes
    field = value.data_;
}

AnsiString AnsiString::FromRaw(const char* field) noexcept {
    AnsiString s;
    s.data_ = const_cast<char*>(field);
    // The field keeps its own reference; the returned text takes another and drops it when
    // destroyed.
    if (s.data_) ++HeaderOf(s.data_)->refs;
    return s;
}

AnsiString AnsiString::FromUtf8(std::string_view utf8) { return AnsiString(cp1250::FromUtf8(utf8)); }

std::string AnsiString::ToUtf8() const { return cp1250::ToUtf8(view()); }

AnsiString AnsiString::IntToStr(long long value) { return AnsiString(std::to_string(value)); }

AnsiString AnsiString::StringOfChar(char c, int count) {
    return count > 0 ? AnsiString(std::string(static_cast<std::size_t>(count), c)) : AnsiString();
}

AnsiString AnsiString::SubString(int start, int count) const {
    int len = Length();
    // The part before the text uses up `count`: SubString(-2, 5) of "abcdef" becomes start 0,
    // count 3 and gives "abc".
    if (start < 0) {
        count += start;
        start = 0;
    }
    if (start >= len || count <= 0) return {};
    // Compared by subtraction, because start + count could overflow when a caller passes a huge
    // count to mean "the rest".
    if (count > len - start) count = len - start;
    return AnsiString(data_ + start, static_cast<std::size_t>(count));
}

int AnsiString::Find(std::string_view needle, int from) const noexcept {
    if (from < 0) from = 0;
    auto p = view().find(needle, static_cast<std::size_t>(from));
    return p == std::string_view::npos ? -1 : static_cast<int>(p);
}

AnsiString AnsiString::LowerCase() const {
    std::string s(view());
    // Byte for byte, so the length and every index stay the same; RemoveAllNoCase depends on that.
    for (char& c : s) c = static_cast<char>(cp1250::Lower(static_cast<unsigned char>(c)));
    return AnsiString(s);
}

AnsiString AnsiString::TrimLeft() const {
    std::string_view v = view();
    std::size_t b = 0;
    while (b < v.size() && IsTrimmable(static_cast<unsigned char>(v[b]))) ++b;
    // With nothing to trim the block is shared; a text of blanks alone ends up as the null empty
    // text.
    return b == 0 ? *this : AnsiString(v.substr(b));
}

AnsiString AnsiString::TrimRight() const {
    std::string_view v = view();
    std::size_t e = v.size();
    while (e > 0 && IsTrimmable(static_cast<unsigned char>(v[e - 1]))) --e;
    return e == v.size() ? *this : AnsiString(v.substr(0, e));
}

AnsiString AnsiString::Trim() const { return TrimLeft().TrimRight(); }

AnsiString AnsiString::ReplaceAll(std::string_view from, std::string_view to) const {
    if (from.empty() || Find(from) < 0) return *this;
    std::string out;
    std::string_view v = view();
    std::size_t pos = 0;
    for (;;) {
        std::size_t hit = v.find(from, pos);
        if (hit == std::string_view::npos) break;
        out.append(v.substr(pos, hit - pos));
        out.append(to);
        // The search goes on behind the hit, so inserted text is not searched again: replacing ";
        // " by ";" in "a;  b" leaves "a; b".
        pos = hit + from.size();
    }
    out.append(v.substr(pos));
    return AnsiString(out);
}

AnsiString AnsiString::RemoveAllNoCase(std::string_view what) const {
    if (what.empty()) return *this;
    std::string lowWhat(AnsiString(what).LowerCase().view());
    AnsiString low = LowerCase();
    std::string_view v = view(), lv = low.view();
    std::string out;
    std::size_t pos = 0;
    for (;;) {
        // Hits are found in the lower-cased copy but cut from the original, so the remaining
        // letters keep their case.
        std::size_t hit = lv.find(lowWhat, pos);
        if (hit == std::string_view::npos) break;
        out.append(v.substr(pos, hit - pos));
        pos = hit + lowWhat.size();
    }
    // `what` is not empty, so a hit would have moved pos past 0; here there was none.
    if (pos == 0) return *this;
    out.append(v.substr(pos));
    return AnsiString(out);
}

// `out` is written only on success, which lets ToIntDef fall back without cleaning up.
bool AnsiString::TryToInt(int& out) const noexcept {
    std::string_view v = view();
    std::size_t i = 0;
    bool negative = false;
    if (i < v.size() && (v[i] == '+' || v[i] == '-')) negative = v[i++] == '-';
    if (i == v.size()) return false;
    long long value = 0;
    for (; i < v.size(); ++i) {
        if (v[i] < '0' || v[i] > '9') return false;
        value = value * 10 + (v[i] - '0');
        // Lets 2147483648 through, since with a minus sign it is INT_MIN; the range check below
        // rejects it without one. Stopping here also keeps long digit strings from overflowing
        // `value`.
        if (value > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (negative) value = -value;
    if (value < INT_MIN || value > INT_MAX) return false;
    out = static_cast<int>(value);
    return true;
}

int AnsiString::ToInt() const {
    int v = 0;
    if (!TryToInt(v)) throw EConvertError("'" + ToUtf8() + "' is not a valid integer value");
    return v;
}

int AnsiString::ToIntDef(int fallback) const noexcept {
    int v = 0;
    return TryToInt(v) ? v : fallback;
}

AnsiString& AnsiString::operator+=(std::string_view other) {
    if (other.empty()) return *this;
    std::size_t len = static_cast<std::size_t>(Length());
    char* fresh = Allocate(len + other.size());
    if (len) std::memcpy(fresh, data_, len);
    std::memcpy(fresh + len, other.data(), other.size());
    // Released only after both copies, because `other` may be a view into this same block.
    Release();
    data_ = fresh;
    return *this;
}

AnsiString& AnsiString::operator+=(const AnsiString& other) {
    if (IsEmpty()) return *this = other;
    AnsiString keep = other;  // `other` may be *this
    return *this += keep.view();
}

// `r` starts by sharing the block of `a`; += then gives it a block of its own, so `a` does not
// change.
AnsiString operator+(const AnsiString& a, const AnsiString& b) { AnsiString r = a; r += b; return r; }
AnsiString operator+(const AnsiString& a, const char* b) { AnsiString r = a; r += b; return r; }
AnsiString operator+(const char* a, const AnsiString& b) { AnsiString r(a); r += b; return r; }
AnsiString operator+(const AnsiString& a, char b) { AnsiString r = a; r += b; return r; }

std::ostream& operator<<(std::ostream& os, const AnsiString& s) { return os << s.ToUtf8(); }
