// The quantities of the evaluation along lines at the points of a traced path, from the static
// solution, into the current slot of the plot store.
#pragma once

namespace quelm::calc {

// `calc_path_values`: for curve 1 and curve 2 of `slot` the values of their quantity codes at
// the npts points of the traced path (`eval_path`), written at point indices start + 1 ..
// (a negative start counts as 0): flux density and field strength components (a component
// below 5e-6 of the other shows 0), the potential, H dl per segment and its running sum,
// Maxwell-stress force densities per segment (radial nonzero: normal and tangential to the
// segment; 0: the y and the x component). Fewer than 3 points change nothing.
void calc_path_values(int npts, int start, int slot, int radial);

}  // namespace quelm::calc
