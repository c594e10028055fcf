// The winding exchange file (extension WID): the coil sides and saved windings of the winding
// tables as formatted text, so that windings can be re-created on the mesh of the same or of
// another model.
//
//   "(A80)"   "Windings input data: " and the file name (the first 80 characters trimmed, less
//             their last four)
//   free      "Number of coil sides:", the count, the machine-type line and the type (1, 2, 21
//             or 22), a column header
//   per coil side "(I4,A4,I5,A4,F12.4,A6,F12.4,A6,F9.4)": index, winding key with the direction
//             sign, turns, radius (mm) and angle (degrees, 0 .. 360) of its centre; other types
//             than 1 "(...,A9,F12.4)" with x and y (mm)
//   free      "Number of windings saved :", the count, a header, per winding its key, two
//             currents and type, and the winding location code
//
// Free-form records are written as list-directed records and read in free form.
#pragma once

#include <string>
#include <string_view>

namespace quelm::model {

inline constexpr const char* kWidReadError = "error in file for saving windings";

// The title record of a file named `name`.
std::string wid_title(std::string_view name);

// Writes the coil-side and saved-winding tables and the location code to the text file open on
// `unit`. Returns 0 or the IOSTAT of the failed write.
int write_wid_file(int unit, std::string_view name, int machine_type);

// Reads a file written by write_wid_file from `unit` into the winding tables and the location
// code, and the machine type. Returns 0; or 1 when a record cannot be read, a count lies
// outside the tables (400 coil sides, 200 windings) or a number is not finite: the tables are
// then as they were, and `reason` (when given) says what was wrong and where ("a number is
// not finite (line 7 of motor.WID)").
int read_wid_file(int unit, int& machine_type, std::string* reason = nullptr);

}  // namespace quelm::model
