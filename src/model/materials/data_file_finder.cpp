/*
 * Resolves a data file name to a path in the directory remembered for its kind. find_data_file
 * completes the name, picks the directory, collects candidates by a pattern search and then
 * compares them itself, since the pattern is wider than the request. find_curve_file wraps it for
 * curves and puts the remembered directories back afterwards. Curve searches also write the file
 * form and, through find_curve_file, the current curve name to shared data before the file is
 * known to exist.
 */
#include "model/materials/data_file_finder.h"

#include <algorithm>
#include <cctype>
#include <string_view>
#include <vector>

#include "base/file_names.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "io/files/dir_search.h"
#include "io/files/file_dirs.h"
#include "io/files/file_units.h"
#include "model/materials/mc_curve_data.h"
#include "model/materials/mc_file.h"
#include "base/paths.h"

namespace quelm::model {

namespace {

// The current curve name holds this many characters.
constexpr std::size_t kCurveNameLength = 40;

constexpr std::string_view kNotFound = " File not found: ";

bool same_ignoring_case(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::toupper(static_cast<unsigned char>(x)) ==
                  std::toupper(static_cast<unsigned char>(y));
         });
}

// The text with the pattern characters of the directory search taken literally.
std::string literal_pattern(std::string_view text) {
  std::string out;
  for (char c : text) {
    // Unescaped, the brackets in a name such as a[1] would act as pattern characters; the result
    // is a\[1\].
    if (c == '*' || c == '?' || c == '[' || c == ']' || c == '\\') out += '\\';
    out += c;
  }
  return out;
}

// The part of the name up to and including its last separator ("" without one).
std::string directory_of(std::string_view name) {
  std::size_t sep = name.rfind(kPathSep);
  return sep == std::string_view::npos ? std::string() : std::string(name.substr(0, sep + 1));
}

// The directory to search for the kind, with the remembering the kind asks for.
std::string search_directory(int kind, const std::string& given_dir) {
  std::string in_dir, out_dir;
  // For these kinds given_dir has no effect, even when the name carries a directory.
  if (kind <= kFindGeneral) {
    io::file_dirs(io::kDirsFetch, io::kKindModel, in_dir, out_dir);
    io::file_dirs(io::kDirsStore, io::kKindModel, in_dir, out_dir);
    return in_dir;
  }
  io::file_dirs(io::kDirsFetch, kind, in_dir, out_dir);
  // A directory in the name replaces the remembered input directory of the kind, so later searches
  // start there; the second fetch reads back what file_dirs now holds.
  if (!given_dir.empty()) {
    in_dir = given_dir;
    io::file_dirs(io::kDirsStore, kind, in_dir, out_dir);
    io::file_dirs(io::kDirsFetch, kind, in_dir, out_dir);
  }
  return in_dir;
}

}  // namespace

int find_data_file(std::string& name, int kind, std::string& path, std::string& base,
                   std::string& message) {
  std::string work(trimmed(name));
  if (work.size() > kMaxFileName) work.resize(kMaxFileName);

  if (kind == kFindCurves && !work.empty()) {
    // The name coil becomes coil.MC; a name ending in a dot gets just MC, so the dot is not
    // doubled.
    if (file_split_name(work).extension.empty()) work += work.back() == '.' ? "MC" : ".MC";
    mc_curve_data().mc_file_form = mc_form_of_name(work);
  }
  name = work;

  const FileNameParts parts = file_split_name(work);
  if (parts.name.empty()) {
    message = std::string(kNotFound) + name;
    return 1;
  }
  const std::string dir = search_directory(kind, directory_of(work));

  // The directory search: files of the base name with any extension, or the bare name.
  std::string pattern = dir + literal_pattern(parts.name);
  // The extension is left open because it is compared below without regard to case, while the base
  // name must match exactly.
  if (!parts.extension.empty()) pattern += ".*";
  std::vector<std::string> matches;
  int context = 0;
  // The context carries the search position from one call to the next; candidates beyond
  // kFindMaxMatches are not considered.
  for (int i = 0; i < kFindMaxMatches; ++i) {
    std::string found;
    int result = 1;
    io::findfile(pattern, context, found, result);
    if (result != 0) break;
    std::size_t sep = found.rfind(kPathSep);
    matches.push_back(sep == std::string::npos ? found : found.substr(sep + 1));
  }

  for (const std::string& m : matches) {
    FileNameParts mp = file_split_name(m);
    if (parts.extension.empty()) {
      if (m != parts.name) continue;
    } else if (mp.name != parts.name || !same_ignoring_case(mp.extension, parts.extension)) {
      continue;
    }
    base = parts.name;
    // The path takes the extension as the directory search returned it: a request for coil.MC that
    // meets coil.mc yields a path ending in coil.mc.
    path = dir + m;
    if (path.size() > kMaxFileName) path.resize(kMaxFileName);
    return 0;
  }
  message = std::string(kNotFound) + name;
  return 1;
}

bool find_curve_file(std::string_view name, std::string& path) {
  const FileNameParts parts = file_split_name(trimmed(name));
  mc_curve_data().mc_fname = parts.name.substr(0, kCurveNameLength);
  std::string in_dir, out_dir;
  // Fetched before the search because find_data_file stores a directory given in the name; the
  // store after it undoes that change.
  io::file_dirs(io::kDirsFetch, kFindCurves, in_dir, out_dir);
  std::string work(trimmed(name)), base, text;
  path.clear();
  const int found = find_data_file(work, kFindCurves, path, base, text);
  io::file_dirs(io::kDirsStore, kFindCurves, in_dir, out_dir);
  if (found == 0) return true;
  std::string dir(trimmed(in_dir));
  if (!dir.empty() && dir.back() != kPathSep) dir += kPathSep;
  // By now work carries the added extension, so the path names the file that was sought.
  path = dir + work;
  return false;
}

std::string curve_file_missing(std::string_view path) {
  const bool here = path.find(kPathSep) == std::string_view::npos;
  return "MCV-File not found: " + std::string(path) + (here ? " (in the working folder)" : "");
}

}  // namespace quelm::model
