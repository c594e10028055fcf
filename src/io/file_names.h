// Building and taking apart file names: directory, name and extension, the name of a file of
// the current model in the current directory, and small text helpers of the file dialogs.
//
// Paths use the platform's separator (platform/paths.h). Texts are used without their trailing
// blanks.
#pragma once

#include <string>
#include <string_view>

namespace quelm::io {

// The directory (a separator added when it lacks one; an all-blank directory gives none),
// then "*" when `star` is set or else the name, then "." and the extension. The dot is always
// written.
std::string file_make_name(std::string_view directory, std::string_view name,
                           std::string_view extension, bool star = false);

// Splits a path at its last separator and the last "." after it: the directory (without its
// final separator), the name, and the extension (empty when the name part has no dot).
void file_split_name(std::string_view path, std::string& directory, std::string& name,
                     std::string& extension);

// The part of a name before its last ".": with mode 1 the whole path before it; with any other
// mode the file name without directory and extension. Empty when the name has no "." or is
// longer than 1023 characters.
std::string file_get_ext(std::string_view name, int mode);

// The text without its leading and trailing blanks (and NULs).
std::string left_adjust(std::string_view text);

// The current model's name in the current directory with the extension: "./<model>.<ext>".
std::string file_name_curdir(std::string_view extension);

// Positions (1-based, 0 for none) in a path: the first occurrence of `text`, the last
// separator, and the first occurrence of `text` in the part after that separator (counted
// within that part).
void file_last_bslash(std::string_view path, std::string_view text, int& position,
                      int& position_after, int& last_separator);

// The first `count` characters with the letters A to Z in lower case.
std::string to_lower(std::string_view source, int count);

}  // namespace quelm::io
