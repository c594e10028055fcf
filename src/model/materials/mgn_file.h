// Remanence-function files (".mgn") of permanent magnets: a d and a q function of the
// magnetisation over an abscissa (angle in degrees from the d-axis, or distance in mm from the
// magnet's centre line), and optionally a magnitude function over a second abscissa (radius or
// coordinate in mm). Text file, a record a line, values separated by blanks or commas:
//   n_a                         2 <= n_a <= 250
//   n_a lines: abscissa, M_funct d, M_funct q
//   n_r                         optional, at most 250
//   n_r lines: abscissa, M_funct r
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace quelm::model {

inline constexpr int kMgnMaxPoints = 250;

struct MagnetTables {
  std::vector<float> abscissa, d_funct, q_funct;  // n_a points
  std::vector<float> radius, magnitude;           // n_r points (may be none)
  int n_a() const { return static_cast<int>(abscissa.size()); }
  int n_r() const { return static_cast<int>(radius.size()); }
};

// Reads the named file into `tables`. Without a name the file selection is offered (outside
// scripts); when no file is chosen the format help is shown and the status is non-zero.
// Returns 0, or 1 with the message also shown on the message line: an early end of the file,
// fewer than 2 or more than 250 points, a file that cannot be opened, and, named with its line,
// a value that is no number or not finite ("Error in File-data, a number is not finite (line 4
// of pm.mgn)"), a line that does not hold what the counts say (a count is one whole number, a
// row of the d and q functions three values, of the magnitude function two, and nothing
// follows the last row: a doubled or deleted line is refused, not shifted into the table), an
// abscissa beyond 100000 (degrees or mm), an abscissa that does not rise above the one of the
// row before (the tables are interpolated between neighbours), a radius of the magnitude
// function below 0, and a function value outside -1 .. 1 (per unit).
int open_list_magn_file(std::string_view name, MagnetTables& tables, std::string& message);

}  // namespace quelm::model
