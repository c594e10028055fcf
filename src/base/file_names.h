// Composing and splitting file names: directory, name and extension, with the length limit of
// a file name. Paths use the separator of base/paths.h; texts are used without their trailing
// blanks.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quelm {

// The longest file name (with its directory) the program handles.
inline constexpr std::size_t kMaxFileName = 1023;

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

// The part of a name before its last ".": with mode 1 the whole path before it; with any other
// mode the file name without directory and extension. Empty when the name has no "." or is
// longer than 1023 characters.
std::string file_get_ext(std::string_view name, int mode);

// Positions (1-based, 0 for none) in a path: the first occurrence of `text`, the last
// separator, and the first occurrence of `text` in the part after that separator (counted
// within that part).
void file_last_bslash(std::string_view path, std::string_view text, int& position,
                      int& position_after, int& last_separator);

// The file name the program gives an output file (and a model its files) for a name without
// its directory: every blank made "_" ("a b" gives "a_b"). The directory of a path keeps its
// blanks.
std::string file_name_without_blanks(std::string_view name);

// A name that a file carries (a curve-file name in a model file or a curve record, a name in a
// parameter or slot file) may have been written with "\\" as separator: the same name with
// every "\\" made the separator of this platform. The stored name itself is kept as read.
std::string with_native_separators(std::string_view name);

}  // namespace quelm
