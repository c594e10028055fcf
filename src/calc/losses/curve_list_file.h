// Curve list files (extension txt): one winding's current, flux or voltage as points x, y over
// the rotor position or time, one point per line after two text lines; blank lines are passed
// over, and the points end at a line that does not begin with two numbers. The curve goes into
// a column of the run's shape tables (`multi_wdg_tab`) and the shape becomes 7 (spe).
#pragma once

#include <string>

namespace quelm::calc {

inline constexpr int kShapeFromList = 7;

// `open_list_file`: the user chooses the file for `winding` (the table column, from 1). Returns
// 0 done; 1 a read error in line 1 or 2, a point that is not finite (shown with its line; the
// column keeps what it held), a line longer than the bound of every text read (shown with its
// line) or the 101st list file of the run (refused); another value is the
// file selection's (negative: no file chosen). `title` receives line 2. Every refusal (a value
// above 0) is shown here, once: the caller adds no words of its own.
[[nodiscard]] int open_list_file(int winding, std::string& title);
// `open_list_file_direct`: the same for a named file, into column 1, without a dialog.
[[nodiscard]] int open_list_file_direct(const std::string& file_name, std::string& title);

}  // namespace quelm::calc
