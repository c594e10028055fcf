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

}  // namespace quelm::model
