#include "io/files/dir_search.h"

#include <fnmatch.h>

#include <algorithm>
#include <filesystem>

#include "base/errors.h"
#include "base/file_names.h"
#include "base/program_state.h"
#include "base/text_helpers.h"
#include "base/paths.h"

namespace quelm::io {

namespace fs = std::filesystem;

namespace {

// The name pattern as fnmatch reads it: only "*" and "?" are wild, as in the directory listing
// of the system the names come from; brackets and backslashes are characters of the name.
std::string fnmatch_pattern(const std::string& name_pattern) {
  std::string p;
  p.reserve(name_pattern.size());
  for (const char c : name_pattern) {
    if (c == '[' || c == ']' || c == '\\') p += '\\';
    p += c;
  }
  return p;
}

}  // namespace

void find_first(const std::string& pattern) { find_first(*state().io.dir_search, pattern); }

void find_next(std::string& found, int& result) { find_next(*state().io.dir_search, found, result); }

void find_first(DirSearch& s, const std::string& pattern) {
  const int counter = s.counter;
  s = DirSearch{};
  s.counter = counter;
  // The pattern whole but for its trailing blanks: a directory or a name may hold blanks.
  std::string pat(trimmed(pattern));
  auto sep = pat.rfind(kPathSep);
  s.dir_part = sep == std::string::npos ? std::string() : pat.substr(0, sep + 1);
  s.pattern = pat;
  const std::string name_pattern = fnmatch_pattern(sep == std::string::npos ? pat : pat.substr(sep + 1));
  if (name_pattern.empty()) return;

  std::error_code ec;
  fs::path dir = s.dir_part.empty() ? fs::path(".") : fs::path(s.dir_part);
  for (const char* special : {".", ".."})
    if (::fnmatch(name_pattern.c_str(), special, FNM_PERIOD) == 0) s.matches.emplace_back(special);
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    // The entry's name is the end of its path after the last separator: matched where it
    // lies, a string made only for a match.
    const std::string& path = it->path().native();
    const char* name = path.c_str() + (path.rfind('/') + 1);
    if (::fnmatch(name_pattern.c_str(), name, FNM_PERIOD) == 0) s.matches.emplace_back(name);
  }
  std::sort(s.matches.begin() + static_cast<long>(std::count_if(s.matches.begin(), s.matches.end(),
                                                                [](const std::string& n) { return n == "." || n == ".."; })),
            s.matches.end());
  s.active = !s.matches.empty();
}

void find_next(DirSearch& s, std::string& found, int& result) {
  if (!s.active) {
    result = 1;
    return;
  }
  found = s.matches[s.next++];
  if (s.next >= s.matches.size()) {
    s.active = false;
    s.matches.clear();
    s.next = 0;
  }
  result = 0;
}

void findfile(const std::string& pattern, int& context, std::string& found, int& result) {
  DirSearch& s = *state().io.dir_search;
  std::string trimmed = pattern.substr(0, static_cast<std::size_t>(trim_len(pattern)));
  if (context == 0) {
    find_first(trimmed);
    ++s.counter;
    context = s.counter;
  } else if (context != s.counter) {
    program_stop("FINDFILE: illegal context");
  }
  std::string name;
  find_next(name, result);
  found = result == 0 ? s.dir_part + name : trimmed;
}

bool file_found(const std::string& name) {
  if (trim_len(name) < 1 || trimmed(name).empty()) return false;
  int context = 0, result = 1;
  std::string found;
  findfile(name, context, found, result);
  if (result == 0) return true;
  // A name stored with "\\" as separator by an earlier release.
  const std::string native = with_native_separators(name);
  if (native == name) return false;
  context = 0;
  findfile(native, context, found, result);
  return result == 0;
}

}  // namespace quelm::io

namespace quelm::io {

std::string file_dir_part(std::string& directory) {
  std::size_t n = trimmed(directory).size();
  if (n == 0) return {};
  if (directory[n - 1] != kPathSep) {
    if (n < directory.size())
      directory[n] = kPathSep;  // into the blank after the text
    else
      directory.push_back(kPathSep);
    ++n;
  }
  return directory.substr(0, n);
}

}  // namespace quelm::io
