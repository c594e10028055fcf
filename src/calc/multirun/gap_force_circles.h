// The torque of a turning machine taken on several circles across its air gap instead of on
// the force path alone. Through a layer of first-order elements the Maxwell stress of one
// circle varies with the circle's place in the layer, and the band that the rotor move meshes
// anew at every position gives the force path a mesh of its own at each of them. The circles
// lie in the free air layers that the move does not mesh anew, on either side of that band
// (the stator's layer stands, the rotor's turns with the rotor as a whole); only when the gap
// has no such layer do they lie in the band itself.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "calc/multirun/force_step.h"

namespace quelm::calc {

// Circles per side of the band, and across the band when neither side has a free layer.
inline constexpr int kGapCirclesPerSide = 3;
inline constexpr int kGapCirclesInBand = 4;

// The radii (m) of the circles for the force path (px, py) of a polar model, a circle or an
// arc about the origin, with `trace` the trace of the move path: the band is the mesh of the
// superelements the trace crosses, from the smallest to the largest radius of their nodes, and
// a free layer beside it reaches as far as circles stay in free air (no iron, no magnet, no
// current or conductivity, no winding; probed in eighths of the band's width, at most the
// band's width away). Every radius returned gives a circle in free air the whole way round.
// Empty when the path is no circle about the origin, the model is not polar or no circle
// qualifies: the caller then keeps the force path.
std::vector<double> gap_circle_radii(std::span<const float> px, std::span<const float> py,
                                     std::span<const std::int32_t> trace);

// The force step (calc_force_step, Maxwell stress) taken on the force path moved out to each of
// the radii and averaged: forces, magnitude and torque are the means over the circles. A
// circle that leaves the air sets `error` as the force path would. Without radii the force
// path itself (px, py and its trace) is taken.
void calc_gap_force_step(std::span<const float> px, std::span<const float> py,
                         std::span<const std::int32_t> trace,
                         std::span<const std::array<std::int32_t, 2>> edges,
                         std::span<const double> radii, StepForce& out, int& error, int draw);

// The force step of one force path over a run: with `gap_circles` (the torque of a turning
// machine by the Maxwell stress) the mean over the circles of its gap, whose radii are found at
// the first step and kept; else the force step on the path itself by `method`.
class GapForcePath {
 public:
  void step(bool gap_circles, int method, std::span<const float> px, std::span<const float> py,
            std::span<const std::int32_t> trace,
            std::span<const std::array<std::int32_t, 2>> edges, StepForce& out, int& error,
            int draw);

  // With `gap_circles`, the circles of the steps to come, found once (by the first step, or
  // here ahead of it).
  void find_circles(bool gap_circles, std::span<const float> px, std::span<const float> py,
                    std::span<const std::int32_t> trace);
  // Whether the steps of `other` take their forces on the same circles as this one's (neither
  // has found any yet, or both found the same radii).
  [[nodiscard]] bool same_circles(const GapForcePath& other) const {
    return radii_found_ == other.radii_found_ && radii_ == other.radii_;
  }
  // The circles found so far, as another process's copy of the steps holds them.
  [[nodiscard]] bool circles_found() const { return radii_found_; }
  [[nodiscard]] const std::vector<double>& circles() const { return radii_; }
  void set_circles(bool found, std::vector<double> radii) {
    radii_found_ = found;
    radii_ = std::move(radii);
  }

 private:
  std::vector<double> radii_;  // empty: the path itself
  bool radii_found_ = false;
};

}  // namespace quelm::calc
