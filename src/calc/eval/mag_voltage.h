// The magnetic voltage (line integral of H) along a polyline through the solved model.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace quelm::calc {

// `mag_voltage`: traces the polyline (cartesian, m) through the mesh into `elements` (joined
// where it passes through nodes, join_path_at_nodes) and sums per crossed element the
// integral of nu_r (B - M) along its piece of the path, with Romberg extrapolation over
// 1 ... 512 steps (done when the last correction is within 1e-6, relative above 1e-10), times
// 1/mu0: the magnetic voltage in A. The line "Magnetic voltage [A] = " with
// the value (G13.4) replaces the content of the file on `unit` (no file for a unit of 0 or
// below). A path through no element gives 0.
float mag_voltage(int unit, std::span<const float> x, std::span<const float> y,
                  std::vector<std::int32_t>& elements);

}  // namespace quelm::calc
