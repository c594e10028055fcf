// The induction-range report of the result files: for every magnetisation curve in use the
// largest flux density of the curve data beside the largest one the solution reaches in the
// elements of that curve.
#pragma once

namespace quelm::calc {

// `write_induction_range`: writes "Magnetizing Curve Data and Induction Range:" with one line
// per curve in use and `iterations` (the largest number of nonlinear passes of the run) to the
// file open on `unit`; nothing when no curve is in use.
void write_induction_range(int unit, int iterations);

}  // namespace quelm::calc
