// AnsiString: the module's 8-bit, reference-counted Windows-1250 text.
//
// Memory layout (the host reads the texts of the results record this way):
//   [int32 reference count][int32 length][length bytes][0]
//                                         ^ Data() points here
// The empty text is the null pointer. Copies share the block; writers copy it first.
// Indexes are 0-based. Comparisons are byte-wise, bytes taken as unsigned.
#pragma once

#include <compare>
#include <cstdint>
#include <iosfwd>
#include <stdexcept>
#include <string>
#include <string_view>

class EConvertError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class AnsiString {
public:
    AnsiString() noexcept = default;
    AnsiString(const char* text);                 // Windows-1250 bytes up to the first zero; null is empty
    AnsiString(const char* text, std::size_t length);
    AnsiString(std::string_view text);
    AnsiString(const std::string& text) : AnsiString(std::string_view(text)) {}
    AnsiString(const AnsiString& other) noexcept;
    AnsiString(AnsiString&& other) noexcept;
    AnsiString& operator=(const AnsiString& other) noexcept;
    AnsiString& operator=(AnsiString&& other) noexcept;
    ~AnsiString();

    // Conversion from and to the UTF-8 of source files, file systems and the terminal.
    // Characters the code page lacks become '?'.
    static AnsiString FromUtf8(std::string_view utf8);
    std::string ToUtf8() const;

    static AnsiString IntToStr(long long value);
    static AnsiString StringOfChar(char c, int count);

    int Length() const noexcept { return data_ ? reinterpret_cast<const std::int32_t*>(data_)[-1] : 0; }
    bool IsEmpty() const noexcept { return data_ == nullptr; }
    // Never null: "" for the empty text.
    const char* c_str() const noexcept { return data_ ? data_ : ""; }
    // The reference as the host sees it: null for the empty text.
    const char* Data() const noexcept { return data_; }
    int RefCount() const noexcept { return data_ ? reinterpret_cast<const std::int32_t*>(data_)[-2] : 0; }
    std::string_view view() const noexcept { return {c_str(), static_cast<std::size_t>(Length())}; }
    std::string str() const { return std::string(view()); }

    unsigned char operator[](int index) const noexcept { return static_cast<unsigned char>(data_[index]); }
    char Last() const noexcept { return data_ ? data_[Length() - 1] : '\0'; }

    // Up to `count` bytes from `start`; ranges outside the text are clipped.
    AnsiString SubString(int start, int count) const;
    // Position of the first occurrence at or after `from`, or -1.
    int Find(std::string_view needle, int from = 0) const noexcept;
    bool Contains(std::string_view needle) const noexcept { return Find(needle) >= 0; }
    bool StartsWith(std::string_view prefix) const noexcept { return view().starts_with(prefix); }
    bool EndsWith(std::string_view suffix) const noexcept { return view().ends_with(suffix); }

    AnsiString LowerCase() const;                 // Windows-1250 lower-casing, accented capitals included
    AnsiString Trim() const;                      // drops leading and trailing bytes 0..32
    AnsiString TrimLeft() const;
    AnsiString TrimRight() const;
    AnsiString ReplaceAll(std::string_view from, std::string_view to) const;
    // Every occurrence of `what` removed, letters compared after lower-casing.
    AnsiString RemoveAllNoCase(std::string_view what) const;

    // Strict decimal: optional sign, then only digits, within 32 bits. Anything else
    // (spaces, a fraction, an empty text, overflow) is an error.
    bool TryToInt(int& out) const noexcept;
    int ToInt() const;                            // throws EConvertError
    int ToIntDef(int fallback) const noexcept;

    AnsiString& operator+=(const AnsiString& other);
    AnsiString& operator+=(std::string_view other);
    AnsiString& operator+=(const char* other) { return *this += std::string_view(other ? other : ""); }
    AnsiString& operator+=(char c) { return *this += std::string_view(&c, 1); }

    // Text fields of records shared with the host hold the bare reference (Data()).
    // AssignRaw stores `value` in such a field, taking one reference and dropping the old one;
    // FromRaw gives a text sharing what a field holds.
    static void AssignRaw(const char*& field, const AnsiString& value) noexcept;
    static AnsiString FromRaw(const char* field) noexcept;

    friend AnsiString operator+(const AnsiString& a, const AnsiString& b);
    friend AnsiString operator+(const AnsiString& a, const char* b);
    friend AnsiString operator+(const char* a, const AnsiString& b);
    friend AnsiString operator+(const AnsiString& a, char b);

    friend bool operator==(const AnsiString& a, const AnsiString& b) noexcept { return a.view() == b.view(); }
    friend bool operator==(const AnsiString& a, const char* b) noexcept { return a.view() == std::string_view(b ? b : ""); }
    friend std::strong_ordering operator<=>(const AnsiString& a, const AnsiString& b) noexcept {
        int c = a.view().compare(b.view());
        return c < 0 ? std::strong_ordering::less : c > 0 ? std::strong_ordering::greater : std::strong_ordering::equal;
    }

private:
    static char* Allocate(std::size_t length);
    void Release() noexcept;
    char* data_ = nullptr;
};

// Test output and diagnostics: printed as UTF-8.
std::ostream& operator<<(std::ostream& os, const AnsiString& s);

// Trimming as the module's texts need it: spaces and control characters (bytes 0..32).
bool IsTrimmable(unsigned char c) noexcept;

// Polish literals in UTF-8 sources: "minął czas.wav"_a is the Windows-1250 text.
inline AnsiString operator""_a(const char* text, std::size_t length) {
    return AnsiString::FromUtf8(std::string_view(text, length));
}
