// The console's character set: code page 437 (line drawings, accented letters, symbols).
//
// The screen model stores one byte per character; bytes 128 to 255 are code page 437
// characters, as the program's texts were written for it. A UTF-8 terminal shows them through
// this table, and keys typed on it come back through its inverse.
#pragma once

#include <string>

namespace quelm::platform {

// The character of a code page 437 byte (bytes below 32 and 127 give a blank).
char32_t cp437_to_unicode(unsigned char code);
// The code page 437 byte of a character, or -1 when the code page has none.
int unicode_to_cp437(char32_t c);
// The UTF-8 bytes of a character.
std::string utf8_encode(char32_t c);

}  // namespace quelm::platform
