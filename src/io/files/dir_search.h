// Directory search by file-name pattern: one search at a time, continued through a search
// context that the caller holds.
#pragma once

#include <string>
#include <vector>

namespace quelm::io {

// The program's one directory search.
struct DirSearch {
  bool active = false;
  std::string dir_part;  // the pattern up to and including its last separator
  std::string pattern;
  std::vector<std::string> matches;  // names of the entries that match, in listing order
  std::size_t next = 0;
  int counter = 1;
};

// Starts a search for the pattern (its trailing blanks dropped; blanks within it belong to a
// directory or a name); an active search is closed.
void find_first(const std::string& pattern);
// Delivers the current match into `found` and advances: result 0; or result 1 when no
// (further) match exists.
void find_next(std::string& found, int& result);
// The same on a search record of the caller's (the program's one search is `state().io.dir_search`).
void find_first(DirSearch& search, const std::string& pattern);
void find_next(DirSearch& search, std::string& found, int& result);

// Context 0 starts a new search and receives its number; another context continues the
// search of that number. found := the directory part and the name of the match (result 0),
// or the pattern itself when there is no further match (result 1). Continuing a search after
// a newer one was started stops the program with "FINDFILE: illegal context".
void findfile(const std::string& pattern, int& context, std::string& found, int& result);

// Whether the directory search finds a file of that name (trailing blanks ignored).
bool file_found(const std::string& name);

// Makes a text into a directory: its trailing blanks dropped and a separator appended when it
// does not end with one (the caller's text gets the separator too). An all-blank text gives an
// empty directory. Nothing is cut off at an earlier separator.
std::string file_dir_part(std::string& directory);

}  // namespace quelm::io
