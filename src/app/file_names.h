// Composing file names from a directory, a name and an extension, and splitting them again.
#pragma once

#include <string>
#include <string_view>

namespace quelm {

// The directory part (with a separator appended when it does not end with one; nothing for a
// blank directory), then "*" when `star` is 1 or else the name without trailing blanks, then
// "." and the extension without trailing blanks. The dot is always written; a blank extension
// leaves one blank after it.
std::string file_make_name(std::string_view directory, std::string_view name,
                           std::string_view extension, int star);

struct SplitName {
  std::string directory;  // without its last separator; empty when there is none
  std::string name;
  std::string extension;  // empty when the last "." comes before the last separator
};

// Splits a path (without its trailing blanks) at its last separator and at the last "." after
// it.
SplitName file_split_name(std::string_view path);

}  // namespace quelm
