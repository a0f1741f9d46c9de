// Windows-1250 code page: the 8-bit encoding of every text the module keeps, shows or stores.
#pragma once

#include <string>
#include <string_view>

namespace cp1250 {

// Unicode code point of one byte; 0 for the five bytes the code page leaves undefined
// (0x81, 0x83, 0x88, 0x90, 0x98). Bytes below 0x80 map to themselves.
char32_t ToUnicode(unsigned char byte);

// The byte for a code point, or -1 when the code page has no such character.
int FromUnicode(char32_t cp);

// Lower-case form of a byte: A-Z and every accented capital of the code page.
unsigned char Lower(unsigned char byte);

// Whole texts. ToUtf8 writes an undefined byte as U+FFFD. FromUtf8 writes `replacement`
// for characters the code page lacks and for malformed UTF-8; `ok` (when given) tells whether
// that ever happened.
std::string ToUtf8(std::string_view text);
std::string FromUtf8(std::string_view utf8, char replacement = '?', bool* ok = nullptr);

}  // namespace cp1250
