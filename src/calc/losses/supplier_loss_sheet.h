// A steel supplier's data sheet of a lamination grade: its J(H) curve and its specific losses
// at several frequencies, read into the curve being edited.
//
//   line 1       grade line: first field "M...", third field the grade (the title)
//   line 2       comment, from the last "Th" on
//   lines 3, 4   the density (kg/m^3) as third value of either
//   line 5       not read
//   from line 6  H [A/m], -, J [T]; headings (first or third value not positive) are skipped;
//                a line of fewer than three fields ends the section
//   then blocks  "f=50 Hz", a heading, lines of B [T] and loss [W/kg], a line of fewer than
//                two fields; the next line starts another block
#pragma once

#include <string>

#include "model/materials/mc_curve_data.h"

namespace quelm::calc {

inline constexpr int kSupplierLossBlocks = 20;
inline constexpr int kSupplierLossPlaces = 50;
inline constexpr int kSupplierLossRows = 19;  // rows of the resampled table

// `open_list_file_thyss`: reads the sheet into the first curve of `mc_curve_data` and into `h`
// and `b`, the losses into its loss table with the loss formula fitted to them, resampled to
// the inductions of the column with most points and completed (`complete_loss_table`). The
// title is the grade, the comment blank padded to `comment_length`. A `file_name` of 6
// characters or less opens the file selection. Returns 0, 1 with the message on the message
// line, or the status of the file selection. A field strength, polarisation, frequency,
// induction or loss that is not finite, or no number, is refused with its line ("Error in
// File-data, "abc" is not a number (line 8 of M330-50A.txt)"); only before the first point of
// a section is a line of text there a heading.
[[nodiscard]] int open_list_file_thyss(std::string& file_name, std::string& title, std::string& comment,
                                       int comment_length, model::McCurveData::Curve& h,
                                       model::McCurveData::Curve& b);

}  // namespace quelm::calc
