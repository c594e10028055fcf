// The quantities of the evaluation along lines at the points of a traced path, from the static
// solution, into the current slot of the plot store.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace quelm::calc {

// `calc_path_values`: for curve 1 and curve 2 of `slot` the values of their quantity codes at
// the npts points of the traced path (`eval_path`), written at point indices start + 1 ..
// (a negative start counts as 0): flux density and field strength components (a component
// below 5e-6 of the other shows 0), the potential, H dl per segment and its running sum,
// Maxwell-stress force densities per segment (radial nonzero: normal and tangential to the
// segment; 0: the y and the x component). Fewer than 3 points change nothing.
void calc_path_values(int npts, int start, int slot, int radial);

// `calc_path_values_ac`: the same from the complex (or transient) solution: |B| over real and
// imaginary parts, the real components, H (remanence only at frequency 0), the potential in
// Vs/mm, H along each segment (both its points), and from the eddy-current density (A/mm2,
// root-mean-square at a frequency): code 5 |J|, 10 Jr, 11 Ji, 12 J at time 0, 13 the loss
// density k / sigma |J|^2 (W/mm3; halved at a frequency, 0 below sigma 1e-10).
void calc_path_values_ac(int npts, int start, int slot);

// `calc_path_values_sm`: the variant of the turbogenerator air-gap evaluation on the caller's
// path (element keys, local coordinates, points) into a flat array of two curves side by side
// (curve c of point i at 2 (start + i - 1) + c - 1; a negative start is written back as 0): the
// flux density and field strength of each element as a whole without the residue rule, and
// the force densities always in x-y components.
void calc_path_values_sm(std::span<const std::int32_t> keys,
                         std::span<const std::array<float, 2>> local,
                         std::span<const std::array<float, 2>> points, int n, int& start,
                         std::span<float> values, const std::array<int, 2>& codes);

}  // namespace quelm::calc
