// Finding a named input file of a given kind: the directory written in the name, else the
// directory remembered for the kind, must hold a file of exactly that name.
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

// File kinds of the finder's callers (kind 1 searches the general directory).
inline constexpr int kFindGeneral = 1;
inline constexpr int kFindCurves = 2;      // magnetisation-curve files
inline constexpr int kFindCurrents = 8;    // current-shape files
inline constexpr int kFindCommutator = 9;  // commutator current files
inline constexpr int kFindScripts = 11;
inline constexpr int kFindLists = 12;

// At most this many directory matches are looked at.
inline constexpr int kFindMaxMatches = 200;

// Looks for the file `name` of the kind. A directory in the name becomes the remembered input
// directory of kinds 2 to 12; kind 1 always searches the general directory and makes it the
// input directory of kinds 2 to 5. A curve-file name without extension gets ".MC" (written
// back into `name`), and the curve-file form word follows the extension (".MCA" text, else
// binary). The base name must match exactly; the extension may differ in letter case, and
// `path` then names the file as it is on disk.
// Returns 0 with `path` and `base` set, or 1 with " File not found: " and the name in
// `message` (path and base untouched).
int find_data_file(std::string& name, int kind, std::string& path, std::string& base,
                   std::string& message);

// A curve file named by a script (a name without extension gets ".MC"; the directory in the
// name, else the remembered directory of curve files), looked up by `find_data_file` with the
// remembered directory of curve files the same afterwards; its base name becomes the current
// curve name. True with `path` the file found; false with the remembered directory followed by
// the name in `path`.
bool find_curve_file(std::string_view name, std::string& path);

// The failure of a script's curve file that `find_curve_file` did not find: "MCV-File not
// found: " and the file it looked for (the directory searched and the name; a name without a
// directory "(in the working folder)"), so that the script's log names the file and where it
// was looked for.
std::string curve_file_missing(std::string_view path);

}  // namespace quelm::model
