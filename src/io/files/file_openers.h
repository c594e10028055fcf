// Two openers of named files on units of the pool beside `file_open`: by mode, and by status
// text after building and looking up the name.
#pragma once

#include <string>
#include <string_view>

namespace quelm::io {

// Takes a unit from the pool into `unit` and opens the file, unformatted when form is 1,
// formatted otherwise: mode 1 an existing file; a negative mode a new file after the old one
// got its backup name; any other mode a new file after an old one was deleted. A name of fewer
// than 2 characters opens nothing and leaves the unit taken. A failing open ends the run
// (IOException).
void file_open_08(std::string_view name, int form, int mode, int& unit);

// Builds the name from directory, name, extension and star (`file_make_name`) into `filename`
// and looks it up. A status beginning with "OLD" opens an existing file; any other status
// ("NEW", "REPLACE", "UNKNOWN") opens a new one, an existing file first getting its backup name,
// and only when `allow` is non-zero. When the file is refused, `error` is non-zero (the search
// status, or 1 for an existing file that may not be replaced), `filename` holds the search
// result cut to 40 characters, nothing is opened and `unit` is 0. A failing open ends the run.
void open_file(int& unit, std::string_view directory, std::string_view name,
               std::string_view extension, int star, int form, std::string& filename,
               std::string_view status, int allow, int& error);

}  // namespace quelm::io
