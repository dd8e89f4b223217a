#pragma once
// Conversion between the Windows Cyrillic code page (cp1251), in which every data file of the
// program is written, and UTF-8, in which the program draws text and talks to the file system.
// The table is complete: every byte maps to one code point and back, so a cp1251 string survives
// a trip through UTF-8 unchanged. Byte 0x98, unassigned in cp1251, maps to a private-use code point.
#include <cstdint>
#include <string>
#include <string_view>

namespace znannia {

/// Code point of one cp1251 byte.
char32_t cp1251ToUnicode(std::uint8_t byte);

/// The cp1251 byte of a code point, or -1 when the code page has none.
int unicodeToCp1251(char32_t codePoint);

/// cp1251 bytes to UTF-8 text.
std::string cp1251ToUtf8(std::string_view bytes);

/// UTF-8 text to cp1251 bytes. A character the code page lacks, or a byte that is not valid
/// UTF-8, becomes `replacement`; `ok` (when given) tells whether that happened.
std::string utf8ToCp1251(std::string_view text, bool* ok = nullptr, char replacement = '?');

/// Decodes UTF-8 into code points; an invalid byte is returned as itself (0x80..0xFF).
std::u32string utf8ToCodePoints(std::string_view text);

/// Appends the UTF-8 form of one code point.
void appendUtf8(std::string& out, char32_t codePoint);

} // namespace znannia
