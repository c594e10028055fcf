// Iron-loss list files (".vbf"): measured specific losses over induction at several
// frequencies, read into the loss table of the curve being edited, with the loss formula
// P = cw (f/bf)^fw (B/bI)^fb fitted to them.
//
//   line 1    title
//   line 2    base frequency [Hz], base induction [T]
//   line 3    number of frequencies, number of induction lines
//   line 4    the frequencies [Hz]
//   line 5... induction [T], then the loss [W/kg] at each frequency
//
// Values are separated by blanks or tabs; a decimal comma is read as a point.
#pragma once

#include <string>

namespace quelm::calc {

// Lets the user choose a ".vbf" file and reads it (see `read_fe_loss_file`). The file
// selection is not built yet: no file is chosen and the status is 1.
void open_list_file_fe_losses(int& status, std::string& title);

// Reads the file into the loss table of the curve store, fits the loss formula and derives the
// loss at 1.5 T. Status 0, or 1 with one of the messages "Error in File-data, line 1",
// "Error in File-data, line 2", " less than 2 Induction values ", " Zero frequency values ",
// "Error in File-data, No. of Columns too small: >= 2)", or the fit's message; what was read
// before stays. The table keeps at most 20 frequencies and 20 inductions.
void read_fe_loss_file(const std::string& path, int& status, std::string& title);

// Fits cw, fw and fb of the loss formula to the positive losses of the store's table
// (Levenberg-Marquardt, lmdif1) and stores them. Returns 0; 1 with fewer than three points and
// 2 when lmdif1 does not converge, both with nothing stored and `message` telling why.
int fit_fe_loss_coeffs(std::string& message);

// The value at x of the parabola through three points; the straight line through the first
// two when the last two abscissae are equal, through the last two when the first two are; 0
// when the points do not define either.
float interp_parabola(float xa, float xb, float xc, float ya, float yb, float yc, float x);

}  // namespace quelm::calc
