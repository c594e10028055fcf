// Composing and splitting file names: directory, name and extension.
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

struct FileNameParts {
  std::string directory;  // up to and including the last separator; empty without one
  std::string name;       // between the last separator and the last dot
  std::string extension;  // after the last dot of the name part; empty without one
};
// Splits a path at its last separator and the last dot after it (trailing blanks ignored).
FileNameParts file_split_name(std::string_view path);

}  // namespace quelm
