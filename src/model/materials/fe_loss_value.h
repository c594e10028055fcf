// Tabulated values of the loss tables of the magnetisation curves read for the calculation.
#pragma once

namespace quelm::model {

// The value of the loss table of curve key 1..20 at the frequency column `freq_index` (lowered
// to the curve's number of columns) and the squared flux density b2, interpolated linearly in
// sqrt(b2) between the table's inductions. `beyond` is 1 when b2 lies above the last
// induction (the value is then 0), else 0. A key outside 1..20 or a curve without a table
// gives 0 and 0.
float get_fe_loss_value(int key, int& freq_index, float b2, int& beyond);

}  // namespace quelm::model
