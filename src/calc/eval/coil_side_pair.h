// The narrowest coil of the coil-side table: two sides of one winding with opposite current
// directions, nearest to each other in the table's order along the air gap.
#pragma once

namespace quelm::calc {

// `find_coil_side_pair`: among the coil sides that `calc_coil_centres` stored, the two sides of
// the same winding with opposite directions whose indices (from 1) lie closest; the first such
// pair in table order wins a tie. Found: first and last those indices, status 0. Otherwise
// first 0, last unchanged, status 1.
void find_coil_side_pair(int& first, int& last, int& status);

}  // namespace quelm::calc
