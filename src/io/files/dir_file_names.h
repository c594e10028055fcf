// File names that depend on the run: the name of a file of the current model in the current
// directory, and the names of the files that match a pattern (building and taking names apart:
// base/file_names.h).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelm::io {

// The name every output file of the model is named after: the model name (its first 255
// characters, without trailing blanks). A model without a name (a blank one: a machine built
// by a script or the menus and never saved) lends its files the name of the script that runs
// (salient_pole.qsl gives "salient_pole"; a script of a one-character name lends none), else
// kUnnamedModelStem, so that its results are visible files in the working folder and not
// ".REL" or "_001.BCH".
inline constexpr std::string_view kUnnamedModelStem = "unnamed";
std::string output_stem();

// The model's output file in the current directory with the extension: "./<stem>.<ext>" with
// the stem of output_stem().
std::string file_name_curdir(std::string_view extension);

// The names (without directory and extension) of the files that match the pattern, in the
// order of the directory search, at most `max` of them; a file named only by its extension is
// left out.
std::vector<std::string> matching_file_names(std::string_view pattern, int max);

// The lowest n in 1..max for which no file "<directory><stem>_<n>.<extension>" exists, n written
// with `digits` digits and leading zeros; 0 when every one exists. One directory search finds
// the numbers in use.
int first_free_number(std::string_view directory, std::string_view stem, int digits,
                      std::string_view extension, int max);

}  // namespace quelm::io
