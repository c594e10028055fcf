// Two outputs of the curve store: the list of its curves on the text screen (points with the
// relative permeability of each point and of the curve's approximation, and rows extrapolated
// beyond the last point) and the J(H)/B(H) text file (".jhb") of its first curve.
#pragma once

#include <string>
#include <vector>

namespace quelm::model {

// Kinds of the list.
inline constexpr int kListInduction = 1;     // B; any other value lists J = B - mu0 H
inline constexpr int kListColumnWidth = 40;  // the list stands in two columns of 40
inline constexpr int kListRightColumn = 42;

// One step of the screen list on the blank mask MFBLANK.
struct McListStep {
  enum Kind { Mask, Text, Wait, Clear };
  Kind kind = Text;
  int row = 0, column = 0;  // Text: where the text stands
  std::string text;
};

// The steps that list every curve of the store: per curve the blank mask, for curve kinds 3
// and 4 a heading with the curve's parameter, the column heading, then the rows
// "( I3, 1X, F6.3, F10.3, F9.2, F9.2 )" (point, B or J, H in kA/m, MUER, MUER(ap)) and
// "( A3, 1X, F6.3, F10.3, 9X, F9.2 )" ("ext", B or J, H, MUER(ap)) in two columns, a page
// after each second full column, and " Press <RETURN> " after the curve. Soft iron lists from
// point 2, every second point below 1 T for curves of 41 points or more, at most up to point
// 44 and 39 rows with the extrapolated ones; a magnet curve ends with one extrapolated row.
std::vector<McListStep> mc_list_steps(int kind);
// Shows the list on the screen (" Display list for Induction B or Polarisation J").
void display_mc_list(int kind);

// Writes the first curve of the store as a J(H)/B(H) text file: line 1 a blank and the file's
// path, line 2 "( I3,A1,F9.3)" 2, TAB, 0.0, then "( F12.3,A1,F12.3)" B, TAB, H per point.
// Returns 0, or 1 when the file cannot be opened or its first line cannot be written (the
// file is closed then).
int write_jhb_file(const std::string& path);
// The export of the curve menu: the name `mc_fname` + ".jhb" is proposed in the output-file
// dialog; cancelling writes nothing.
void create_jhb_file();

}  // namespace quelm::model
