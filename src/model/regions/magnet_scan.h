// Scans of the superelements: the permanent magnets of the model with their polarity, which
// give the poles of the model and, when not yet known, the pole pairs of the machine; the
// angular and radial extent of the mesh in the polar system; and whether anything moves.
#pragma once

#include <array>
#include <cstdint>

namespace quelm::model {

inline constexpr int kMaxMagnets = 200;

// Statuses of the magnet scan.
inline constexpr int kMagnetsFound = 0;
inline constexpr int kNoMagnets = 1;       // or a magnet centre outside the mesh
inline constexpr int kTooFewElements = 2;  // fewer than two elements
inline constexpr int kTooManyMagnets = 3;  // more than kMaxMagnets magnet superelements

// `magnet_scan`: the results of the last magnet scan.
struct MagnetScan {
  bool operator==(const MagnetScan&) const = default;
  std::int32_t count = 0;  // magnet superelements
  std::array<std::int32_t, kMaxMagnets> keys{};
  float width = 0.0f;     // greatest arc width of a magnet, m
  // Greatest relative length of a magnet, at least 1 (1 before a scan finds magnets); the
  // binary model file keeps it.
  float length = 1.0f;
  float phi_min = 1e20f;  // angular extent of the mesh, rad
  float phi_max = -1e20f;
};

MagnetScan& magnet_scan();

// `motion_scan`: the result of the last motion scan.
struct MotionScan {
  bool operator==(const MotionScan&) const = default;
  std::int32_t moving_se_flag = 0;  // 1 when a superelement has a velocity
  float max_speed = 0.0f;           // largest speed of a superelement, m/s
};

MotionScan& motion_scan();

// Finds the magnet superelements (the first element of the list magnetised) with the greatest
// arc width and relative length and, when `num_pol_pair` is 0, derives `npols_gen` and
// `num_pol_pair` from the runs of equal polarity around the axis; a magnet segment length or
// width of 0 or less becomes the iron length / 1000 or the magnet width. found: 1 when a magnet
// exists. status: 0, 1 no magnet (or a magnet centre outside the mesh), 2 fewer than 2
// elements, 3 more than 200 magnets (the first 200 are listed, the poles stay as they were).
void scan_se_magnets(int& found, int& status);

// Extent of the mesh in the polar system, probed around the centre of the first meshed
// superelement: inner and outer radius (m), lower and upper angle (rad). flag: 1 a sector,
// 0 the full circle (angles 0 and 2 pi), plus 2 with an inner boundary, plus 4 when the outer
// search passes 999 m; -1 outside the polar system (all outputs 0).
void probe_model_extent(float& r_in, float& r_out, float& phi_min, float& phi_max, int& flag);

// Whether any superelement moves (a non-zero velocity component) and the largest speed.
void scan_se_velocity();

}  // namespace quelm::model
