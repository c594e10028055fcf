// Building and splitting file names: directory, name part and extension.
#pragma once

#include <string>
#include <string_view>

namespace quelm {

// directory (made into a directory: a separator appended when it lacks one; an all-blank
// directory gives none) + the name without trailing blanks ("*" instead when star is 1) + "."
// + the extension without trailing blanks. The dot is always there.
std::string file_make_name(std::string_view directory, std::string_view name,
                           std::string_view extension, int star);

struct SplitName {
  std::string directory;  // without its last separator; empty when there is none
  std::string name;
  std::string extension;  // empty when the last "." comes before the last separator
};

// Splits a path at its last separator and at the last "." after it.
SplitName file_split_name(std::string_view path);

}  // namespace quelm
