// The losses of the load points of the last multi-position run as the move-calculation loss
// report reads them, and the values the report keeps for the PM motor result files.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace quelm::calc {

inline constexpr int kMaxLossRegions = 10;
inline constexpr int kMaxLossHarmonics = 100;

// The iron losses of one region per harmonic slot: the mechanical order (0 ends the list) and
// the hysteresis and eddy-current losses (W).
struct RegionHarmonics {
  bool operator==(const RegionHarmonics&) const = default;
  std::array<std::int32_t, kMaxLossHarmonics> order{};
  std::array<float, kMaxLossHarmonics> hyst{};
  std::array<float, kMaxLossHarmonics> eddy{};
};

// One load point: current angle (degrees) and current (A, or T when the load points vary a
// magnetisation), winding losses, magnet losses by the J-method (stator, rotor) and the
// B-method, eddy-current losses of the conducting regions, and the iron losses and harmonic
// tables of every region (W, or W/mm in plane models).
struct MoveLossPoint {
  bool operator==(const MoveLossPoint&) const = default;
  float angle = 0.0f, current = 0.0f;
  float cu_stator = 0.0f, cu_rotor = 0.0f;
  float magnet_stator = 0.0f, magnet_rotor = 0.0f, magnet_b = 0.0f;
  float eddy_stator = 0.0f, eddy_rotor = 0.0f;
  std::array<float, kMaxLossRegions> fe_stator{}, fe_rotor{};
  std::array<RegionHarmonics, kMaxLossRegions> harm_stator{}, harm_rotor{};
};

// A loss region of one side: its name (eight characters) and the curve key of its iron.
struct LossRegion {
  bool operator==(const LossRegion&) const = default;
  std::string name = "        ";
  std::int32_t mcvtype = 0;
};

struct MoveLossResults {
  bool operator==(const MoveLossResults&) const = default;
  std::vector<MoveLossPoint> points;
  std::vector<LossRegion> stator, rotor;  // at most 10 each
  // The run's resistances (Ohm): stator, rotor and two further values from the winding losses.
  float res_stator = 0.0f, res_rotor = 0.0f, res_extra_1 = 0.0f, res_extra_2 = 0.0f;
  bool total_model = false;    // `multi_total_model`: no split into stator and rotor
  bool res_flag = false;       // `multi_res_flag`: the copper lines carry resistances
  bool stator_magnets = false; // the loss step found magnets in the stator
  bool rotor_magnets = false;  // and in the rotor
  float set_angle = 0.0f;      // the run's current angle, degrees
  // Kept by the report for the PM motor result files.
  float printed_res_stator = 0.0f, printed_res_rotor = 0.0f;
  std::vector<float> magnet_j_stator, magnet_b_stator, magnet_j_rotor, magnet_b_rotor;
};

}  // namespace quelm::calc
