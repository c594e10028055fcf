// The magnetic voltage (line integral of H) along a polyline through the solved model.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

// `mag_voltage`: walks the polyline (cartesian, m) through the mesh into `elements` (each
// element once per passage, in path order) and sums per passage the integral of nu_r (B - M)
// along the path's own piece inside the element (from where it enters, through its corners
// there, to where it leaves, or from or to its end points), with Romberg extrapolation over
// 1 ... 512 steps a straight stretch (done when the last correction is within 1e-6, relative
// above 1e-10), times 1/mu0: the magnetic voltage in A. So the voltages of the pieces of a
// path add up to that of the whole path. The line "Magnetic voltage [A] = " with the value
// (G13.4) replaces the content of the file on `unit` (no file for a unit of 0 or below). A path
// through no element gives 0; more than 10000 points are refused with " Number of points too
// large !!".
float mag_voltage(int unit, std::span<const float> x, std::span<const float> y,
                  std::vector<std::int32_t>& elements);

}  // namespace quelm::calc
