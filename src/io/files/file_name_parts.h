// Taking file names apart, the name of a file of the current model in the current directory,
// and small text helpers of the file dialogs (building and splitting: base/file_names.h).
//
// Paths use the platform's separator (platform/paths.h). Texts are used without their trailing
// blanks.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelm::io {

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

// The names (without directory and extension) of the files that match the pattern, in the
// order of the directory search, at most `max` of them; a file named only by its extension is
// left out.
std::vector<std::string> matching_file_names(std::string_view pattern, int max);

// The first `count` characters with the letters A to Z in lower case.
std::string to_lower(std::string_view source, int count);

}  // namespace quelm::io
