// The measured iron-loss table of a curve read for the calculation, looked up at any frequency
// and induction.
#pragma once

namespace quelm::model {

// `get_fe_loss_table`: the specific loss (W/kg) of curve key 1..20 at the frequency f (Hz) and
// the induction b (T), interpolated in logarithmic co-ordinates: within each frequency column
// between its tabulated inductions (beyond the last one along its last two), then between the
// two columns about f (beyond the outer columns along the two outer ones). Below the lowest
// tabulated induction of a column it is c (f / f0)^a (b / b0)^beta with the curve's base
// values and its hysteresis frequency and induction exponents. 0 when the table holds fewer
// than two frequency columns with at least two points each, or for a key outside 1..20.
float get_fe_loss_table(int key, float c, float f, float b);

// `mc_loss_table_coeffs`: the loss-model exponents of curve key 1..20 from its loss table: the
// least-squares plane ln p = c + alpha ln(f / f0) + beta ln(b / b0) through every tabulated
// point with positive loss, induction and frequency. beta becomes the curve's induction
// exponent, alpha both its frequency exponents; ch and cw are kept. false, and the curve left
// as it is, for a key outside 1..20 or a table that fixes no plane (fewer than three points,
// or all at one frequency or one induction).
bool mc_loss_table_coeffs(int key);

}  // namespace quelm::model
