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

#include <optional>
#include <string>
#include <vector>

namespace quelm::model {

// Lets the user choose a ".vbf" file and reads it (see `read_fe_loss_file`). The file
// selection is not built yet: no file is chosen and the status is 1.
void open_list_file_fe_losses(int& status, std::string& title);

// Reads the file into the loss table of the curve store, fits the loss formula and derives the
// loss at 1.5 T. Status 0, or 1 with one of the messages "Error in File-data, line 1",
// "Error in File-data, line 2", " less than 2 Induction values ", " Zero frequency values ",
// "Error in File-data, No. of Columns too small: >= 2)", "Error in File-data, a number is not
// finite (line 4 of LOSS.vbf)", or the fit's message; what was read before stays, but a file
// refused after its line 2 leaves no table that counts as present (`mc_loss_ok` false). The
// table keeps at most 20 frequencies and 20 inductions.
void read_fe_loss_file(const std::string& path, int& status, std::string& title);

// Fits cw, fw and fb of the loss formula to the positive losses of the store's table
// (Levenberg-Marquardt, lmdif1) and stores them. Returns 0; 1 with fewer than three points and
// 2 when lmdif1 does not converge, both with nothing stored and `message` telling why.
int fit_fe_loss_coeffs(std::string& message);

// One measured specific loss: frequency (Hz), induction (T), loss (W/kg).
struct LossSample {
  float f = 0.0f, b = 0.0f, p = 0.0f;
};
// The fit of `fit_fe_loss_coeffs` on the positive losses among `samples` (frequencies above 0),
// normalised by the loss formula's base frequency and induction.
int fit_fe_loss_samples(const std::vector<LossSample>& samples, std::string& message);

// The loss at induction `b` of a column of `n` points (inductions rising), in log-log
// coordinates: the parabola through the first three points when the first induction is `b` or
// more; else through the pair of rows that brackets `b` and the row before it (rows 1 to 3 for
// the first pair), a pair passed over when its upper loss is not positive; past the points the
// line through the last two. None with fewer than two points.
std::optional<float> loss_at_induction(const float* ind, const float* loss, int n, float b);

// The value at x of the parabola through three points; the straight line through the first
// two when the last two abscissae are equal, through the last two when the first two are; 0
// when the points do not define either.
float interp_parabola(float xa, float xb, float xc, float ya, float yb, float yc, float x);

}  // namespace quelm::model
