// The results of the PM synchronous motor simulation that its loss result files write as they
// stand: excitation current, the identified inductances and excitation flux linkage, the magnet
// field strengths and demagnetised share, and the winding areas of stator and rotor.
#pragma once

#include <array>
#include <vector>

namespace quelm::calc {

struct PmSimValues {
  bool operator==(const PmSimValues&) const = default;
  float exc_current = 0.0f;  // "Ieg", A (the fast PM readers leave it 0)
  // d- and q-axis inductance (H/mm) of the identification; the alternative entry stands in
  // when the primary one is not positive.
  float ld = 0.0f, ld_alt = 0.0f;
  float lq = 0.0f, lq_alt = 0.0f;
  float psi_d = 0.0f;        // d-axis excitation flux linkage, Vs/mm
  float h_pm_max = 0.0f;     // largest field strength in the magnets, kA/m
  float h_pm_av = 0.0f;      // mean field strength in the magnets, kA/m
  float demag_share = 0.0f;  // demagnetised share of the magnet area, per cent
  std::vector<float> wdg_area_stator, wdg_area_rotor;  // m^2, one per winding
  // The mean torque of every run, in the order recorded (the first zero entry takes the
  // next); the most recent is the last non-zero entry.
  std::array<float, 1000> torque_means{};
};

PmSimValues& pm_sim_values();

}  // namespace quelm::calc
