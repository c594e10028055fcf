// Helpers for the program's texts: meaningful length and blank padding.
//
// Inside the program texts are std::string; blank-padded fixed-length fields exist only at
// file layouts and masks, and these helpers convert at those edges.
#pragma once

#include <string>
#include <string_view>

namespace quelm {

// Length of a text: the position of its last character that is neither a blank nor a NUL.
// An all-blank (or all-NUL) text of length 1 or more gives 1; an empty text gives 0.
// Callers treat a result below 2 as "no name".
int trim_len(std::string_view text);

// The text without its trailing blanks and NULs (empty when it holds nothing else).
std::string_view trimmed(std::string_view text);

// The text cut or blank-padded to exactly `length` characters.
std::string blank_pad(std::string_view text, std::size_t length);
// The text blank-padded to at least `length` characters, never cut: a message in a field of
// fixed length that may name a file and a line longer than the field.
std::string blank_fill(std::string_view text, std::size_t length);

// The first `n` characters of the text (the whole text when it is not longer).
std::string_view first_chars(std::string_view text, std::size_t n);

// The last `n` characters of the text (the whole text when it is not longer).
std::string_view last_chars(std::string_view text, std::size_t n);

// The text without its leading and trailing blanks (and NULs).
std::string left_adjust(std::string_view text);

// The first `count` characters with the letters A to Z in lower case.
std::string to_lower(std::string_view source, int count);

// The text as the inside of a script (Lua) string between two `quote` characters, escaped as
// Lua's %q does it: a backslash and the quote get a backslash before them, every control
// character becomes "\ddd" (three decimal digits), so that the string stays on its line. Any
// other byte, also of a UTF-8 letter, stays as it is.
std::string lua_string_body(std::string_view text, char quote);

// A number in the shortest form of printf's "%g" (six significant digits): "1e+30", "-5",
// "0.001", "inf", "-inf"; "nan" for every NaN.
std::string number_text(double value);

}  // namespace quelm
