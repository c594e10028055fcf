// Force and torque by virtual work: on the part enclosed by a force path, from the air elements
// along the path, and on chosen nodes of one air element.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace quelm::calc {

// Sums and per-element extremes of the absolute contributions (smallest start at 1e20,
// largest at 0). N/m and N m/m; r-z models: N, axial force only.
struct VwForce {
  std::array<float, 2> force{};
  float torque = 0.0f;
  std::array<float, 2> force_min{1e20f, 1e20f};
  std::array<float, 2> force_max{};
  float torque_min = 1e20f;
  float torque_max = 0.0f;
};

// Force on the part inside the closed polygon (cartesian points) from the listed elements:
// the corner nodes strictly inside the polygon move by a unit virtual displacement in x, in y
// and (rotation 1) a unit rotation about `centre` ((r, phi) in polar models); middle and side
// nodes take the mean of their side's corners; each element gives vwork_ele of the three
// displacements (divisor 1). Besides the listed elements, those round their corner nodes
// that the displacement deforms (some corners inside, some on or outside the polygon) count
// too, once each: where the path runs along element sides or through nodes, its trace lacks
// the elements it passes round a node and those on the other side of a side it runs along.
// A path that crosses sides only has them all listed, and nothing is added. Fewer than two
// elements give the defaults with `error` untouched; otherwise `error` is 0, or 1 when an
// element summed is not air (a remanence, or |relative reluctivity| at most 0.7): that element
// is filled in colour 1 and adds nothing, and the others are still summed; the first of them
// writes
// " The polyline for force calculation goes out of air space!" on the message line, once for
// the path.
void calc_force_path_vw(VwForce& out, const float* centre, int rotation,
                        std::span<const float> px, std::span<const float> py,
                        std::span<const std::int32_t> elements, int& error, int draw);

// Force of air element `key` on the chosen nodes (those of its geometry positions whose key is
// in `nodes`), by virtual displacements of those nodes in x and y, with the relative length of
// its superelement as flux divisor. An element that is not air (a remanence, or a relative
// reluctivity of at most 0.99 in absolute value in either direction) writes
// "Force calculation only in air elements!" and gives error 1 and (0, 0).
void calc_force_dens_vw(std::array<float, 2>& force, int key, std::span<const std::int32_t> nodes,
                        int& error);

}  // namespace quelm::calc
