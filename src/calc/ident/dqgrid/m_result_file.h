// The frame of every result file in matrix-script syntax: the file opened new under its fixed
// name in the current directory, the assignments of its generator (m_result_writers.h), an
// optional empty record, then the user's fragment file copied after them (the statements a
// user adds to run after the results are loaded: plots, conversions), and the close.
//
//   int unit = 0;
//   if (open_m_result_file("ld_lq2.m", unit) == kMFileOpened) {
//     write_mmatrix2d(unit, "Ld", ...);
//     close_m_result_file(unit, "ld_lq2_in.m", true);
//   }
#pragma once

#include <string_view>

namespace quelm::calc {

inline constexpr int kMFileOpened = 0;
inline constexpr int kMFileNotOpened = 1;
// The ends of `close_m_result_file` (apart from the generators' own statuses 1 and 2,
// m_result_writers.h).
inline constexpr int kMFileClosed = 0;
inline constexpr int kMFileFragmentRefused = 3;
inline constexpr int kMFileNotWritten = 4;

// Opens the named file as a new text file (an existing file of the name is deleted first).
// Returns kMFileOpened with the file on `unit`, or kMFileNotOpened (the reason is on the
// message line, `unit` is 0).
[[nodiscard]] int open_m_result_file(std::string_view name, int& unit);

// Ends the file on `unit`: with `empty_record` an empty record that ends the data with two
// empty lines; then the lines of the fragment file `fragment` of the current directory when
// it exists (each cut to 80 characters and without its trailing blanks, an empty line as one
// blank; the copy stops at the fragment's end or at a read error; a fragment with a line
// longer than the bound of every text read is not copied at all, and the refusal naming the
// line is on the message line), and the file is closed and kept. `unit` is 0 afterwards.
// Returns kMFileClosed; kMFileFragmentRefused when the fragment exists but was not copied (it
// does not open, or a line of it is beyond the bound), the file kept without it; or
// kMFileNotWritten when the file could not be written whole (the disk did not take it): it is
// gone, and the reason is told as that of every failed write (io/units/write_checks.h). A
// result file is not written unless its close says kMFileClosed.
[[nodiscard]] int close_m_result_file(int& unit, std::string_view fragment, bool empty_record);

}  // namespace quelm::calc
