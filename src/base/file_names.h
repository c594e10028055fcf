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

// The parts of a path: directory (without its last separator), name and extension. The
// extension is what follows the last dot when that dot comes after the last separator, else
// empty; the directory is what precedes the last separator of the rest, else empty.
// "dir.d/model" gives "dir.d", "model", ""; "x.y.z" gives "", "x.y", "z".
struct FileNameParts {
  std::string directory;
  std::string name;
  std::string extension;
};
FileNameParts file_split_name(std::string_view path);

// A name that a file carries (a curve-file name in a model file or a curve record, a name in a
// parameter or slot file) may have been written with "\\" as separator: the same name with
// every "\\" made the separator of this platform. The stored name itself is kept as read.
std::string with_native_separators(std::string_view name);

}  // namespace quelm
