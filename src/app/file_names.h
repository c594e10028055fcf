// Composing and splitting file names: directory, name and extension.
#pragma once

#include <string>
#include <string_view>

namespace quelm {

// directory + name + "." + extension; with `star` the name is "*" (a search pattern). The
// directory is taken as it stands (it ends with the path separator when it is not empty).
std::string file_make_name(std::string_view directory, std::string_view name,
                           std::string_view extension, bool star = false);

struct FileNameParts {
  std::string directory;  // up to and including the last separator; empty without one
  std::string name;       // between the last separator and the last dot
  std::string extension;  // after the last dot of the name part; empty without one
};
// Splits a path at its last separator and the last dot after it (trailing blanks ignored).
FileNameParts file_split_name(std::string_view path);

}  // namespace quelm
